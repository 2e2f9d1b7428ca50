#include "kit/web/WebEngineModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

// Where the module lies: beside an installed program's bin/ folder (a path relative to it), and
// in the build tree for the programs built there.
#ifndef KIT_WEBENGINE_DIR_FROM_BIN
#define KIT_WEBENGINE_DIR_FROM_BIN "../lib/belvix"
#endif
#ifndef KIT_WEBENGINE_BUILD_DIR
#define KIT_WEBENGINE_BUILD_DIR ""
#endif
#ifndef KIT_WEBENGINE_BUILD_ROOT
#define KIT_WEBENGINE_BUILD_ROOT ""
#endif

namespace kit::webengine {

namespace {

constexpr const char *kWebEngineModuleFile = "belvix_webengine.so";

struct WebEngineModuleState {
    CreateFunction create = nullptr; // once loaded, kept for the process (the engine never unloads)
    QString fileNameForTesting;
};

WebEngineModuleState &webEngineModuleState()
{
    static WebEngineModuleState state;
    return state;
}

bool webEngineIsInside(const QString &path, const QString &folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    return !canonicalFolder.isEmpty() && !canonicalPath.isEmpty()
           && (canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + u'/'));
}

QStringList webEngineModuleFolders()
{
    if (!QCoreApplication::instance()) return {};
    const QString appDir = QCoreApplication::applicationDirPath();
    QStringList folders{QDir::cleanPath(appDir + u'/' + QString::fromUtf8(KIT_WEBENGINE_DIR_FROM_BIN))};
    const QString buildRoot = QString::fromUtf8(KIT_WEBENGINE_BUILD_ROOT);
    if (!buildRoot.isEmpty() && webEngineIsInside(appDir, buildRoot))
        folders.append(QString::fromUtf8(KIT_WEBENGINE_BUILD_DIR));
    return folders;
}

} // namespace

CreateFunction loadModule(QString *error)
{
    WebEngineModuleState &state = webEngineModuleState();
    const bool testing = !state.fileNameForTesting.isEmpty();
    if (state.create && !testing) return state.create;
    const QString fileName = testing ? state.fileNameForTesting : QString::fromLatin1(kWebEngineModuleFile);

    QStringList tried;
    for (const QString &folder : webEngineModuleFolders()) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo(path).isFile()) {
            tried.append(path);
            continue;
        }
        QLibrary library(path);
        if (!library.load()) {
            if (error) *error = QStringLiteral("the web engine module %1 did not load: %2").arg(path, library.errorString());
            return nullptr;
        }
        const auto version = reinterpret_cast<InterfaceFunction>(library.resolve(kInterfaceSymbol));
        const auto create = reinterpret_cast<CreateFunction>(library.resolve(kCreateSymbol));
        if (!version || !create || version() != kInterfaceVersion) {
            if (error) *error = QStringLiteral("the web engine module %1 is of another version").arg(path);
            return nullptr;
        }
        if (!testing) state.create = create;
        return create;
    }
    if (error) *error = QStringLiteral("the web engine module is not installed (looked for %1)").arg(tried.join(u", "));
    return nullptr;
}

void setModuleFileNameForTesting(const QString &fileName)
{
    webEngineModuleState().fileNameForTesting = fileName;
}

} // namespace kit::webengine
