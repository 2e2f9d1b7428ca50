#include "kit/security/OpenSsl.h"

#include "kit/core/SystemLibrary.h"

#include <openssl/opensslv.h>

namespace kit::openssl {

const Functions *functions(QString *why)
{
    // The library of the headers the program was built with (libcrypto.so.3 for OpenSSL 3).
    static const FunctionTable<Functions> table(QByteArrayLiteral("libcrypto.so.") + QByteArray::number(OPENSSL_VERSION_MAJOR),
                                                [](SystemLibrary &library, Functions &f) {
                                                    KIT_OPENSSL_FUNCTIONS(KIT_FUNCTION_TABLE_RESOLVE)
                                                });
    return table.get(why);
}

void releaseThreadState()
{
    if (const Functions *ssl = functions()) ssl->OPENSSL_thread_stop();
}

} // namespace kit::openssl
