#pragma once

#include "kit/system/SchemeHandlers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace kit::test {

// A desktop's folders where scheme handlers are found (kit::SchemeHandlers), in a temporary
// folder, holding the given files (paths relative to it):
//   "config/"              the user's config folder ($XDG_CONFIG_HOME)
//   "xdg/"                 the system's config folder ($XDG_CONFIG_DIRS)
//   "data/applications/"   the user's applications ($XDG_DATA_HOME)
//   "share/applications/"  the system's applications ($XDG_DATA_DIRS)
//
//   kit::test::SchemeHandlerFolder folder({{"data/applications/d.desktop", kit::test::kTelDialer}});
//   ASSERT_TRUE(folder.made);
//   DesktopUrlOpener opener(folder.places());
struct SchemeHandlerFolder {
    using Files = std::vector<std::pair<const char *, const char *>>;

    explicit SchemeHandlerFolder(const Files &files = {}, QStringList desktops = {}) : desktops(std::move(desktops))
    {
        made = dir.isValid();
        for (const char *folder : {"config", "xdg", "data/applications", "share/applications"})
            made = made && QDir(dir.path()).mkpath(QString::fromUtf8(folder));
        for (const auto &[file, content] : files) {
            const QString path = dir.filePath(QString::fromUtf8(file));
            QFile f(path);
            made = made && QDir().mkpath(QFileInfo(path).path()) && f.open(QIODevice::WriteOnly) &&
                   f.write(content) == qint64(qstrlen(content));
        }
    }
    SchemeHandlers::Places places() const
    {
        return {{dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("xdg"))},
                {dir.filePath(QStringLiteral("data/applications")), dir.filePath(QStringLiteral("share/applications"))},
                desktops};
    }

    QTemporaryDir dir;
    QStringList desktops;
    bool made = false;
};

// Desktop entries of applications that can run ("true" is on every PATH), declaring the types
// their names say.
inline constexpr const char *kTelDialer = "[Desktop Entry]\nType=Application\nName=Dialer\nExec=true %u\n"
                                          "MimeType=x-scheme-handler/tel;\n";
inline constexpr const char *kSettingsApp = "[Desktop Entry]\nType=Application\nName=Settings\nExec=true %u\n"
                                            "MimeType=x-scheme-handler/settings;\n";
// One that declares nothing.
inline constexpr const char *kPlainApp = "[Desktop Entry]\nType=Application\nName=Plain\nExec=true %u\n";

} // namespace kit::test
