#include "foundation/log/LogFile.h"

#include "kit/core/Debug.h"
#include "kit/core/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QMutex &fileMutex()
{
    static QMutex mutex;
    return mutex;
}

// A file as this process last saw it whole: the same file of the same size is still whole.
struct LogFileMark {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    bool operator==(const LogFileMark &) const = default;
};

// The files known whole, by path; guarded by fileMutex().
QHash<QString, LogFileMark> &wholeLogFiles()
{
    static QHash<QString, LogFileMark> files;
    return files;
}

std::optional<LogFileMark> logFileMark(const QByteArray &nativePath)
{
    struct stat st {};
    if (::stat(nativePath.constData(), &st) != 0) return std::nullopt;
    return LogFileMark{st.st_dev, st.st_ino, st.st_size};
}

// How many leading bytes of `text` are whole records: JSON objects, each followed by ",".
// The scan stops at the first byte that cannot continue them.
qsizetype wholeLogRecordsLength(const QByteArray &text)
{
    qsizetype whole = 0;
    int depth = 0;
    bool inString = false, escaped = false, closed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (depth == 0) {
            if (closed) {
                if (c != ',') break;
                whole = i + 1;
                closed = false;
            } else {
                if (c != '{') break;
                depth = 1;
            }
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '{': case '[': ++depth; break;
        case '}': case ']': closed = --depth == 0; break;
        default: break;
        }
    }
    return whole;
}

// A process killed while it appended (or a disk that filled up) can leave a torn record at the
// end of the file. Appended to, it would sit inside the file and spoil every upload after it,
// so the file is cut back to its last whole record before it is read or written, unless it is
// as this process last saw it whole. Called with fileMutex() held.
void cutTornLogTail(const QString &path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    const std::optional<LogFileMark> mark = logFileMark(nativePath);
    if (!mark) {
        wholeLogFiles().remove(path);
        return;
    }
    if (wholeLogFiles().value(path) == *mark) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const qsizetype whole = wholeLogRecordsLength(file.readAll());
    file.close();
    if (whole < mark->size) {
        if (::truncate(nativePath.constData(), off_t(whole)) != 0) return;
        kit::debugLine(QStringLiteral("log: %1 bytes of a torn record cut from %2")
                           .arg(mark->size - whole)
                           .arg(QFileInfo(path).fileName()));
    }
    if (const auto cut = logFileMark(nativePath)) wholeLogFiles().insert(path, *cut);
}

// After a write of this process: known whole when it succeeded, else to be checked again.
void rememberLogFile(const QString &path, bool whole)
{
    const auto mark = whole ? logFileMark(QFile::encodeName(path)) : std::nullopt;
    if (mark) wholeLogFiles().insert(path, *mark);
    else wholeLogFiles().remove(path);
}

// Appends all of `text` or, when that fails, nothing: a short write is cut off again.
bool appendWholly(const QString &path, const QByteArray &text)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    for (qsizetype done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += n;
    }
    if (!ok) (void)::ftruncate(fd, st.st_size);
    return ::close(fd) == 0 && ok;
}
} // namespace

bool LogFile::write(const QString &path, const QByteArray &text)
{
    if (path.isEmpty()) return false;
    QMutexLocker lock(&fileMutex());
    cutTornLogTail(path);
    const bool ok = QFile::exists(path) ? appendWholly(path, text) : kit::Paths::writePrivateFile(path, text);
    rememberLogFile(path, ok);
    return ok;
}

QByteArray LogFile::read(const QString &path)
{
    if (path.isEmpty()) return {};
    QMutexLocker lock(&fileMutex());
    cutTornLogTail(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool LogFile::removeSent(const QString &path, const QByteArray &sent)
{
    if (path.isEmpty() || sent.isEmpty()) return false;
    QMutexLocker lock(&fileMutex());
    cutTornLogTail(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray now = file.readAll();
    file.close();
    if (!now.startsWith(sent)) return false;
    const bool ok = kit::Paths::writePrivateFile(path, now.mid(sent.size()));
    rememberLogFile(path, ok);
    return ok;
}
