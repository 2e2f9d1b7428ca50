#pragma once

#include <QString>

namespace kit {

// The program's own modules (shared objects it loads when a feature is first used, so that their
// libraries are not loaded and relocated at every start): the web engine, the movie player.
//
//   auto create = reinterpret_cast<CreateFunction>(
//       kit::loadModuleEntry("belvix_thing.so", "belvixThingInterface", 1, "belvixCreateThing", "the thing module", &error));
//
// A module lies beside an installed program's bin/ folder (<prefix>/lib/belvix), or, for a
// program run from the build tree, in the build's module folder; no other folder is searched.
// The module's `interfaceSymbol` (int (*)()) must give `version`. Null when the module is
// missing, does not load or is of another version, with why in *error (`what` names it there).
// A module once loaded stays for the process. Main thread only.
using ModuleEntry = void (*)();
ModuleEntry loadModuleEntry(const QString &fileName, const char *interfaceSymbol, int version, const char *entrySymbol,
                            const QString &what, QString *error);

} // namespace kit
