#include "app/DataFolderMigration.h"

#include "foundation/tools/OVUDIDUtil.h"
#include "kit/security/Keychain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

QString DataFolderMigration::earlierFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/app");
}

bool DataFolderMigration::holdsAppData(const QString &folder)
{
    // Made at every launch by every build (the global settings, the accounts), and by no other
    // program.
    return QFileInfo(folder + QStringLiteral("/Library/ZQGlobleSetting")).isDir()
        || QFileInfo(folder + QStringLiteral("/Library/ZQAdminUsers")).isDir();
}

DataFolderMigration::Outcome DataFolderMigration::run(const QString &earlier, const QString &root)
{
    const QString from = QDir::cleanPath(QDir(earlier).absolutePath());
    const QString to = QDir::cleanPath(QDir(root).absolutePath());
    if (from == to || !holdsAppData(from)) return {};

    const QFileInfo target(to);
    const bool vacant = !target.exists()
        || (target.isDir() && QDir(to).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    QString why;
    if (!vacant) {
        why = QStringLiteral("which already holds data");
    } else {
        if (target.exists()) QDir().rmdir(to);
        // The parent keeps the mode it would get anyway: it is the user's folder, not ours.
        if (!QDir().mkpath(target.path())) {
            why = QStringLiteral("whose parent folder cannot be made");
        } else if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
            return {Result::Moved, QStringLiteral("belvix: moved the data of an earlier build from %1 to %2").arg(from, to)};
        } else {
            why = QStringLiteral("which it cannot be moved to (%1)").arg(qt_error_string(errno));
        }
    }
    // The device identifier, at least, goes along: into the keychain file of the data folder,
    // the store the app keeps when no secret service runs (with one, the earlier build kept it
    // there already, under the same name).
    kit::FileKeychain kept(kit::FileKeychain::pathIn(from));
    kit::FileKeychain current(kit::FileKeychain::pathIn(to));
    OVUDIDUtil::adoptIdentifier(kept, current);
    return {Result::LeftInPlace,
            QStringLiteral("belvix: the data of an earlier build stays in %1; the data folder is now %2, %3").arg(from, to, why)};
}
