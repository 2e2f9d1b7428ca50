#include "kit/core/Sanitizers.h"
#include "kit/system/ExitDeadline.h"
#include "kit/system/TerminationSignals.h"
#include "kit/system/ThreadStacks.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSemaphore>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace kit;

namespace {

// A thread of the given name that waits in QSemaphore::acquire() until the object goes;
// `deaf`: with every signal blocked. Made once it waits in the kernel.
class HeldThread {
public:
    explicit HeldThread(const char *name, bool deaf = false)
        : thread_([this, name, deaf] {
              pthread_setname_np(pthread_self(), name);
              if (deaf) {
                  sigset_t all;
                  sigfillset(&all);
                  pthread_sigmask(SIG_BLOCK, &all, nullptr);
              }
              id_ = gettid();
              started_.release();
              hold_.acquire();
          })
    {
        started_.acquire();
        while (state() != 'S') std::this_thread::yield();
    }
    ~HeldThread()
    {
        hold_.release();
        thread_.join();
    }

private:
    char state() const
    {
        std::ifstream stat("/proc/self/task/" + std::to_string(id_) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t afterName = all.rfind(')');
        return afterName != std::string::npos && afterName + 2 < all.size() ? all[afterName + 2] : '?';
    }

    QSemaphore started_;
    QSemaphore hold_;
    std::atomic<pid_t> id_ = 0; // atomic: the sanitizer cannot see the semaphore's order
    std::thread thread_;
};

std::string stacksNow(double answerSeconds)
{
    const int fd = memfd_create("stacks", MFD_CLOEXEC);
    writeThreadStacks(fd, answerSeconds);
    std::string text(size_t(lseek(fd, 0, SEEK_END)), '\0');
    (void)!pread(fd, text.data(), text.size(), 0);
    close(fd);
    return text;
}

// The lines of the thread named `name` in a report: its heading and its frames.
std::string threadIn(const std::string &report, const std::string &name)
{
    const size_t start = report.find('"' + name + "\"\n");
    if (start == std::string::npos) return {};
    const size_t end = report.find("\nthread ", start);
    return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

TEST(ThreadStacks, EachThreadIsListedByNameWithItsStackOrElseItsKernelState)
{
#if KIT_THREAD_SANITIZER
    // The sanitizer holds a signal back until its thread comes out of a library's call, so a
    // thread waiting inside Qt answers with its kernel state only (as the program says then).
    GTEST_SKIP() << "under the thread sanitizer a thread waiting inside Qt shows no stack";
#endif
    {
        HeldThread held("held in test");
        const std::string report = stacksNow(2); // a safety net: the threads answer at once
        const std::string thread = threadIn(report, "held in test");
        ASSERT_FALSE(thread.empty()) << report;
        EXPECT_NE(thread.find("QSemaphore::acquire(int)+0x"), std::string::npos) << thread;
        EXPECT_NE(thread.find("(libQt6Core.so.6)"), std::string::npos) << thread;
    }
    // One that cannot answer (no wait for it: it will not).
    HeldThread deaf("deaf in test", true);
    const std::string thread = threadIn(stacksNow(0), "deaf in test");
    EXPECT_NE(thread.find("(no stack: state S"), std::string::npos) << thread;
}

// A window that asks before it closes (input not sent, messages not stored) does not hold off
// the end a signal asks for: nobody may be there to answer.
TEST(TerminationSignalsDeathTest, AWindowThatWouldAskBeforeClosingDoesNotHoldTheEndOff)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Asking : QWidget {
        void closeEvent(QCloseEvent *event) override { event->ignore(); }
    };
    EXPECT_EXIT(
        {
            Asking window;
            window.show();
            TerminationSignals::install();
            std::raise(SIGTERM);
            // Only for a run that did not end: it ends here, failing, instead of hanging.
            QTimer::singleShot(10000, [] { std::_Exit(3); });
            std::fprintf(stderr, "the event loop ended with %d\n", QCoreApplication::exec());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "the event loop ended with 0");
}

TEST(ExitDeadlineDeathTest, AnOverdueExitEndsWithWhereItsThreadsWere)
{
#if KIT_THREAD_SANITIZER
    // The sanitizer holds a signal back until its thread comes out of a library's call, so a
    // thread waiting inside Qt answers with its kernel state only (as the program says then).
    GTEST_SKIP() << "under the thread sanitizer a thread waiting inside Qt shows no stack";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HeldThread held("held in test");
            ExitDeadline::arm(0);
            for (;;) pause();
        },
        ::testing::ExitedWithCode(ExitDeadline::kOverdueStatus),
        "the exit did not end within 0 s; ending it now.*\"held in test\"\n[^\"]*QSemaphore::acquire");
    // An exit in time is left alone.
    EXPECT_EXIT(
        {
            ExitDeadline::arm(600);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TerminationSignalsDeathTest, TheFirstSignalQuitsTheSecondEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                TerminationSignals::install();
                std::raise(signal);
                std::fprintf(stderr, "the event loop ended with %d\n", QCoreApplication::exec());
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "the event loop ended with 0")
            << signal;
        EXPECT_EXIT(
            {
                TerminationSignals::install();
                std::raise(signal);
                std::raise(signal);
                std::exit(0);
            },
            ::testing::KilledBySignal(signal), "")
            << signal;
    }
}
