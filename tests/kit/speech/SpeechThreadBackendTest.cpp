#include "kit/speech/SpeechEngine.h"
#include "kit/speech/SpeechThreadBackend.h"
#include "support/ProcessEvents.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace kit;

namespace {

// What the real backend was told, and on which thread.
struct Log {
    QMutex mutex;
    QStringList calls;
    QList<QThread *> threads;
    void add(const QString &call)
    {
        QMutexLocker lock(&mutex);
        calls << call;
        threads << QThread::currentThread();
    }
    QStringList takeCalls()
    {
        QMutexLocker lock(&mutex);
        return std::exchange(calls, {});
    }
    qsizetype size()
    {
        QMutexLocker lock(&mutex);
        return calls.size();
    }
};

// Speaks at once: reports "began" and "finished" from inside say(), on its own thread.
struct EchoBackend : SpeechBackend {
    explicit EchoBackend(std::shared_ptr<Log> l) : log(std::move(l)) { log->add("made"); }
    ~EchoBackend() override { log->add("deleted"); }
    void setReports(Reports r) override { reports = std::move(r); }
    void say(quint64 id, const QString &text) override
    {
        log->add(QStringLiteral("say %1 %2").arg(id).arg(text));
        reports.began(id);
        reports.finished(id, {});
    }
    void stop() override { log->add("stop"); }
    void setVolume(double v) override { log->add(QStringLiteral("volume %1").arg(v)); }
    QString description() const override { return "echo"; }
    std::shared_ptr<Log> log;
    Reports reports;
};

struct Heard {
    QStringList reports;
    bool offMainThread = false;
    SpeechBackend::Reports reportsFor(QThread *main)
    {
        return {[this, main](quint64 id) {
                    offMainThread |= QThread::currentThread() != main;
                    reports << QStringLiteral("began %1").arg(id);
                },
                [this, main](quint64 id, const Error &e) {
                    offMainThread |= QThread::currentThread() != main;
                    reports << QStringLiteral("finished %1%2").arg(id).arg(e.userInfo.value("unusable").toBool() ? " unusable" : "");
                }};
    }
};

} // namespace

// The engine is made, used and deleted on the speech thread, in the order of the calls, while
// the main thread goes on at once (the engine is still starting when the calls are made); its
// reports come back in order on the main thread, and none after the backend is gone.
TEST(SpeechThreadBackend, RunsTheEngineOnItsOwnThreadAndReportsOnTheMainThread)
{
    QThread *const main = QThread::currentThread();
    auto log = std::make_shared<Log>();
    QSemaphore starting;
    Heard heard;
    auto backend = std::make_unique<SpeechThreadBackend>([log, &starting] {
        starting.acquire(); // a slow engine
        return std::make_unique<EchoBackend>(log);
    });
    backend->setReports(heard.reportsFor(main));
    backend->setVolume(0.5);
    backend->say(1, "新订单");
    backend->stop();
    backend->say(2, "再来");
    EXPECT_TRUE(log->takeCalls().isEmpty()) << "nothing waited for the engine";
    EXPECT_EQ(backend->description(), "speech thread, starting");

    starting.release();
    ASSERT_TRUE(test::waitFor([&] { return heard.reports.size() == 4; }));
    EXPECT_EQ(heard.reports, (QStringList{"began 1", "finished 1", "began 2", "finished 2"}));
    EXPECT_FALSE(heard.offMainThread);
    EXPECT_EQ(backend->description(), "echo");
    EXPECT_EQ(log->takeCalls(), (QStringList{"made", "volume 0.5", "say 1 新订单", "stop", "say 2 再来"}));

    backend->say(3, "最后");
    backend.reset();
    test::drainEvents();
    EXPECT_EQ(log->takeCalls(), (QStringList{"say 3 最后", "deleted"}));
    EXPECT_EQ(heard.reports.size(), 4) << "no report after the backend is gone";
    QSet<QThread *> threads(log->threads.begin(), log->threads.end());
    EXPECT_EQ(threads.size(), 1);
    EXPECT_FALSE(threads.contains(main));
}

TEST(SpeechThreadBackend, WithoutAnEngineEveryUtteranceFailsAsUnusable)
{
    Heard heard;
    SpeechThreadBackend backend([] { return std::unique_ptr<SpeechBackend>(); });
    backend.setReports(heard.reportsFor(QThread::currentThread()));
    backend.say(7, "你好");
    ASSERT_TRUE(test::waitFor([&] { return !heard.reports.isEmpty(); }));
    EXPECT_EQ(heard.reports, QStringList{"finished 7 unusable"});
    EXPECT_EQ(backend.description(), "system speech (no engine loads)");
}

// The app's end does not wait for engines that nobody will use: a make still running is asked to
// stop, so it tries no further engine.
TEST(SpeechThreadBackend, AMakeStillRunningAtTheEndIsAskedToStop)
{
    std::atomic<bool> askedToStop = false;
    auto backend = std::make_unique<SpeechThreadBackend>([&askedToStop] {
        // A safety net, not a delay: the end asks at once.
        QDeadlineTimer net(10000);
        while (!QThread::currentThread()->isInterruptionRequested() && !net.hasExpired()) QThread::yieldCurrentThread();
        askedToStop = QThread::currentThread()->isInterruptionRequested();
        return std::unique_ptr<SpeechBackend>();
    });
    backend->shutDown();
    EXPECT_TRUE(askedToStop);
}

// An engine waiting without end for its server (one that never answers) holds up neither the end
// nor, with it, the program's exit: the thread is left behind, and runs nothing more of ours
// once it gets back.
TEST(SpeechThreadBackend, AnEngineWaitingForItsServerAtTheEndIsLeftBehind)
{
    auto log = std::make_shared<Log>();
    auto server = std::make_shared<QSemaphore>();
    Heard heard;
    auto backend = std::make_unique<SpeechThreadBackend>([log, server] {
        {
            const Worker::OutsideWait wait;
            server->tryAcquire(1, 20000); // the answer; the limit only ends a hung test
        }
        return std::make_unique<EchoBackend>(log);
    });
    backend->setReports(heard.reportsFor(QThread::currentThread()));
    backend->say(1, "新订单");
    backend->shutDown();
    EXPECT_EQ(log->size(), 0) << "the end waited for the server";
    backend.reset();

    server->release(); // the thread stops where it gets back
    test::drainEvents();
    EXPECT_TRUE(heard.reports.isEmpty()) << qPrintable(heard.reports.join(", "));
}
