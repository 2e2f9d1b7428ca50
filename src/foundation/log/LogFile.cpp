#include "foundation/log/LogFile.h"

#include "kit/core/Paths.h"

#include <QFile>
#include <QMutex>

namespace {
QMutex &fileMutex()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

bool LogFile::write(const QString &path, const QByteArray &text)
{
    if (path.isEmpty()) return false;
    QMutexLocker lock(&fileMutex());
    if (!QFile::exists(path)) return kit::Paths::writePrivateFile(path, text);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    return file.write(text) == text.size();
}

QByteArray LogFile::read(const QString &path)
{
    if (path.isEmpty()) return {};
    QMutexLocker lock(&fileMutex());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool LogFile::removeSent(const QString &path, const QByteArray &sent)
{
    if (path.isEmpty() || sent.isEmpty()) return false;
    QMutexLocker lock(&fileMutex());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray now = file.readAll();
    file.close();
    if (!now.startsWith(sent)) return false;
    return kit::Paths::writePrivateFile(path, now.mid(sent.size()));
}
