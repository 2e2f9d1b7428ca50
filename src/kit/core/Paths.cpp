#include "kit/core/Paths.h"

#include "kit/core/FileReading.h"
#include "kit/core/Integration.h"
#include "kit/core/UnreadableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit::Paths {

namespace {
QMutex g_mutex;
QString g_root;

constexpr QFileDevice::Permissions kDirMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes of one path run one at a time, so a staging file never has two writers. A fixed set
// of locks picked by the path's hash: writes of different paths rarely wait for each other.
QMutex &writeLock(const QString &path)
{
    static std::array<QMutex, 32> locks;
    return locks[qHash(path) % locks.size()];
}

thread_local WriteFailure t_lastWriteFailure;

WriteFailure::Cause causeOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteFailure::Cause::NoRoom;
    case EACCES:
    case EPERM:
    case EROFS: return WriteFailure::Cause::NotPermitted;
    default: return WriteFailure::Cause::Other;
    }
}

// A write failed with `error` at `where`: noted for lastWriteFailure(). Always false.
bool failed(int error, const QString &where)
{
    t_lastWriteFailure = {causeOf(error), QDir::cleanPath(where), QString::fromLocal8Bit(std::strerror(error))};
    return false;
}

// A path noted in kit::UnreadableFiles: never written. Always false.
bool refusedUnreadable(const QString &path)
{
    t_lastWriteFailure = {WriteFailure::Cause::Other, QDir::cleanPath(path), QStringLiteral("it cannot be read")};
    return false;
}

// mkdir -p with mode 0700 for what it makes, and for the last folder when `privateLast` (one
// that was there keeps its mode otherwise); on failure the error and the folder that refused are
// noted.
bool makeDirs(const QString &path, bool privateLast)
{
    if (path.isEmpty()) return failed(ENOENT, path);
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // Create each missing level with 0700, outermost first.
    QStringList missing;
    QString cur = clean;
    while (!QFileInfo::exists(cur)) {
        missing.prepend(cur);
        const QString parent = QFileInfo(cur).path();
        if (parent == cur) break;
        cur = parent;
    }
    for (const QString &dir : missing) {
        if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0) {
            const int error = errno;
            if (!QFileInfo(dir).isDir()) return failed(error, QFileInfo(dir).path()); // the folder it was to be made in
        }
        QFile::setPermissions(dir, kDirMode);
    }
    if (!QFileInfo(clean).isDir()) return failed(ENOTDIR, clean);
    if (privateLast && ::chmod(QFile::encodeName(clean).constData(), 0700) != 0) return failed(errno, clean);
    return true;
}

// Closes its descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
};

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

bool finish(int fd, const QByteArray &data, Flush flush)
{
    if (!writeAll(fd, data)) return false;
    return flush == Flush::Lazily || ::fdatasync(fd) == 0;
}

enum class Unnamed { Written, NotHere, Failed };

// The bytes in an unnamed file of `dir`, given the staging name once complete. NotHere (and
// nothing left behind) when the file system or /proc does not allow it; Failed when the bytes
// could not be written (a full disk, an I/O error), which a named file would fare no better
// with. `error` says why.
Unnamed writeUnnamed(const QByteArray &dir, const QByteArray &staging, const QByteArray &data, Flush flush, int &error)
{
#ifdef O_TMPFILE
    Fd file{::open(dir.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)};
    if (file.fd < 0 || ::fchmod(file.fd, 0600) != 0) {
        error = errno;
        return Unnamed::NotHere;
    }
    if (!finish(file.fd, data, flush)) {
        error = errno;
        return Unnamed::Failed;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.fd);
    ::unlink(staging.constData());
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, staging.constData(), AT_SYMLINK_FOLLOW) == 0) return Unnamed::Written;
    error = errno;
    return Unnamed::NotHere;
#else
    Q_UNUSED(dir);
    Q_UNUSED(staging);
    Q_UNUSED(data);
    Q_UNUSED(flush);
    error = EOPNOTSUPP;
    return Unnamed::NotHere;
#endif
}

// The bytes in the staging file itself (a leftover there is replaced, never followed); `error`
// says why it failed.
bool writeNamed(const QByteArray &staging, const QByteArray &data, Flush flush, int &error)
{
    ::unlink(staging.constData());
    Fd file{::open(staging.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (file.fd < 0) {
        error = errno;
        return false;
    }
    if (::fchmod(file.fd, 0600) != 0 || !finish(file.fd, data, flush)) {
        error = errno;
        ::unlink(staging.constData());
        return false;
    }
    return true;
}
} // namespace

QString root()
{
    QMutexLocker lock(&g_mutex);
    if (g_root.isEmpty()) {
        const auto app = Integration::shared();
        const QString env = qEnvironmentVariable(app->environmentVariable(QStringLiteral("HOME")).toUtf8().constData());
        g_root = !env.isEmpty() ? env
                                : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + app->dataFolderName();
    }
    return g_root;
}

void setRoot(const QString &r)
{
    QMutexLocker lock(&g_mutex);
    g_root = r;
}

QString library() { return root() + QStringLiteral("/Library"); }
QString documents() { return root() + QStringLiteral("/Documents"); }
QString temp() { return root() + QStringLiteral("/tmp"); }

bool makeMissingDirs(const QString &path) { return makeDirs(path, false); }

bool makePrivateDir(const QString &path) { return makeDirs(path, true); }

bool makePrivateFile(const QString &path) { return QFile::setPermissions(path, kFileMode); }

QString stagingPath(const QString &path)
{
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".partial");
}

WriteFailure lastWriteFailure() { return t_lastWriteFailure; }

bool writePrivateFile(const QString &path, const QByteArray &data, Flush flush)
{
    t_lastWriteFailure = {};
    const QFileInfo info(path);
    if (info.fileName().isEmpty()) return failed(EISDIR, path);
    if (!UnreadableFiles::mayReplace(path)) return refusedUnreadable(path);
    if (!makeDirs(info.path(), true)) return false;
    const QByteArray target = QFile::encodeName(path);
    const QByteArray staging = QFile::encodeName(stagingPath(path));
    QMutexLocker lock(&writeLock(path));
    int error = 0;
    // Where the disk took no unnamed file's bytes, it takes no named one's either: tried once.
    const Unnamed unnamed = writeUnnamed(QFile::encodeName(info.path()), staging, data, flush, error);
    if (unnamed == Unnamed::Failed || (unnamed == Unnamed::NotHere && !writeNamed(staging, data, flush, error)))
        return failed(error, info.path());
    if (::rename(staging.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(staging.constData());
        return failed(error, info.path());
    }
    return true;
}

bool appendPrivateFile(const QString &path, const QByteArray &data, Flush flush)
{
    t_lastWriteFailure = {};
    const QFileInfo info(path);
    if (info.fileName().isEmpty()) return failed(EISDIR, path);
    if (!UnreadableFiles::mayReplace(path)) return refusedUnreadable(path);
    if (!makeDirs(info.path(), true)) return false;
    QMutexLocker lock(&writeLock(path));
    const bool existed = info.exists();
    Fd file{::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600)};
    struct stat before {};
    if (file.fd < 0 || ::fstat(file.fd, &before) != 0) return failed(errno, existed ? path : info.path());
    if (!S_ISREG(before.st_mode)) return failed(EISDIR, path);
    if (::fchmod(file.fd, 0600) != 0) return failed(errno, path);
    if (finish(file.fd, data, flush)) return true;
    const int error = errno;
    // Nothing half-written stays behind a failed append.
    while (::ftruncate(file.fd, before.st_size) != 0 && errno == EINTR) {
    }
    return failed(error, existed ? path : info.path());
}

namespace {
// Reads the file at `path` to its end, into `bytes` when given (else keeping nothing); a file that
// is there but cannot be read, or fails part-way, is noted in kit::UnreadableFiles.
FileContent::Status readThrough(const QString &path, QByteArray *bytes)
{
    using Status = FileContent::Status;
    auto unreadable = UnreadableFiles::shared();
    if (unreadable->contains(path)) return Status::Unreadable;
    if (const auto problem = UnreadableFiles::inspect(path)) {
        unreadable->note(*problem);
        return Status::Unreadable;
    }
    Fd file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        const auto problem = UnreadableFiles::problemOpening(path, errno);
        if (!problem) return Status::Absent;
        unreadable->note(*problem);
        return Status::Unreadable;
    }
    const auto reading = FileReading::shared();
    std::array<char, 16384> chunk;
    for (;;) {
        const ssize_t n = reading->read(path, file.fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            unreadable->note({QDir::cleanPath(path), UnreadableFiles::Kind::CannotOpen, QString::fromLocal8Bit(std::strerror(errno))});
            if (bytes) bytes->clear();
            return Status::Unreadable;
        }
        if (n == 0) return Status::Read;
        if (bytes) bytes->append(chunk.data(), n);
    }
}
} // namespace

FileContent readFile(const QString &path)
{
    FileContent content;
    content.status = readThrough(path, &content.bytes);
    return content;
}

bool checkReadsWhole(const QString &path) { return readThrough(path, nullptr) != FileContent::Status::Unreadable; }

QString keepAside(const QString &path)
{
    if (UnreadableFiles::shared()->contains(path)) return QString();
    const QByteArray from = QFile::encodeName(path);
    // Enough for every damage a person would ever look into; past it the file stays in place.
    constexpr int kMaxCopies = 1000;
    for (int n = 1; n <= kMaxCopies; ++n) {
        const QString aside = path + QStringLiteral(".corrupt") + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
        const QByteArray to = QFile::encodeName(aside);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return QString();
        // A file system without a renaming that never replaces: a second name, then the first
        // goes; where there are no second names, a look first.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return aside;
        }
        if (errno == EEXIST) continue;
        if (QFileInfo::exists(aside)) continue;
        return ::rename(from.constData(), to.constData()) == 0 ? aside : QString();
    }
    return QString();
}

bool mayKeepAside(const QString &path)
{
    // The rename writes only into the folder (the real user is this process's: no set-user-id).
    return ::access(QFile::encodeName(QFileInfo(path).path()).constData(), W_OK | X_OK) == 0;
}

} // namespace kit::Paths
