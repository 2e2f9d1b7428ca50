#include "kit/core/Guard.h"
#include "kit/core/Service.h"
#include "kit/core/Timer.h"
#include "support/ManualTime.h"
#include "support/ScopedService.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace kit;

namespace {

struct Greeter : Service<Greeter> {
    virtual ~Greeter() = default;
    virtual QString hello() const { return QStringLiteral("default"); }
};
struct OtherGreeter : Greeter {
    explicit OtherGreeter(QString text) : text(std::move(text)) {}
    QString hello() const override { return text; }
    QString text;
};
struct Token : Referable {};

} // namespace

template <>
std::shared_ptr<Greeter> kit::Service<Greeter>::makeDefault()
{
    return std::make_shared<Greeter>();
}

TEST(Guard, DropsCallsOnceTheOwnerIsGone)
{
    int calls = 0;
    auto shared = std::make_shared<int>(0);
    auto *object = new QObject;
    auto token = std::make_unique<Token>();
    auto a = guard(shared, [&] { ++calls; });
    auto b = guard(object, [&](int n) { calls += n; });
    auto c = guard(token.get(), [&] { return 7; });
    a();
    b(2);
    EXPECT_EQ(c(), 7);
    EXPECT_EQ(calls, 3);

    shared.reset();
    delete object;
    token.reset();
    a();
    b(2);
    EXPECT_EQ(c(), 0); // a value-initialised result for a dead owner
    EXPECT_EQ(calls, 3);
}

TEST(Guard, HoldsASharedOwnerForTheLengthOfTheCall)
{
    auto owner = std::make_shared<QString>(QStringLiteral("alive"));
    std::shared_ptr<QString> *slot = &owner;
    QString seen;
    auto fn = guard(owner, [&] {
        slot->reset(); // the callback drops the last other reference …
        seen = QStringLiteral("ran");
    });
    fn();
    EXPECT_EQ(seen, "ran"); // … and finishes without the owner vanishing under it
    EXPECT_EQ(owner, nullptr);
}

TEST(Service, ScopedReplacementAlwaysRestoresThePrevious)
{
    EXPECT_EQ(Greeter::shared()->hello(), "default");
    {
        test::ScopedService<Greeter> outer(std::make_shared<OtherGreeter>("outer"));
        {
            test::ScopedService<Greeter> inner(std::make_shared<OtherGreeter>("inner"));
            EXPECT_EQ(Greeter::shared()->hello(), "inner");
        }
        EXPECT_EQ(Greeter::shared()->hello(), "outer");
    }
    EXPECT_EQ(Greeter::shared()->hello(), "default");
    Greeter::replace(nullptr);
    EXPECT_FALSE(Greeter::hasInstance());
    EXPECT_EQ(Greeter::shared()->hello(), "default"); // made again on use
}

TEST(Timer, StopsWhenRestartedStoppedOrDestroyed)
{
    test::ManualTime time;
    QStringList log;
    {
        Timer t;
        t.start(1.0, [&] { log << "first"; });
        t.start(2.0, [&] { log << "second"; }); // replaces the first
        time.advance(1.999);
        EXPECT_TRUE(log.isEmpty());
        time.advance(0.001);
        EXPECT_EQ(log, QStringList{"second"});
        EXPECT_FALSE(t.isActive());

        t.startRepeating(1.0, [&] { log << "tick"; }, true);
        time.runDue();
        time.advance(2.0);
        EXPECT_EQ(log.count("tick"), 3);
        t.stop();
        time.advance(5.0);
        EXPECT_EQ(log.count("tick"), 3);

        t.startRepeating(1.0, [&] { log << "late"; });
    } // destroyed while running
    time.advance(5.0);
    EXPECT_FALSE(log.contains("late"));
    EXPECT_EQ(time.scheduler->pendingCount(), 0);
}
