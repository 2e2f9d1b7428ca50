#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kit::test {

// The ways a path can hold something that this process cannot read, for tests of what a
// program does with such a file.
enum class Unreadable {
    NoPermission, // the file (or folder), mode 000 (root reads it all the same: runs as another
                  // user only, or under FileModesBind)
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

// For its life, file modes bind the calling thread even when it runs as root: the thread gives up
// the capabilities by which root reads, searches and writes any file (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH), and takes them back at the end. Linux keeps capabilities per thread, so
// it binds only what this thread does: a mode-000 file or folder is then as unreadable to the
// code under test on this thread as to an ordinary user. For another user it changes nothing.
// `alsoDrop` gives up more of root's capabilities the same way (CAP_FOWNER: the modes of other
// users' files are then not root's to change either).
//
//   kit::test::FileModesBind bind;
//   if (!bind.binds()) GTEST_SKIP() << "…";
//   makeUnreadable(path, Unreadable::NoPermission); // now unreadable here, root or not
class FileModesBind {
public:
    explicit FileModesBind(std::initializer_list<int> alsoDrop = {})
    {
        if (::geteuid() != 0) {
            binds_ = true;
            return;
        }
        if (!get(saved_)) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        for (const int cap : alsoDrop) reduced[cap / 32].effective &= ~(1u << (cap % 32));
        dropped_ = set(reduced);
        binds_ = dropped_;
    }
    ~FileModesBind()
    {
        if (dropped_) set(saved_);
    }
    FileModesBind(const FileModesBind &) = delete;
    FileModesBind &operator=(const FileModesBind &) = delete;

    // False when root's capabilities could not be given up (modes do not bind this thread).
    bool binds() const { return binds_; }

private:
    static bool get(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool set(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
    bool binds_ = false;
};

// For a program this process starts: called in the child before it runs the program
// (QProcess::setChildProcessModifier), it gives up for good, as root, the capabilities by which
// root reads, searches and writes any file and changes the mode of any (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER), so that the program is bound by file modes as another user
// is: a folder of mode 0550 is not its to write in. For another user it changes nothing. Only
// system calls: safe between fork and exec.
//
//   if (const QString why = kit::test::programModesSkipReason(); !why.isEmpty()) GTEST_SKIP() << …;
//   process.setChildProcessModifier(&kit::test::bindProgramToFileModes);
inline void bindProgramToFileModes()
{
    if (::geteuid() != 0) return;
    constexpr int kCaps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
    // Root's program gets the bounding set, and what it inherits: both lose them.
    for (const int cap : kCaps) ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return;
    for (const int cap : kCaps) data[cap / 32].inheritable &= ~(1u << (cap % 32));
    ::syscall(SYS_capset, &header, data);
}

// Why bindProgramToFileModes() cannot bind a program this process starts (empty when it can):
// root needs CAP_SETPCAP to give the capabilities up.
inline QString programModesSkipReason()
{
    if (::geteuid() != 0) return QString();
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) == 0 && (data[CAP_SETPCAP / 32].effective & (1u << (CAP_SETPCAP % 32))))
        return QString();
    return QStringLiteral("root without CAP_SETPCAP cannot start a program bound by file modes");
}

// For its life, the folder at `path` (made when missing) is another user's as this thread sees it,
// as a folder left by a start under another account would be: nobody owns it, with mode 0755, so
// this thread reads it but may neither write into it nor change its mode. Root gives up the
// capabilities that would let it do so anyway (FileModesBind with CAP_FOWNER) for its life; the
// folder gets its owner and mode back at the end. Only root can give a folder to another user.
//
//   kit::test::ForeignFolder foreign(folder);
//   if (!foreign.skipReason().isEmpty()) GTEST_SKIP() << qPrintable(foreign.skipReason());
class ForeignFolder {
public:
    explicit ForeignFolder(const QString &path) : native_(QFile::encodeName(path))
    {
        if (::geteuid() != 0) return;
        QDir().mkpath(path);
        struct stat st {};
        if (::stat(native_.constData(), &st) != 0) return;
        saved_ = st;
        if (::chown(native_.constData(), kNobody, kNobody) != 0 || ::chmod(native_.constData(), 0755) != 0) return;
        handed_ = true;
        bind_.emplace(std::initializer_list<int>{CAP_FOWNER});
    }
    ~ForeignFolder()
    {
        bind_.reset();
        if (!handed_) return;
        if (::chown(native_.constData(), saved_.st_uid, saved_.st_gid) != 0) return;
        ::chmod(native_.constData(), saved_.st_mode & 07777);
    }
    ForeignFolder(const ForeignFolder &) = delete;
    ForeignFolder &operator=(const ForeignFolder &) = delete;

    // Why the folder could not be made another user's (empty when it is).
    QString skipReason() const
    {
        if (::geteuid() != 0)
            return QStringLiteral("only root can give a folder to another user; run the tests as root to see it");
        if (!handed_ || !bind_ || !bind_->binds())
            return QStringLiteral("the folder could not be given to another user");
        return QString();
    }

private:
    static constexpr uid_t kNobody = 65534;
    QByteArray native_;
    struct stat saved_ {};
    bool handed_ = false;
    std::optional<FileModesBind> bind_;
};

// Makes `path` unreadable in the given way; a file there keeps its bytes (mode 000) or goes (the
// others). False when it could not.
inline bool makeUnreadable(const QString &path, Unreadable how)
{
    const QByteArray native = QFile::encodeName(path);
    switch (how) {
    case Unreadable::NoPermission: return QFileInfo::exists(path) && ::chmod(native.constData(), 0) == 0;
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

// Lets the owner read and write a file (or use a folder) made unreadable by NoPermission again.
inline void makeReadable(const QString &path)
{
    ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0700 : 0600);
}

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

// The fingerprint of everything under the folder `root`, and of the folder itself: one line per
// path ("relative/path: fingerprint"), sorted. Equal as long as nothing there was written, made,
// renamed or removed.
inline QStringList treeFingerprint(const QString &root)
{
    QStringList lines{QStringLiteral(".: ") + fingerprint(root)};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        lines << QDir(root).relativeFilePath(path) + QStringLiteral(": ") + fingerprint(path);
    }
    lines.sort();
    return lines;
}

// The lines of two tree fingerprints (treeFingerprint()) that differ, one per path, marked by
// their side: "was …" and "now …". Empty as long as nothing changed.
inline QStringList treeChanges(const QStringList &before, const QStringList &after)
{
    QStringList changed;
    for (const QString &line : before)
        if (!after.contains(line)) changed << QStringLiteral("was ") + line;
    for (const QString &line : after)
        if (!before.contains(line)) changed << QStringLiteral("now ") + line;
    return changed;
}

} // namespace kit::test
