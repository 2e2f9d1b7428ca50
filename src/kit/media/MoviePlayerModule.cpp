/*
 * Resolves the movie player module's create entry through loadModuleEntry, which checks the
 * module's interface version, and keeps it in a function-local static so later calls skip the
 * load.
 */
#include "kit/media/MoviePlayerModule.h"

#include "kit/core/Modules.h"

namespace kit::movieplayer {

CreateFunction loadModule(QString *error)
{
    static CreateFunction create = nullptr; // once loaded, kept for the process
    // A failed load leaves create null, so the next call tries again and fills *error anew.
    if (!create) {
        create = reinterpret_cast<CreateFunction>(loadModuleEntry(QStringLiteral("belvix_movieplayer.so"), kInterfaceSymbol,
                                                                  kInterfaceVersion, kCreateSymbol,
                                                                  QStringLiteral("the movie player module"), error));
    }
    return create;
}

} // namespace kit::movieplayer
