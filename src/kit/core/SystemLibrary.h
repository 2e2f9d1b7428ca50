#pragma once

#include <QByteArray>
#include <QString>

// Declares a member of a function table for the function `name` (a list macro's entry):
//   struct Functions { KIT_SQLITE_FUNCTIONS(KIT_FUNCTION_TABLE_MEMBER) };
#define KIT_FUNCTION_TABLE_MEMBER(name) decltype(&::name) name = nullptr;
// Resolves that member in a FunctionTable's resolver, whose arguments are named `library` and `f`:
//   [](SystemLibrary &library, Functions &f) { KIT_SQLITE_FUNCTIONS(KIT_FUNCTION_TABLE_RESOLVE) }
#define KIT_FUNCTION_TABLE_RESOLVE(name) library.resolve(f.name, #name);

namespace kit {

// A system library loaded when it is first needed rather than linked, and the functions taken
// from it (kit/security/OpenSsl.h, kit/store/Sqlite.h).
//
//   static const FunctionTable<Functions> table("libsqlite3.so.0", [](SystemLibrary &library, Functions &f) {
//       KIT_SQLITE_FUNCTIONS(KIT_FUNCTION_TABLE_RESOLVE)
//   });
//   const Functions *functions = table.get(&why); // null when the library or a function is missing
//
// The library is found by its file name alone, as the dynamic loader finds a linked one (no
// folder from outside), and stays for the process, as a linked one would.
class SystemLibrary {
public:
    explicit SystemLibrary(const QByteArray &file);

    // Sets `function` to the library's `name`, or to null once anything failed.
    template <typename Function>
    void resolve(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(symbol(name));
    }
    bool ok() const { return why_.isEmpty(); }
    // What failed first: the library did not load, or it lacks a function.
    const QString &why() const { return why_; }

private:
    void *symbol(const char *name);

    QByteArray file_;
    void *handle_ = nullptr;
    QString why_;
};

// A table of functions resolved from one library, all or none.
template <typename Functions>
class FunctionTable {
public:
    template <typename ResolveAll>
    FunctionTable(const QByteArray &file, ResolveAll resolveAll)
    {
        SystemLibrary library(file);
        resolveAll(library, functions_);
        ok_ = library.ok();
        why_ = library.why();
    }
    // The functions, or null with why in *why.
    const Functions *get(QString *why) const
    {
        if (!ok_ && why) *why = why_;
        return ok_ ? &functions_ : nullptr;
    }

private:
    Functions functions_;
    bool ok_ = false;
    QString why_;
};

} // namespace kit
