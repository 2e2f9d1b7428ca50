#include "kit/core/Paths.h"

#include "kit/core/Integration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

namespace kit::Paths {

namespace {
QMutex g_mutex;
QString g_root;

constexpr QFileDevice::Permissions kDirMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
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

bool makePrivateDir(const QString &path)
{
    if (path.isEmpty()) return false;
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
        if (!QDir().mkdir(dir) && !QFileInfo(dir).isDir()) return false;
        QFile::setPermissions(dir, kDirMode);
    }
    if (!QFileInfo(clean).isDir()) return false;
    return QFile::setPermissions(clean, kDirMode);
}

bool makePrivateFile(const QString &path) { return QFile::setPermissions(path, kFileMode); }

bool writePrivateFile(const QString &path, const QByteArray &data)
{
    if (!makePrivateDir(QFileInfo(path).path())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The temporary file gets its mode before any byte is written.
    file.setPermissions(kFileMode);
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return false;
    return makePrivateFile(path);
}

} // namespace kit::Paths
