#include "SandboxedProgramTest.h"

#include "kit/core/Sanitizers.h"
#include "kit/system/ExitDeadline.h"
#include "support/SilentSpeechServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

// Every way out of the real program ends within a bounded time, whatever still runs then. The
// probe's stuck worker stands for what may not end: a worker of Qt's global thread pool, which
// the application object waits for as it goes.

namespace {

class ProgramExit : public apptest::SandboxedProgramTest {
protected:
    // Checks the report of an exit that the deadline ended.
    void expectOverdueReport() const
    {
        EXPECT_TRUE(runner.output.contains(QLatin1String("the exit did not end within")))
            << qPrintable(runner.output.right(3000));
        const qsizetype stuck = runner.output.indexOf(QLatin1String("\"stuck worker\"\n"));
        ASSERT_GE(stuck, 0) << qPrintable(runner.output.right(3000));
        EXPECT_TRUE(runner.output.indexOf(QLatin1String("belvixProbeStuckWorker"), stuck) > stuck)
            << "its stack: " << qPrintable(runner.output.mid(stuck, 2000));
    }
};

// The program's deadline is shortened, so that the test waits seconds, not the full bound.
constexpr int kTestDeadlineSeconds = 3;
const QList<std::pair<QString, QString>> kStuckWorker = {
    {QStringLiteral("BELVIX_PROBE_STUCK_WORKER"), QStringLiteral("1")},
    {QStringLiteral("BELVIX_EXIT_DEADLINE_S"), QString::number(kTestDeadlineSeconds)}};
// The program's own deadline comes on top of the runner's usual wait.
constexpr int kOverdueRunMs = apptest::ProgramRunner::kDeadlineMs + kTestDeadlineSeconds * 1000;

} // namespace

TEST_F(ProgramExit, AQuitEndsInTimeWhateverStillRuns)
{
#if KIT_THREAD_SANITIZER
    // The sanitizer holds back the signals that read each thread's stack while the thread waits
    // inside Qt, and the forced end then did not come within the runner's wait; the plain and
    // the address-sanitized builds check it.
    GTEST_SKIP() << "the overdue exit's report needs signals the thread sanitizer holds back";
#endif
    // A new data folder: the guide is the first page, and its first frame quits.
    EXPECT_EQ(runner.run(arguments, QStringLiteral("frame:ZQBidUserGuideViewController"), kStuckWorker, kOverdueRunMs),
              kit::ExitDeadline::kOverdueStatus)
        << qPrintable(runner.output.right(3000));
    expectOverdueReport();
}

TEST_F(ProgramExit, ASecondStartsHandOffEndsInTimeWhateverStillRuns)
{
#if KIT_THREAD_SANITIZER
    // The sanitizer holds back the signals that read each thread's stack while the thread waits
    // inside Qt, and the forced end then did not come within the runner's wait; the plain and
    // the address-sanitized builds check it.
    GTEST_SKIP() << "the overdue exit's report needs signals the thread sanitizer holds back";
#endif
    const auto first = runner.start(arguments, QStringLiteral("minimise"));
    ASSERT_TRUE(runner.waitForProbe(*first, QStringLiteral("minimised")));

    EXPECT_EQ(runner.run(arguments, QString(), kStuckWorker, kOverdueRunMs), kit::ExitDeadline::kOverdueStatus)
        << qPrintable(runner.output.right(3000));
    EXPECT_TRUE(runner.output.contains(QLatin1String("brought to the front"))) << qPrintable(runner.output);
    expectOverdueReport();

    EXPECT_EQ(runner.finish(*first), 0) << qPrintable(runner.output.right(3000));
}

TEST_F(ProgramExit, ASignalToEndTakesTheWayOutOfAQuit)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        const auto program = runner.start(arguments, QStringLiteral("minimise"));
        ASSERT_TRUE(runner.waitForProbe(*program, QStringLiteral("minimised")));
        ASSERT_EQ(::kill(pid_t(program->processId()), signal), 0);
        EXPECT_EQ(runner.finish(*program), 0) << "signal " << signal << ": " << qPrintable(runner.output.right(3000));
    }
}

// A speech server that takes the app's connection and never answers holds the speech thread in
// its call for good; the quit still ends at once and well, as without a server.
TEST_F(ProgramExit, AQuitDoesNotWaitForASpeechServerThatNeverAnswers)
{
    const QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    kit::test::SilentSpeechServer server(runtime.path(), kit::test::SilentSpeechServer::KeepWaiting);
    ASSERT_TRUE(server.listening());
    const auto program = runner.start(arguments, QStringLiteral("minimise"),
                                      {{QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()}, {QStringLiteral("SPEECHD_ADDRESS"), QString()}});
    ASSERT_TRUE(runner.waitForProbe(*program, QStringLiteral("minimised")));
    // The speech starts once the launch has settled, seconds after the first frame.
    ASSERT_TRUE(kit::test::waitFor([&] { return server.clientWaits(); }, apptest::ProgramRunner::kDeadlineMs))
        << "the program did not reach the speech server";
    ASSERT_EQ(::kill(pid_t(program->processId()), SIGTERM), 0);
    EXPECT_EQ(runner.finish(*program), 0) << qPrintable(runner.output.right(3000));
}

TEST_F(ProgramExit, AProgramThatDoesNotEndIsReportedWithItsThreadsStacks)
{
    // This one waits to be raised; the runner's deadline is up at once.
    const auto program = runner.start(arguments, QStringLiteral("minimise"));
    ASSERT_TRUE(runner.waitForProbe(*program, QStringLiteral("minimised")));
    EXPECT_EQ(runner.finish(*program, 0), -2);
    EXPECT_TRUE(runner.output.contains(QLatin1String("the program did not end within 0 ms; its threads")))
        << qPrintable(runner.output.right(3000));
    EXPECT_TRUE(runner.output.contains(QLatin1String("QCoreApplication::exec")))
        << "the main thread's stack: " << qPrintable(runner.output.right(3000));
}
