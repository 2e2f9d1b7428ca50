/*
 * Finds a module's shared object in a short list of folders and returns its entry function once
 * its interface function reports the expected version. moduleFolders gives the installed folder
 * relative to the executable, plus the build folder when the executable lies inside the build
 * root. loadModuleEntry tries them in that order and reports why it failed through the optional
 * error string.
 */
#include "kit/core/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

// Where the modules lie: beside an installed program's bin/ folder (a path relative to it), and
// in the build tree for the programs built there.
#ifndef KIT_MODULE_DIR_FROM_BIN
#define KIT_MODULE_DIR_FROM_BIN "../lib/belvix"
#endif
#ifndef KIT_MODULE_BUILD_DIR
#define KIT_MODULE_BUILD_DIR ""
#endif
#ifndef KIT_MODULE_BUILD_ROOT
// An empty build root, the default, turns the build-tree search off.
#define KIT_MODULE_BUILD_ROOT ""
#endif

namespace kit {

namespace {

// Compares canonical paths, so symlinks and .. resolve first. A path that does not exist
// canonicalises to empty and is never held. The appended slash keeps /x/build from holding
// /x/build2.
bool moduleFolderHolds(const QString &folder, const QString &path)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    return !canonicalFolder.isEmpty() && !canonicalPath.isEmpty()
           && (canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + u'/'));
}

QStringList moduleFolders()
{
    if (!QCoreApplication::instance()) return {};
    const QString appDir = QCoreApplication::applicationDirPath();
    // For a program in /opt/app/bin this gives /opt/app/lib/belvix.
    QStringList folders{QDir::cleanPath(appDir + u'/' + QString::fromUtf8(KIT_MODULE_DIR_FROM_BIN))};
    const QString buildRoot = QString::fromUtf8(KIT_MODULE_BUILD_ROOT);
    if (!buildRoot.isEmpty() && moduleFolderHolds(buildRoot, appDir)) folders.append(QString::fromUtf8(KIT_MODULE_BUILD_DIR));
    return folders;
}

} // namespace

ModuleEntry loadModuleEntry(const QString &fileName, const char *interfaceSymbol, int version, const char *entrySymbol,
                            const QString &what, QString *error)
{
    QStringList tried;
    for (const QString &folder : moduleFolders()) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo(path).isFile()) {
            tried.append(path);
            continue;
        }
        QLibrary library(path);
        // A file that exists but fails to load ends the search; later folders are not tried.
        if (!library.load()) {
            if (error) *error = QStringLiteral("%1 %2 did not load: %3").arg(what, path, library.errorString());
            return nullptr;
        }
        using InterfaceFunction = int (*)();
        const auto interface = reinterpret_cast<InterfaceFunction>(library.resolve(interfaceSymbol));
        const auto entry = reinterpret_cast<ModuleEntry>(library.resolve(entrySymbol));
        if (!interface || !entry || interface() != version) {
            if (error) *error = QStringLiteral("%1 %2 is of another version").arg(what, path);
            return nullptr;
        }
        return entry;
    }
    if (error) *error = QStringLiteral("%1 is not installed (looked for %2)").arg(what, tried.join(u", "));
    return nullptr;
}

} // namespace kit
