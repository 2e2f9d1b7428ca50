#pragma once

#include <QByteArray>
#include <QString>

// Where the app keeps its files. Everything lives under one root so that tests (and a second
// instance) can point it elsewhere.
//
//   kit::Paths::setRoot(tempDir.path());
//   QString dir = kit::Paths::library() + "/Accounts";
//   kit::Paths::makePrivateDir(dir);
namespace kit::Paths {

// The root: $NAME_HOME if set (NAME: the integration's application name in upper case, see
// Integration.h), else the integration's data folder in the per-user application data folder.
QString root();
void setRoot(const QString &root);

QString library();   // <root>/Library
QString documents(); // <root>/Documents
QString temp();      // <root>/tmp

// mkdir -p; the folders it creates (and the last one) get mode 0700. False on failure.
bool makePrivateDir(const QString &path);
// mkdir -p; the folders it creates get mode 0700, those already there keep theirs. False on
// failure.
bool makeMissingDirs(const QString &path);
// Sets mode 0600 on a file.
bool makePrivateFile(const QString &path);

// Whether a write waits until its bytes are on the disk before it replaces the old file.
enum class Flush { ToDisk, Lazily };

// Writes bytes atomically with mode 0600, creating the folder: the file holds either its old
// content or all of the new. The new bytes go to an unnamed file in the same folder, which
// only a complete write gives a name, so a write killed half-way leaves nothing behind.
// Where the file system has no unnamed files, or between naming and renaming, the bytes sit
// in the staging file ".NAME.partial" next to NAME; a leftover of a killed run is removed by
// the next write of NAME, which is the one place that knows the name without searching
// folders. Writes of one path within the process run one at a time; one process per root.
// Flush::Lazily skips waiting for the disk (for files that may be lost, such as caches).
bool writePrivateFile(const QString &path, const QByteArray &data, Flush flush = Flush::ToDisk);
// Appends bytes to the file at `path` (mode 0600, made with its folder when missing): all of
// them, or none when the write fails (the file is cut back to its old length). A process that
// dies in the middle may leave a part of them at the end, so what is appended needs a framing
// by which a reader tells a whole record from such a tail. Appends of one path within the
// process run one at a time (and one at a time with writePrivateFile of that path).
bool appendPrivateFile(const QString &path, const QByteArray &data, Flush flush = Flush::ToDisk);
// The staging file of a write of `path` (see writePrivateFile).
QString stagingPath(const QString &path);

// Both writes above refuse (false, the file as it was) a path that exists but cannot be read by
// this process (kit::UnreadableFiles, where they note it): what it holds is unknown.

// Why the last of the two writes above on the calling thread failed (Cause::None after one that
// succeeded), so that a full disk is told apart from a place this user may not write to:
//
//   if (!kit::Paths::writePrivateFile(path, bytes)
//       && kit::Paths::lastWriteFailure().cause == kit::Paths::WriteFailure::Cause::NoRoom) …
struct WriteFailure {
    enum class Cause {
        None,
        NoRoom,       // the disk or the quota is full (ENOSPC, EDQUOT), or the file may not grow (EFBIG)
        NotPermitted, // this user may not write there, or the file system is read-only (EACCES, EPERM, EROFS)
        Other,        // an I/O error, a path that cannot be read (kit::UnreadableFiles) …
    };
    Cause cause = Cause::None;
    QString path;   // the folder that refused the write (the file, for an append to a file that is there)
    QString reason; // in the system's words

    // Whether the place at `path` refused the write for a reason of its own, to be told by its
    // path; otherwise the disk was full (or nothing is known).
    bool isRefusedByPlace() const { return cause == Cause::NotPermitted || (cause == Cause::Other && !path.isEmpty()); }
};
WriteFailure lastWriteFailure();

// The whole content of the file at `path`. A file that is there but cannot be read (its
// permissions, a read error, a folder or anything but a file in its place, a file in the place
// of one of its folders) is Unreadable and noted in kit::UnreadableFiles.
struct FileContent {
    enum class Status { Absent, Read, Unreadable };
    Status status = Status::Absent;
    QByteArray bytes; // when Read
};
FileContent readFile(const QString &path);
// Whether the file at `path` can be read to its end, keeping none of it: true when nothing is
// there or all of it reads; else it is noted as readFile() notes it. A read error part-way
// through a file that opens shows only to a reader that gets there, so a start reads every
// data file through before it changes anything. Both read through kit::FileReading.
bool checkReadsWhole(const QString &path);

// Renames the file at `path` aside, for whoever looks into it, as PATH.corrupt, or
// PATH.corrupt.2, PATH.corrupt.3 … when that name is taken: an earlier copy is never replaced.
// The name it got; empty when it could not be renamed (it stays where it is) or is noted as
// unreadable.
QString keepAside(const QString &path);
// Whether keepAside() may rename the file at `path` as far as its folder says: this process may
// write in it (its mode and owner, a read-only file system). Changes nothing; a start looks
// before it changes anything.
bool mayKeepAside(const QString &path);

} // namespace kit::Paths
