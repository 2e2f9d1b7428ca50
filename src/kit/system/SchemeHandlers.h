#pragma once

#include <QString>
#include <QStringList>

// Whether the desktop names an application for the addresses of a scheme ("tel", "settings"):
// an "x-scheme-handler/SCHEME" entry in one of the desktop's association files (mimeapps.list,
// defaults.list, or the cache of the installed applications, mimeinfo.cache) outside a
// [Removed Associations] group.
//
//   if (!kit::SchemeHandlers::isDeclared(QStringLiteral("tel"))) tellTheCallCannotBePlaced();
//
// The desktop's opener hands an address whose scheme has no application to a web browser,
// where it opens nothing, or fails out of the program's sight: only such a declaration says
// that something will take it. Any thread (reads files only).
namespace kit {

class SchemeHandlers {
public:
    SchemeHandlers() = delete;

    // The XDG config folders and the "applications" folders of the XDG data folders.
    static QStringList searchDirs();
    // `dirs`: the folders whose association files count; searchDirs() when empty.
    static bool isDeclared(const QString &scheme, const QStringList &dirs = {});
};

} // namespace kit
