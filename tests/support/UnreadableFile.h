#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace kit::test {

// The ways a path can hold something that this process cannot read, for tests of what a
// program does with such a file.
enum class Unreadable {
    NoPermission, // the file, mode 000 (root reads it all the same: runs as another user only)
    Socket,       // a socket in the file's place: opening it fails for root too
    Folder,       // a folder in the file's place
};

// Why `how` cannot be shown by this process (empty when it can).
inline QString unreadableSkipReason(Unreadable how)
{
    if (how == Unreadable::NoPermission && ::geteuid() == 0)
        return QStringLiteral("root reads a file of mode 000; run the tests as another user to see it");
    return QString();
}

// Makes `path` unreadable in the given way; a file there keeps its bytes (mode 000) or goes (the
// others). False when it could not.
inline bool makeUnreadable(const QString &path, Unreadable how)
{
    const QByteArray native = QFile::encodeName(path);
    switch (how) {
    case Unreadable::NoPermission: return QFileInfo(path).isFile() && ::chmod(native.constData(), 0) == 0;
    case Unreadable::Socket:
        QFile::remove(path);
        return QDir().mkpath(QFileInfo(path).path()) && ::mknod(native.constData(), S_IFSOCK | 0600, 0) == 0;
    case Unreadable::Folder: {
        QFile::remove(path);
        // Not empty, as a folder put there by mistake would not be.
        QFile inside(path + QStringLiteral("/kept"));
        return QDir().mkpath(path) && inside.open(QIODevice::WriteOnly) && inside.write("kept") == 4;
    }
    }
    return false;
}

// Lets the owner read and write a file made unreadable by NoPermission again.
inline void makeReadable(const QString &path) { ::chmod(QFile::encodeName(path).constData(), 0600); }

// What stands at `path`: its kind, inode, size, modification time, mode and, for a file, the
// hash of its bytes. Equal as long as nothing wrote over, replaced, renamed or removed it.
inline QString fingerprint(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("nothing");
    QString print = QStringLiteral("mode %1 inode %2 size %3 mtime %4.%5")
                        .arg(st.st_mode, 0, 8)
                        .arg(st.st_ino)
                        .arg(st.st_size)
                        .arg(st.st_mtim.tv_sec)
                        .arg(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode)) {
        const QByteArray native = QFile::encodeName(path);
        ::chmod(native.constData(), st.st_mode | S_IRUSR);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            print += QStringLiteral(" sha256 ") + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        ::chmod(native.constData(), st.st_mode & 07777);
    }
    return print;
}

} // namespace kit::test
