// belvix-sandbox: see --help.
#include "Options.h"
#include "Sandbox.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Holds the two ends of a socket pair: the signal handler writes to end 1 and the event loop reads
// end 0. Both are -1 until quitOnSignals succeeds.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    // A single write is all the handler does, because write may be called from a signal handler;
    // the result is ignored.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the event loop (and so the servers) cleanly.
bool quitOnSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return false;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        // Disabled after the first byte, so further signals cannot call quit again once the loop
        // is already ending.
        notifier->setEnabled(false);
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls interrupted by one of these signals resume rather than fail.
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGINT, &sa, nullptr) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Captcha pictures need fonts, hence a GUI application; it never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("belvix-sandbox"));

    QString message;
    int exitCode = 0;
    const auto options = sandbox::parseOptions(app.arguments(), QStringLiteral(BELVIX_SANDBOX_PASSWORD_KEY), &message, &exitCode);
    if (!options) {
        // No options with exit code 0 is a normal answer and goes to stdout. Any other code is an
        // error and goes to stderr.
        std::fputs(qPrintable(message + QLatin1Char('\n')), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    if (!quitOnSignals()) {
        std::fputs("belvix-sandbox: cannot install the signal handlers\n", stderr);
        return 1;
    }

    sandbox::Sandbox box(*options);
    QString error;
    if (!box.start(&error)) {
        std::fprintf(stderr, "belvix-sandbox: %s\n", qPrintable(error));
        return 1;
    }
    // The started sandbox's info as one compact JSON line, flushed at once so a reader of stdout
    // sees it before the event loop starts.
    const QByteArray line = QJsonDocument(box.info()).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return app.exec();
}
