#include <QApplication>

#include <gmock/gmock.h>

#include <csignal>

#include <execinfo.h>
#include <unistd.h>

#include "kit/core/Debug.h"
#include "kit/core/Sanitizers.h"
#include "kit/ui/anim/Animation.h"
#include "main/TestIntegration.h"

// Sanitizer builds keep the sanitizers' own, better reports of a fatal signal; clang's builds
// (the fuzz programs) have their own too. One condition for the handler and its installation,
// so that neither is left unused in any build.
#if !KIT_ADDRESS_SANITIZER && !KIT_THREAD_SANITIZER && !defined(__clang__)
#define BELVIX_TEST_FATAL_SIGNAL_STACK 1
#else
#define BELVIX_TEST_FATAL_SIGNAL_STACK 0
#endif

namespace {

// Pages hand their views to deleteLater(), and a fixture's members end after its destructor ran
// the event loop for the last time. What they leave is deleted here, once the fixture is gone
// (gtest reports the end of a test after deleting its fixture), so no test leaves widgets for
// the next one, and none outlive the QApplication as leaks.
class DeferredDeletes : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

#if BELVIX_TEST_FATAL_SIGNAL_STACK
// A test program that dies of a signal (in a test or while the process ends) prints where, so
// that a crash seen once in CI can be traced from its log alone.
void printFatalSignal(int signal)
{
    static const char head[] = "\n*** fatal signal, the stack:\n";
    (void)!::write(STDERR_FILENO, head, sizeof head - 1);
    void *frames[64];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

} // namespace

// Every test executable shares this main: its program's integration (TestIntegration.h), one
// QApplication (offscreen in CI), UTC, quiet debug lines unless BELVIX_TEST_DEBUG is set, and
// animations that finish at once (tests of animations raise the factor with
// kit::test::AnimationFactor).
int main(int argc, char **argv)
{
#if BELVIX_TEST_FATAL_SIGNAL_STACK
    void *first[1];
    (void)::backtrace(first, 1); // loads the unwinder now, not inside the handler
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, printFatalSignal);
#endif
    kit::test::installIntegration();
    qputenv("TZ", "UTC");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    // As the program does: the web engine, loaded later, shares the widgets' graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("BELVIX_TEST_DEBUG")) kit::setDebugEnabled(false);
    kit::Animation::setDurationFactor(0);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletes); // gtest owns it
    return RUN_ALL_TESTS();
}

#undef BELVIX_TEST_FATAL_SIGNAL_STACK
