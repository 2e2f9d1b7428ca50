#include "kit/core/Dispatch.h"

#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// How a worker's end goes when its thread is busy: finish() gives up only on a wait for another
// program, never on the thread's own work.

TEST(Worker, FinishLetsGoOfAThreadThatWaitsForAnotherProgram)
{
    auto answer = std::make_shared<QSemaphore>();
    auto asked = std::make_shared<QSemaphore>();
    auto ranOn = std::make_shared<std::atomic<bool>>(false);
    {
        kit::Worker worker(QStringLiteral("asks"));
        worker.start();
        worker.post([answer, asked] {
            const kit::Worker::OutsideWait wait;
            asked->release();
            answer->tryAcquire(1, 20000); // an answer that does not come; the limit only ends a hung test
        });
        worker.post([ranOn] { *ranOn = true; });
        ASSERT_TRUE(asked->tryAcquire(1, 20000));
        EXPECT_FALSE(worker.finish(QDeadlineTimer(0)));
        EXPECT_FALSE(worker.isRunning());
        EXPECT_FALSE(worker.post([] {}));
    } // its end waits for nothing
    answer->release(); // the thread stops where it gets back
    EXPECT_FALSE(*ranOn);
}

TEST(Worker, FinishWaitsPastTheDeadlineForTheThreadsOwnWork)
{
    kit::Worker worker(QStringLiteral("works"));
    worker.start();
    std::atomic<bool> done = false;
    QSemaphore working;
    worker.post([&] {
        working.release();
        // Work of its own that outlasts the deadline and ends once the thread is asked to stop.
        while (!QThread::currentThread()->isInterruptionRequested()) QThread::yieldCurrentThread();
        done = true;
    });
    ASSERT_TRUE(working.tryAcquire(1, 20000));
    EXPECT_TRUE(worker.finish(QDeadlineTimer(0)));
    EXPECT_TRUE(done);
    EXPECT_FALSE(worker.isRunning());
}
