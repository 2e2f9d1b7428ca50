#pragma once

#include <QString>
#include <QStringList>

// The application the desktop starts for the addresses of a scheme ("tel", "settings"), found
// as the desktop's opener finds it (the freedesktop rules for associating applications with
// types, the type being "x-scheme-handler/SCHEME"):
//
//   if (!kit::SchemeHandlers::isDeclared(QStringLiteral("tel"))) tellTheCallCannotBePlaced();
//   QString dialler = kit::SchemeHandlers::handlerOf(QStringLiteral("tel")); // "io.example.Dialer.desktop"
//
// - The places, each from the highest precedence down: the config folders ($XDG_CONFIG_HOME,
//   then $XDG_CONFIG_DIRS), then the application folders ($XDG_DATA_HOME/applications, then
//   each of $XDG_DATA_DIRS). In each, the lists of the current desktop ("gnome-mimeapps.list"
//   for each name of $XDG_CURRENT_DESKTOP, lower-cased; only their defaults count) come before
//   "mimeapps.list"; an application folder adds its older "defaults.list", the applications'
//   own declarations (the MimeType key of each .desktop file, its subfolders' included, and
//   the cache of them, "mimeinfo.cache").
// - A [Default Applications] entry names the application, the first of them that can run;
//   the application need not declare the type (the desktop's openers start it all the same).
//   Without one, the first association that can run: an [Added Associations] entry or an
//   application's own declaration, folder after folder.
// - A [Removed Associations] entry takes the application back for that type in its own
//   folder and in every folder of lower precedence (its defaults included).
// - An application "can run" when its .desktop file, the first of that name across the
//   application folders, exists, is an application (Type=Application), is not deleted
//   (Hidden=true), and the programs of its TryExec and Exec keys are there. An entry naming
//   any other file counts as nothing.
//
// Read here rather than asked of the desktop's library (GIO's
// g_app_info_get_default_for_uri_scheme, in libgio beside every Qt built with glib): GIO takes
// the applications' declarations only from the mimeinfo.cache that update-desktop-database
// writes, so a dialler installed into the data home without that cache is unknown to it
// (GLib 2.74: "No default applications for x-scheme-handler/tel"), while the desktop's opener
// (xdg-open through xdg-mime, KDE's service index) starts it. GIO also fixes the folders and
// the desktop's names at its first call and keeps what it read for the process (its file
// monitors refresh it a moment later), where this reads the files afresh at every call, so an
// application installed while the program runs counts at the next call, and a test sets the
// folders per case. A lookup reads a few lists and, only where they name nothing that runs,
// the .desktop files themselves (300 of them, 3.6 MB, in about 8 ms).
//
// The desktop's opener hands an address whose scheme has no application to a web browser,
// where it opens nothing, or fails out of the program's sight: only such an application says
// that something will take it. Any thread (reads files only, and the environment in
// desktopPlaces()).
namespace kit {

class SchemeHandlers {
public:
    // Where the desktop keeps its choices and its applications, each list from the highest
    // precedence down.
    struct Places {
        QStringList configDirs;      // mimeapps.list and the desktop's own lists
        QStringList applicationDirs; // those lists, defaults.list, .desktop files, mimeinfo.cache
        QStringList desktops;        // the current desktop's names, lower-cased ("ubuntu", "gnome")
    };

    SchemeHandlers() = delete;

    // The desktop's places, from the XDG variables of the environment (their defaults where
    // unset). A desktop name of anything but letters, digits, "-" and "_" is left out: it
    // becomes part of a file name.
    static Places desktopPlaces();

    // The desktop file id of the application for the scheme's addresses
    // ("io.example.Dialer.desktop", "vendor-dialer.desktop" for applications/vendor/dialer.desktop);
    // empty when none can take them.
    static QString handlerOf(const QString &scheme, const Places &places = desktopPlaces());
    static bool isDeclared(const QString &scheme, const Places &places = desktopPlaces())
    {
        return !handlerOf(scheme, places).isEmpty();
    }
};

} // namespace kit
