#include "kit/core/UnreadableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

template <>
std::shared_ptr<UnreadableFiles> Service<UnreadableFiles>::makeDefault()
{
    return std::make_shared<UnreadableFiles>();
}

namespace {
QString cleanedPath(const QString &path) { return QDir::cleanPath(path); }

QString systemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
} // namespace

std::optional<UnreadableFiles::Entry> UnreadableFiles::inspect(const QString &path)
{
    struct stat st {};
    // Followed: a link to a file stands for the file (a link to nothing, for no file).
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return problemOpening(path, errno);
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return Entry{cleanedPath(path), Kind::FolderInPlace, systemWords(EISDIR)};
    // A socket, a pipe or a device: nothing a program's data file can be (and a pipe would
    // hold a reader forever).
    return Entry{cleanedPath(path), Kind::CannotOpen, QStringLiteral("not a regular file")};
}

std::optional<UnreadableFiles::Entry> UnreadableFiles::problemOpening(const QString &path, int error)
{
    if (error == ENOENT) return std::nullopt;
    if (error == EISDIR) return Entry{cleanedPath(path), Kind::FolderInPlace, systemWords(error)};
    if (error == EACCES) {
        // A folder on the way that may not be entered hides what lies beyond it: that is the
        // path in the way, the outermost such one (nothing inside it can be mended before it).
        QStringList ups;
        for (QString up = QFileInfo(path).path();; up = QFileInfo(up).path()) {
            ups.prepend(up);
            if (QFileInfo(up).path() == up) break;
        }
        for (const QString &up : std::as_const(ups)) {
            if (::faccessat(AT_FDCWD, QFile::encodeName(up).constData(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
                return Entry{cleanedPath(up), Kind::CannotOpen, systemWords(EACCES)};
        }
    }
    if (error == ENOTDIR) {
        // Something that is no folder stands where one of its folders belongs: that is the path
        // in the way, the first one up that exists.
        for (QString up = QFileInfo(path).path();; up = QFileInfo(up).path()) {
            struct stat st {};
            if (::stat(QFile::encodeName(up).constData(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) return Entry{cleanedPath(up), Kind::FileInPlaceOfFolder, systemWords(error)};
                break;
            }
            if (QFileInfo(up).path() == up) break;
        }
    }
    return Entry{cleanedPath(path), Kind::CannotOpen, systemWords(error)};
}

bool UnreadableFiles::mayReplace(const QString &path, Use use)
{
    return !shared()->contains(path) && checkReadable(path, use);
}

bool UnreadableFiles::checkReadable(const QString &path, Use use)
{
    std::optional<Entry> problem = inspect(path);
    if (!problem && ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) != 0)
        problem = problemOpening(path, errno);
    if (!problem) return true;
    problem->use = use;
    shared()->note(*problem);
    return false;
}

bool UnreadableFiles::note(const Entry &entry)
{
    Entry kept = entry;
    kept.path = cleanedPath(entry.path);
    {
        QMutexLocker lock(&mutex_);
        for (const Entry &e : std::as_const(entries_))
            if (e.path == kept.path) return false;
        entries_.append(kept);
    }
    emit noted(kept.path);
    return true;
}

bool UnreadableFiles::contains(const QString &path) const
{
    const QString wanted = cleanedPath(path);
    QMutexLocker lock(&mutex_);
    for (const Entry &e : entries_)
        if (e.path == wanted) return true;
    return false;
}

QList<UnreadableFiles::Entry> UnreadableFiles::entries() const
{
    QMutexLocker lock(&mutex_);
    return entries_;
}

} // namespace kit
