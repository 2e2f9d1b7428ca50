#include "kit/store/Sqlite.h"

#include "kit/core/SystemLibrary.h"

namespace kit::sqlite {

const Functions *functions(QString *why)
{
    // SQLite 3's library has kept this name since its first release.
    static const FunctionTable<Functions> table("libsqlite3.so.0", [](SystemLibrary &library, Functions &f) {
        KIT_SQLITE_FUNCTIONS(KIT_FUNCTION_TABLE_RESOLVE)
    });
    return table.get(why);
}

} // namespace kit::sqlite
