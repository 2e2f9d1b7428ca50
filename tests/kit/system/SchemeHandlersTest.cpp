/*
 * Tests SchemeHandlers, which picks the desktop file a freedesktop desktop would start for a URL
 * scheme. It looks at the choices and the added or removed associations in mimeapps.list files, at
 * mimeinfo.cache and at the MimeType lines of the desktop files themselves, searched through the
 * user's and the system's folders. The first test builds a fake desktop for each table row and
 * checks the handler found, if any. The second sets the XDG variables for its scope and checks the
 * folders and desktop names read from them.
 */
#include "kit/system/SchemeHandlers.h"
#include "support/SchemeHandlerFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kit;

namespace {

// Hides a.desktop from tel in the folder holding this list and in those searched after it, but not
// in those searched before.
const char *const kTelRemovedByUser = "[Removed Associations]\nx-scheme-handler/tel=a.desktop;\n";
// Chooses a.desktop for tel, ahead of any association.
const char *const kTelChoosesA = "[Default Applications]\nx-scheme-handler/tel=a.desktop\n";
const char *const kTelChoosesB = "[Default Applications]\nx-scheme-handler/tel=b.desktop\n";
// The cache that update-desktop-database writes beside a dialler "a.desktop".
const char *const kTelCachesA = "[MIME Cache]\nx-scheme-handler/tel=a.desktop;\n";

// Sets an environment variable for a scope, then puts the earlier value back.
class ScopedXdgVariable {
public:
    // Records whether the variable was set at all, since an unset variable and an empty one
    // differ; in the first case the destructor unsets it instead of writing back an empty value.
    ScopedXdgVariable(const char *name, const QByteArray &value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), was_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedXdgVariable()
    {
        if (had_)
            qputenv(name_, was_);
        else
            qunsetenv(name_);
    }
    // Not copied, so each variable is put back by one object only.
    ScopedXdgVariable(const ScopedXdgVariable &) = delete;
    ScopedXdgVariable &operator=(const ScopedXdgVariable &) = delete;

private:
    // Kept as given, not copied; the test passes string literals.
    const char *name_;
    bool had_;
    QByteArray was_;
};

} // namespace

// The folders of a fake desktop (support/SchemeHandlerFolder.h): "config" is the user's, "xdg"
// the system's config folder; "data/applications" the user's applications, "share/applications"
// the system's.
TEST(SchemeHandlers, FindsTheApplicationTheDesktopWouldStart)
{
    using test::kPlainApp;
    using test::kTelDialer;
    // The order the cases show: [Default Applications] choices, in their order, come before any
    // association; the user's config comes before the system's; within one folder the desktop's
    // own lists, first name first, come before mimeapps.list. A choice, cache entry or addition
    // whose file is missing, Hidden or not an Application, or whose TryExec or Exec program is not
    // found, counts as nothing, and the next one is tried. A user file shadows the system's file
    // of the same name.
    struct Case {
        const char *name;
        // Paths under the fake root, each with the file's text.
        test::SchemeHandlerFolder::Files files;
        // Current desktop names, in lower case as desktopPlaces gives them; only their own lists
        // are read, so a kde list counts for nothing under gnome, and a desktop's own list adds no
        // association.
        QStringList desktops;
        // A desktop file id: a file in a subfolder of an applications folder is named with the
        // subfolder and a hyphen in front, so vendor/dialer.desktop gives vendor-dialer.desktop.
        const char *handler; // "" for none
    } cases[] = {
        {"nothing anywhere", {}, {}, ""},
        // Declarations of the applications themselves.
        {"declared by its own file only (no cache)",
         {{"data/applications/io.example.Dialer.desktop", kTelDialer}},
         {},
         "io.example.Dialer.desktop"},
        {"declared in a vendor's subfolder",
         {{"share/applications/vendor/dialer.desktop", kTelDialer}},
         {},
         "vendor-dialer.desktop"},
        {"the type in other letters",
         {{"data/applications/a.desktop",
           "[Desktop Entry]\nType=Application\nExec=true %u\nMimeType=X-Scheme-Handler/TEL;\n"}},
         {},
         "a.desktop"},
        {"a scheme of a like name only",
         {{"data/applications/a.desktop",
           "[Desktop Entry]\nType=Application\nExec=true %u\nMimeType=x-scheme-handler/telegram;\n"}},
         {},
         ""},
        // Removed associations: in their own folder and below, not above.
        {"removed by the user",
         {{"data/applications/a.desktop", kTelDialer},
          {"data/applications/mimeinfo.cache", kTelCachesA},
          {"config/mimeapps.list", kTelRemovedByUser}},
         {},
         ""},
        {"removed in the user's applications, the system's dialler",
         {{"share/applications/a.desktop", kTelDialer},
          {"share/applications/mimeinfo.cache", kTelCachesA},
          {"data/applications/mimeapps.list", kTelRemovedByUser}},
         {},
         ""},
        {"removed in the system's applications, the user's own dialler",
         {{"data/applications/a.desktop", kTelDialer}, {"share/applications/mimeapps.list", kTelRemovedByUser}},
         {},
         "a.desktop"},
        {"one removed, another declared",
         {{"data/applications/a.desktop", kTelDialer},
          {"data/applications/b.desktop", kTelDialer},
          {"config/mimeapps.list", kTelRemovedByUser}},
         {},
         "b.desktop"},
        {"the system's default removed by the user",
         {{"share/applications/a.desktop", kTelDialer},
          {"share/applications/b.desktop", kTelDialer},
          {"xdg/mimeapps.list", kTelChoosesA},
          {"config/mimeapps.list", kTelRemovedByUser}},
         {},
         "b.desktop"},
        // Entries naming files that are gone or cannot run count as nothing.
        {"chosen, its file gone", {{"config/mimeapps.list", kTelChoosesA}}, {}, ""},
        {"chosen, its file gone, the next choice there",
         {{"share/applications/b.desktop", kPlainApp},
          {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/tel=a.desktop;b.desktop;\n"}},
         {},
         "b.desktop"},
        {"cached, its file gone", {{"data/applications/mimeinfo.cache", kTelCachesA}}, {}, ""},
        {"added, its file gone",
         {{"config/mimeapps.list", "[Added Associations]\nx-scheme-handler/tel=a.desktop;\n"}},
         {},
         ""},
        {"deleted (Hidden)",
         {{"data/applications/a.desktop",
           "[Desktop Entry]\nType=Application\nExec=true %u\nHidden=true\nMimeType=x-scheme-handler/tel;\n"},
          {"data/applications/mimeinfo.cache", kTelCachesA}},
         {},
         ""},
        {"deleted by the user, the system's file of that name",
         {{"data/applications/a.desktop", "[Desktop Entry]\nHidden=true\n"},
          {"share/applications/a.desktop", kTelDialer},
          {"share/applications/mimeinfo.cache", kTelCachesA}},
         {},
         ""},
        {"the user's copy without the type, the system's file of that name",
         {{"data/applications/a.desktop", kPlainApp},
          {"share/applications/a.desktop", kTelDialer},
          {"share/applications/mimeinfo.cache", kTelCachesA}},
         {},
         ""},
        {"its TryExec not installed",
         {{"data/applications/a.desktop",
           "[Desktop Entry]\nType=Application\nTryExec=belvix-no-such-dialler\nExec=true "
           "%u\nMimeType=x-scheme-handler/tel;\n"},
          {"data/applications/mimeinfo.cache", kTelCachesA}},
         {},
         ""},
        {"its program not installed",
         {{"data/applications/a.desktop",
           "[Desktop Entry]\nType=Application\nExec=belvix-no-such-dialler %u\nMimeType=x-scheme-handler/tel;\n"},
          {"data/applications/mimeinfo.cache", kTelCachesA}},
         {},
         ""},
        {"its program quoted, by its path",
         {{"data/applications/a.desktop",
           "[Desktop Entry]\nType=Application\nExec=\"/bin/sh\" -c true %u\nMimeType=x-scheme-handler/tel;\n"}},
         {},
         "a.desktop"},
        {"not an application",
         {{"data/applications/a.desktop",
           "[Desktop Entry]\nType=Link\nURL=https://example.com\nMimeType=x-scheme-handler/tel;\n"},
          {"data/applications/mimeinfo.cache", kTelCachesA}},
         {},
         ""},
        // Which one: the choices, in their order, before every association.
        {"added by the user to an application that does not declare it",
         {{"share/applications/a.desktop", kPlainApp},
          {"config/mimeapps.list", "[Added Associations]\nx-scheme-handler/tel=a.desktop;\n"}},
         {},
         "a.desktop"},
        {"the system's choice before the user's own declared dialler",
         {{"data/applications/a.desktop", kTelDialer},
          {"share/applications/b.desktop", kPlainApp},
          {"share/applications/defaults.list", kTelChoosesB}},
         {},
         "b.desktop"},
        {"the user's choice before the system's",
         {{"share/applications/a.desktop", kTelDialer},
          {"share/applications/b.desktop", kTelDialer},
          {"xdg/mimeapps.list", kTelChoosesA},
          {"config/mimeapps.list", kTelChoosesB}},
         {},
         "b.desktop"},
        {"the desktop's own list before the generic one",
         {{"share/applications/a.desktop", kTelDialer},
          {"share/applications/b.desktop", kTelDialer},
          {"config/mimeapps.list", kTelChoosesA},
          {"config/gnome-mimeapps.list", kTelChoosesB}},
         {"gnome"},
         "b.desktop"},
        {"the desktop's first name before its second",
         {{"share/applications/a.desktop", kTelDialer},
          {"share/applications/b.desktop", kTelDialer},
          {"config/gnome-mimeapps.list", kTelChoosesA},
          {"config/ubuntu-mimeapps.list", kTelChoosesB}},
         {"ubuntu", "gnome"},
         "b.desktop"},
        {"another desktop's list",
         {{"share/applications/a.desktop", kTelDialer},
          {"share/applications/b.desktop", kTelDialer},
          {"config/mimeapps.list", kTelChoosesA},
          {"config/kde-mimeapps.list", kTelChoosesB}},
         {"gnome"},
         "a.desktop"},
        {"the user's generic list before the system's for the desktop",
         {{"share/applications/a.desktop", kTelDialer},
          {"share/applications/b.desktop", kTelDialer},
          {"config/mimeapps.list", kTelChoosesA},
          {"xdg/gnome-mimeapps.list", kTelChoosesB}},
         {"gnome"},
         "a.desktop"},
        {"the desktop's own list adds no association",
         {{"share/applications/a.desktop", kPlainApp},
          {"config/gnome-mimeapps.list", "[Added Associations]\nx-scheme-handler/tel=a.desktop;\n"}},
         {"gnome"},
         ""},
    };
    // Each row gets its own fake desktop and is named in the trace if it fails.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const test::SchemeHandlerFolder folder(c.files, c.desktops);
        ASSERT_TRUE(folder.made);
        // The scheme matches MimeType entries in any letters (X-Scheme-Handler/TEL counts), but
        // only as a whole: telegram is not tel.
        EXPECT_EQ(SchemeHandlers::handlerOf(QStringLiteral("tel"), folder.places()), QString::fromUtf8(c.handler));
        // isDeclared, asked with TEL, holds exactly where handlerOf finds a handler.
        EXPECT_EQ(SchemeHandlers::isDeclared(QStringLiteral("TEL"), folder.places()), *c.handler != '\0');
    }
}

TEST(SchemeHandlers, TakesTheDesktopsPlacesFromTheEnvironment)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path();
    // XDG_CONFIG_HOME comes first, then the XDG_CONFIG_DIRS in their order.
    const ScopedXdgVariable configHome("XDG_CONFIG_HOME", (r + "/config").toUtf8());
    const ScopedXdgVariable configDirs("XDG_CONFIG_DIRS", (r + "/xdg1:" + r + "/xdg2").toUtf8());
    // applicationDirs are XDG_DATA_HOME and then each of XDG_DATA_DIRS, with /applications added,
    // in that order.
    const ScopedXdgVariable dataHome("XDG_DATA_HOME", (r + "/data").toUtf8());
    const ScopedXdgVariable dataDirs("XDG_DATA_DIRS", (r + "/share1:" + r + "/share2").toUtf8());
    // A name that would make a file name outside its folder is left out.
    const ScopedXdgVariable desktop("XDG_CURRENT_DESKTOP", "Ubuntu:GNOME:../../evil:");

    const SchemeHandlers::Places places = SchemeHandlers::desktopPlaces();
    EXPECT_EQ(places.configDirs, QStringList({r + "/config", r + "/xdg1", r + "/xdg2"}));
    EXPECT_EQ(places.applicationDirs,
              QStringList({r + "/data/applications", r + "/share1/applications", r + "/share2/applications"}));
    // Lower-cased and in their order; the empty name and the one holding a path are dropped.
    EXPECT_EQ(places.desktops, QStringList({"ubuntu", "gnome"}));
}
