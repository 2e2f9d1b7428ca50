#include "kit/core/Dispatch.h"
#include "kit/core/NotificationCenter.h"
#include "support/ProcessEvents.h"

#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

using namespace kit;

TEST(NotificationCenter, DeliversByNameSenderAndObject)
{
    auto &nc = NotificationCenter::defaultCenter();
    auto model = std::make_shared<QString>("banner");
    QStringList got;
    Observation all = nc.observe("MessageBarShow", [&](const Notification &n) {
        got << (n.objectAs<QString>() ? *n.objectAs<QString>() : QString("none"));
    });
    int filtered = 0;
    Observation onlyModel = nc.observe("MessageBarShow", [&](const Notification &) { ++filtered; }, model.get());
    nc.post("MessageBarShow", model);
    nc.post("MessageBarShow");
    nc.post("MessageBarHide", model);
    EXPECT_EQ(got, (QStringList{"banner", "none"}));
    EXPECT_EQ(filtered, 1);
}

TEST(NotificationCenter, NeverCallsAnObserverWhoseOwnerIsGone)
{
    auto &nc = NotificationCenter::defaultCenter();
    int calls = 0;
    {
        Observation o = nc.observe("userDidLogout", [&](const Notification &) { ++calls; });
    }
    auto *owner = new QObject;
    nc.observe(owner, "userDidLogout", [&](const Notification &) { ++calls; });
    delete owner;
    nc.post("userDidLogout");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(nc.observerCount("userDidLogout"), 0);

    // An observer removed by an earlier observer of the same post is not called.
    auto second = std::make_unique<Observation>();
    Observation first = nc.observe("x.remove", [&](const Notification &) { second.reset(); });
    *second = nc.observe("x.remove", [&](const Notification &) { ++calls; });
    nc.post("x.remove");
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, CrossThreadPostRunsOnObserversThreadAndSkipsDroppedObserver)
{
    auto &nc = NotificationCenter::defaultCenter();
    QThread *main = QThread::currentThread();
    QThread *ranOn = nullptr;
    int dropped = 0;
    Observation keep = nc.observe("x.thread", [&](const Notification &) { ranOn = QThread::currentThread(); });
    auto drop = std::make_unique<Observation>(nc.observe("x.thread", [&](const Notification &) { ++dropped; }));

    Worker worker("poster");
    worker.start();
    worker.postAndWait([&] { nc.post("x.thread"); });
    drop.reset(); // the post is already queued to this thread; it must not reach the dead observer
    ASSERT_TRUE(test::waitFor([&] { return ranOn != nullptr; }));
    test::drainEvents();
    EXPECT_EQ(ranOn, main);
    EXPECT_EQ(dropped, 0);
    worker.stop();
}

TEST(Worker, RunsQueuedWorkOnItsThreadAndJoins)
{
    Worker w("w");
    EXPECT_FALSE(w.post([] {}));
    w.start();
    QThread *seen = nullptr;
    std::atomic<int> n{0};
    for (int i = 0; i < 100; ++i) w.post([&] { ++n; });
    w.postAndWait([&] { seen = QThread::currentThread(); });
    EXPECT_EQ(seen, w.thread());
    EXPECT_EQ(n.load(), 100);
    w.stop();
    EXPECT_FALSE(w.isRunning());

    bool onMain = false;
    dispatchMain([&] { onMain = isMainThread(); });
    EXPECT_TRUE(test::waitFor([&] { return onMain; }));
}
