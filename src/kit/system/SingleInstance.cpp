#include "kit/system/SingleInstance.h"

#include "kit/core/Debug.h"
#include "kit/core/Integration.h"
#include "kit/core/Paths.h"
#include "kit/core/Timer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kit {

namespace {
const QByteArray kInstanceRaise = QByteArrayLiteral("raise");
const QByteArray kInstanceRaised = QByteArrayLiteral("raised");
// A request is one short line; a connection that sends more, or nothing for this long, is cut.
constexpr qsizetype kInstanceMaxRequest = 64;
constexpr double kInstanceRequestTimeoutSeconds = 2;
// Below the 108 bytes a Unix socket's path may have.
constexpr qsizetype kInstanceMaxSocketPath = 100;
} // namespace

SingleInstance::SingleInstance(QString folder, QObject *parent)
    : QObject(parent), folder_(QDir(folder).absolutePath()), lockPath_(QDir(folder_).filePath(QStringLiteral("instance.lock")))
{
    socketPath_ = makeSocketPath();
}

SingleInstance::~SingleInstance()
{
    if (server_) server_->close();
    // The file stays: removing it would let a process that opened it just before lock the
    // removed file while the next one makes a new file and locks that too.
    if (isHolder()) ::close(lockFile_);
}

QString SingleInstance::lockPath() const { return lockPath_; }

QString SingleInstance::makeSocketPath() const
{
    const QString inFolder = QDir(folder_).filePath(QStringLiteral("instance.socket"));
    if (QFile::encodeName(inFolder).size() <= kInstanceMaxSocketPath) return inFolder;
    // Named after the folder, so that every process of that folder finds the same one.
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(folder_), QCryptographicHash::Sha256).toHex();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtime).filePath(Integration::shared()->dataFolderName() + QLatin1Char('-')
                                  + QString::fromLatin1(digest.left(24)) + QStringLiteral(".socket"));
}

qint64 SingleInstance::holderProcessId() const
{
    QFile file(lockPath_);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    const qint64 pid = file.readLine(32).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

SingleInstance::Result SingleInstance::acquire()
{
    if (isHolder()) return Acquired;
    // A folder that is there keeps its mode: a start that stops for a data file changes nothing
    // of the folder but its lock and socket (the program makes it private once it goes on).
    if (!Paths::makeMissingDirs(folder_)) {
        error_ = QStringLiteral("cannot make the folder %1").arg(folder_);
        return Failed;
    }
    // The kernel's lock rather than a file made and synced to disk: it costs no wait for the
    // disk at start-up, and nothing of it can outlive its process.
    const int fd = ::open(QFile::encodeName(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = QStringLiteral("cannot open %1: %2").arg(lockPath_, QString::fromLocal8Bit(std::strerror(errno)));
        return Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return HeldByAnother;
        error_ = QStringLiteral("cannot lock %1: %2").arg(lockPath_, QString::fromLocal8Bit(std::strerror(why)));
        return Failed;
    }
    lockFile_ = fd;
    // Who holds it, for a second start to name.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size())
        debugLine(QStringLiteral("instance: cannot write %1").arg(lockPath_));

    listen();
    return Acquired;
}

bool SingleInstance::listen()
{
    if (!isHolder()) return false;
    if (isListening()) return true;
    // A socket left by a holder that died goes; nobody else listens while we hold the lock.
    const QString path = socketPath();
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    // No access option: its folder (the data folder, or the runtime folder) is the user's alone
    // (0700), so nobody else can reach the socket even before its own mode is set below. Qt's
    // option would make and remove a folder of its own for it, and the removal waits for the
    // disk (2-5 ms of some starts here).
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (!server_->listen(path)) {
        // The lock still keeps others out; they only cannot ask for the window.
        debugLine(QStringLiteral("instance: cannot listen on %1 (%2)").arg(path, server_->errorString()));
        server_.reset();
        return false;
    }
    // Made for this user alone (0600); nothing there is to run.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool SingleInstance::isListening() const { return server_ && server_->isListening(); }

void SingleInstance::accept()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A connection that says nothing useful in time is cut; the timer goes with the socket.
        auto cutOff = std::make_shared<Timer>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, cutOff] { read(socket, *cutOff); });
        cutOff->start(kInstanceRequestTimeoutSeconds, [socket] {
            // A holder that was busy comes here late, maybe with the request waiting unread since
            // long before: what has arrived is taken first, and only a connection that is still
            // without its request is cut.
            const QPointer<QLocalSocket> alive(socket);
            socket->waitForReadyRead(0);
            if (alive && socket->state() == QLocalSocket::ConnectedState) socket->abort();
        });
        connect(socket, &QObject::destroyed, this, [cutOff] { cutOff->stop(); });
        read(socket, *cutOff);
    }
}

void SingleInstance::read(QLocalSocket *socket, Timer &cutOff)
{
    if (socket->bytesAvailable() > kInstanceMaxRequest) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine()) return;
    const QByteArray line = socket->readLine(kInstanceMaxRequest + 1).trimmed();
    if (line != kInstanceRaise) {
        socket->abort();
        return;
    }
    // The request came: the answer follows the raise however long that takes (seconds, for a
    // window drawn on a loaded machine), and the asker waits for it.
    cutOff.stop();
    QPointer<QLocalSocket> alive(socket);
    emit raiseRequested();
    if (!alive) return;
    socket->write(kInstanceRaised + '\n');
    // Handed to the system at once: written by the event loop, it would be lost with a program
    // that ends before its next turn (the merchant quitting the window just brought up), and the
    // asking start would tell him to quit a program that did come to the front.
    socket->flush();
    socket->disconnectFromServer();
}

bool SingleInstance::requestRaise(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kInstanceRaise + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    }
    return socket.readLine(kInstanceMaxRequest).trimmed() == kInstanceRaised;
}

} // namespace kit
