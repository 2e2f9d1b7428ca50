#include "kit/store/Sqlite.h"

#include <dlfcn.h>

namespace kit::sqlite {

namespace {

struct Loaded {
    Functions functions;
    bool ok = false;
    QString why;
};

Loaded load()
{
    Loaded loaded;
    // SQLite 3's library has kept this name since its first release. Kept for the process, as a
    // linked library would be.
    const char *file = "libsqlite3.so.0";
    void *library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        loaded.why = QStringLiteral("cannot load %1: %2").arg(QString::fromLatin1(file), QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
#define KIT_SQLITE_RESOLVE(name)                                                                                       \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                \
    if (!loaded.functions.name) {                                                                                      \
        loaded.why = QStringLiteral("%1 has no %2").arg(QString::fromLatin1(file), QStringLiteral(#name));             \
        return loaded;                                                                                                 \
    }
    KIT_SQLITE_FUNCTIONS(KIT_SQLITE_RESOLVE)
#undef KIT_SQLITE_RESOLVE
    loaded.ok = true;
    return loaded;
}

} // namespace

const Functions *functions(QString *why)
{
    static const Loaded loaded = load();
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.functions : nullptr;
}

} // namespace kit::sqlite
