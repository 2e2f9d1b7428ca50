#pragma once

#include "kit/core/SystemLibrary.h"

#include <QString>

#include <sqlite3.h>

// SQLite, loaded the first time a store is opened. Linked into the program, its loading and
// relocation would cost every start-up before the first frame, for stores that no page opens
// until later.
//
//   const kit::sqlite::Functions *api = kit::sqlite::functions(&why);
//   if (!api) return fail(why);
//   api->sqlite3_open_v2(path, &db, flags, nullptr);
//
// The header gives the types and constants; the functions are only those below, taken from the
// system's SQLite 3. Callable from any thread.
namespace kit::sqlite {

#define KIT_SQLITE_FUNCTIONS(F)                                                                                        \
    F(sqlite3_bind_double)                                                                                             \
    F(sqlite3_bind_int64)                                                                                              \
    F(sqlite3_bind_null)                                                                                               \
    F(sqlite3_bind_text)                                                                                               \
    F(sqlite3_busy_timeout)                                                                                            \
    F(sqlite3_changes)                                                                                                 \
    F(sqlite3_clear_bindings)                                                                                          \
    F(sqlite3_close_v2)                                                                                                \
    F(sqlite3_column_bytes)                                                                                            \
    F(sqlite3_column_double)                                                                                           \
    F(sqlite3_column_int64)                                                                                            \
    F(sqlite3_column_text)                                                                                             \
    F(sqlite3_column_type)                                                                                             \
    F(sqlite3_errmsg)                                                                                                  \
    F(sqlite3_errstr)                                                                                                  \
    F(sqlite3_exec)                                                                                                    \
    F(sqlite3_finalize)                                                                                                \
    F(sqlite3_free)                                                                                                    \
    F(sqlite3_open_v2)                                                                                                 \
    F(sqlite3_prepare_v3)                                                                                              \
    F(sqlite3_reset)                                                                                                   \
    F(sqlite3_step)

struct Functions {
    KIT_SQLITE_FUNCTIONS(KIT_FUNCTION_TABLE_MEMBER)
};

// The functions, loaded at the first call; null when the library or one of them is missing,
// with why in *why (the same answer every time).
const Functions *functions(QString *why = nullptr);

} // namespace kit::sqlite
