/*
 * Serves a Unix stream socket under the runtime folder from a thread of its own, which polls a
 * wake pipe, the listener and every accepted client at once. The constructor opens the listener
 * and the pipe before it starts the thread. hangUp() writes to the pipe and joins the thread, and
 * the destructor calls it before closing those descriptors. The thread reports to the test thread
 * through the atomics waiting_ and hungUp_.
 */
#include "support/SilentSpeechServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kit::test {

SilentSpeechServer::SilentSpeechServer(const QString &runtimeDir, OnCommand onCommand, int netMs)
    : path_(runtimeDir + QStringLiteral("/speech-dispatcher/speechd.sock"))
{
    if (!QDir().mkpath(runtimeDir + QStringLiteral("/speech-dispatcher"))) return;
    const QByteArray name = QFile::encodeName(path_);
    sockaddr_un address{};
    // The address is zeroed first, so a name shorter than sun_path keeps its terminating NUL; a
    // longer name leaves the server not listening.
    if (name.size() >= qsizetype(sizeof(address.sun_path))) return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0
        || ::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(fd);
        return;
    }
    listener_ = fd;
    // Started last, once listener_ and wake_ hold open descriptors, since serve() polls both.
    thread_ = std::thread([this, onCommand, netMs] { serve(onCommand, netMs); });
}

SilentSpeechServer::~SilentSpeechServer()
{
    // Joins the thread first, so it never polls the descriptors closed below.
    hangUp();
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(QFile::encodeName(path_).constData());
    }
}

void SilentSpeechServer::hangUp()
{
    if (!thread_.joinable()) return;
    const char stop = 1;
    (void)!::write(wake_[1], &stop, 1);
    thread_.join();
}

void SilentSpeechServer::serve(OnCommand onCommand, int netMs)
{
    struct Client {
        int fd;
        bool said; // has sent something
    };
    std::vector<Client> clients;
    const QDeadlineTimer net = netMs > 0 ? QDeadlineTimer(netMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    for (;;) {
        // Rebuilt on each pass with the pipe at index 0 and the listener at 1, so client k sits at
        // k + 2.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Client &c : clients) fds.push_back({c.fd, POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), net.isForever() ? -1 : int(net.remainingTime()));
        if (ready < 0 && errno == EINTR) continue;
        // A timeout can come only from a finite safety net, since poll with -1 never returns 0;
        // leaving the loop closes every client.
        if (ready == 0) {
            hungUp_ = true;
            break;
        }
        if (ready < 0 || fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) clients.push_back({fd, false});
        }
        // What a client sends is read and left unanswered, or hung up on; a client that hangs up is
        // let go.
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            Client &client = clients[i - 2];
            char buffer[512];
            const ssize_t n = ::read(client.fd, buffer, sizeof buffer);
            // In HangUp mode any bytes close the connection; in either mode end of file or a read
            // error closes it too. An interrupted read is retried on the next pass.
            if (n > 0 && onCommand == KeepWaiting) {
                client.said = true;
            } else if (!(n < 0 && errno == EINTR)) {
                ::close(client.fd);
                client.fd = -1;
            }
        }
        // Closed clients are dropped only after the scan, so indices stay aligned with fds while
        // it runs.
        std::erase_if(clients, [](const Client &c) { return c.fd < 0; });
        waiting_ = std::any_of(clients.begin(), clients.end(), [](const Client &c) { return c.said; });
    }
    for (const Client &c : clients) ::close(c.fd);
    waiting_ = false;
}

} // namespace kit::test
