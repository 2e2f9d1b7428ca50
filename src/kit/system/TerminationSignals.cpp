#include "kit/system/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kit {

namespace {

int g_terminationWake[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_terminationWake[1], &c, 1);
}

} // namespace

bool TerminationSignals::install()
{
    auto *app = QCoreApplication::instance();
    if (!app || g_terminationWake[0] >= 0) return false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_terminationWake) != 0) return false;
    auto *notifier = new QSocketNotifier(g_terminationWake[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char c;
        while (::read(g_terminationWake[0], &c, 1) > 0) {}
        // exit(), not quit(): a quit first asks every window to close, and a window that asks
        // the person something before it closes would hold the end off for as long as nobody
        // answers (the system ending the session does not).
        QCoreApplication::exit(0);
    });
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // The handler serves once; a second signal finds the default again.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    bool ok = true;
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
        // A signal the starter chose to ignore (nohup) stays ignored.
        struct sigaction old {};
        if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ok = ::sigaction(s, &sa, nullptr) == 0 && ok;
    }
    return ok;
}

} // namespace kit
