#include "kit/security/OpenSsl.h"

#include <QByteArray>

#include <openssl/opensslv.h>

#include <dlfcn.h>

namespace kit::openssl {

namespace {

struct Loaded {
    Functions functions;
    bool ok = false;
    QString why;
};

Loaded load()
{
    Loaded loaded;
    // The library of the headers the program was built with (libcrypto.so.3 for OpenSSL 3).
    const QByteArray file = QByteArrayLiteral("libcrypto.so.") + QByteArray::number(OPENSSL_VERSION_MAJOR);
    // Kept for the process, as a linked library would be.
    void *library = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        loaded.why =
            QStringLiteral("cannot load %1: %2").arg(QString::fromLatin1(file), QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
#define KIT_OPENSSL_RESOLVE(name)                                                                                      \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                \
    if (!loaded.functions.name) {                                                                                      \
        loaded.why = QStringLiteral("%1 has no %2").arg(QString::fromLatin1(file), QStringLiteral(#name));             \
        return loaded;                                                                                                 \
    }
    KIT_OPENSSL_FUNCTIONS(KIT_OPENSSL_RESOLVE)
#undef KIT_OPENSSL_RESOLVE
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

} // namespace kit::openssl
