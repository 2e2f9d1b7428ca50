#include <QApplication>
#include <QStandardPaths>

#include <gmock/gmock.h>

#include "kit/core/Debug.h"
#include "kit/core/Sanitizers.h"
#include "kit/ui/anim/Animation.h"
#include "main/TestIntegration.h"
#include "road/RoadDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The X server of this run: started before the application, ended after it.
pid_t xServer = -1;
QString xDisplay;
QString xTrouble;
bool xMissing = false;

// Starts Xvfb on a display number of its own choosing (it writes the number to a pipe once it
// listens); false when it is not installed or did not come up within ten seconds.
bool startXvfb(QString *why)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        xMissing = true;
        *why = QStringLiteral("Xvfb is not installed (scripts/setup installs it)");
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        *why = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    const std::string path = program.toStdString();
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        // It ends with this program, also when a test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // Room for the largest window the tests make.
        execl(path.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        *why = QStringLiteral("Xvfb could not be started");
        return false;
    }
    xServer = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
        const int ready = poll(&p, 1, 10000);
        if (ready < 0 && errno == EINTR) continue;
        char buffer[16];
        const ssize_t n = ready > 0 ? read(fds[0], buffer, sizeof buffer) : 0;
        if (n <= 0) break;
        number.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        *why = QStringLiteral("Xvfb did not say which display it serves");
        return false;
    }
    xDisplay = u':' + QString::fromStdString(number).trimmed();
    return true;
}

void stopXvfb()
{
    if (xServer <= 0) return;
    kill(xServer, SIGTERM);
    int status = 0;
    while (waitpid(xServer, &status, 0) < 0 && errno == EINTR) {}
    xServer = -1;
}

class DeferredDeletes : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

QString roadtest::display() { return xDisplay; }
QString roadtest::displayTrouble() { return xTrouble; }
bool roadtest::xvfbMissing() { return xMissing; }

#if KIT_ADDRESS_SANITIZER && defined(BELVIX_GL_DRIVER)
// Mesa's software GL driver still holds two small blocks at the exit, and Qt unloads it before the
// leak check runs: the check then cannot name it, and no suppression by library can match.
// Loaded here for good, it is named (tests/sanitizers/lsan.supp).
static void keepGlDriverLoaded()
{
    if (!dlopen(BELVIX_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE))
        std::fprintf(stderr, "main road: the GL driver is not kept loaded: %s\n", dlerror());
}
#endif

// The main road's program: its own X server (a private Xvfb display, the xcb platform) before the
// application exists, then the shared test set-up: the app's integration, UTC, quiet debug lines
// and animations that finish at once. Without Xvfb every test skips and says why; an Xvfb that
// does not start fails them.
int main(int argc, char **argv)
{
#if KIT_ADDRESS_SANITIZER && defined(BELVIX_GL_DRIVER)
    keepGlDriverLoaded();
#endif
    kit::test::installIntegration();
    qputenv("TZ", "UTC");
    ::testing::InitGoogleMock(&argc, argv);
    QString why;
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    if (!listing && startXvfb(&why)) {
        qputenv("DISPLAY", xDisplay.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("WAYLAND_DISPLAY");
    } else {
        stopXvfb();
        xTrouble = why;
        if (!listing && xMissing) std::fprintf(stderr, "main road: %s; its tests are skipped\n", qPrintable(why));
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int status = 0;
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        if (qEnvironmentVariableIsEmpty("BELVIX_TEST_DEBUG")) kit::setDebugEnabled(false);
        kit::Animation::setDurationFactor(0);
        ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletes); // gtest owns it
        status = RUN_ALL_TESTS();
    }
    stopXvfb();
    return status;
}
