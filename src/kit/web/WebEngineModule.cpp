#include "kit/web/WebEngineModule.h"

#include "kit/core/Modules.h"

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

} // namespace

CreateFunction loadModule(QString *error)
{
    WebEngineModuleState &state = webEngineModuleState();
    const bool testing = !state.fileNameForTesting.isEmpty();
    if (state.create && !testing) return state.create;
    const QString fileName = testing ? state.fileNameForTesting : QString::fromLatin1(kWebEngineModuleFile);

    const auto create = reinterpret_cast<CreateFunction>(
        loadModuleEntry(fileName, kInterfaceSymbol, kInterfaceVersion, kCreateSymbol, QStringLiteral("the web engine module"), error));
    if (create && !testing) state.create = create;
    return create;
}

void setModuleFileNameForTesting(const QString &fileName)
{
    webEngineModuleState().fileNameForTesting = fileName;
}

} // namespace kit::webengine
