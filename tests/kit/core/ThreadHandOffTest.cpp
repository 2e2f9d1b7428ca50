#include "kit/core/Dispatch.h"
#include "kit/core/ThreadHandOff.h"
#include "support/ProcessEvents.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <functional>
#include <string>

// Plain data handed from thread to thread through Qt's queues, pools, futures and joins: each
// side must see what the other wrote before the hand-off. In a thread-sanitized build (where
// the first report stops the program) a hand-off that the sanitizer cannot see fails here;
// in any build the values show that the work ran in order.
TEST(ThreadHandOff, WorkHandedToAnotherThreadSeesWhatCameBeforeAndIsSeenAfter)
{
    struct Case {
        const char *name;
        // Runs `work` on another thread and returns once what it did is visible here.
        std::function<void(std::function<void()> work)> handOver;
    };
    kit::Worker running(QStringLiteral("hand-off, running"));
    running.start();
    const Case cases[] = {
        {"QtConcurrent::run and its future",
         [](std::function<void()> work) {
             const kit::ThreadHandOff handOff;
             QFuture<void> done = handOff.send([](auto task) { return QtConcurrent::run(std::move(task)); }, work);
             done.waitForFinished();
             handOff.joined();
         }},
        {"a thread pool and its wait",
         [](std::function<void()> work) {
             QThreadPool pool;
             const kit::ThreadHandOff handOff;
             handOff.send([&pool](auto task) { pool.start(std::move(task)); }, work);
             pool.waitForDone();
             handOff.joined();
         }},
        {"a worker's blocking post",
         [](std::function<void()> work) {
             kit::Worker worker(QStringLiteral("hand-off"));
             worker.start();
             EXPECT_TRUE(worker.postAndWait(work));
         }},
        {"a worker's queued post, then its stop",
         [](std::function<void()> work) {
             kit::Worker worker(QStringLiteral("hand-off"));
             worker.start();
             bool ran = false;
             EXPECT_TRUE(worker.post([&ran, work] {
                 work();
                 ran = true;
             }));
             EXPECT_TRUE(worker.postAndWait([] {})); // the post has run (stop() alone may drop it)
             worker.stop();
             EXPECT_TRUE(ran);
         }},
        {"a call a running worker queues back to the main thread",
         [&running](std::function<void()> work) {
             bool back = false;
             EXPECT_TRUE(running.post([&back, work] {
                 work();
                 kit::dispatchMain([&back] { back = true; });
             }));
             EXPECT_TRUE(kit::test::waitFor([&] { return back; }));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "before";
        std::string seen;
        c.handOver([&text, &seen] {
            seen = text;
            text.assign(64, 'x'); // grows on the other thread: a new buffer, freed back here
        });
        EXPECT_EQ(seen, "before");
        EXPECT_EQ(text, std::string(64, 'x'));
    }
}

// A call's captures may end on either thread: the receiving one after the call, or the one
// that posted it when it drops its reference last. What the call changed in them comes first.
TEST(ThreadHandOff, ACallsCapturesEndAfterTheCallOnWhicheverThreadDropsThem)
{
    kit::Worker worker(QStringLiteral("hand-off"));
    worker.start();
    for (int round = 0; round < 50; ++round) {
        auto kept = std::make_shared<std::string>();
        EXPECT_TRUE(worker.postAndWait([kept, mine = std::string()]() mutable {
            mine.assign(64, 'y'); // the capture's own buffer, made on the worker
            kept->assign(64, 'y');
        }));
        EXPECT_EQ(*kept, std::string(64, 'y'));
    }
}
