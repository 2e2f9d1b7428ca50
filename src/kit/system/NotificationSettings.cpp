#include "kit/system/NotificationSettings.h"

#include "kit/system/UrlOpener.h"

#include <QFile>
#include <QStandardPaths>

namespace kit {

namespace {

const QString kScheme = QStringLiteral("settings");

QStringList xdgDirs()
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << data + QStringLiteral("/applications");
    return dirs;
}

// Whether a desktop-entry association file names a handler for the scheme
// ("x-scheme-handler/settings=handler.desktop;") in any group but the removed ones.
bool declaresHandler(const QString &file, const QString &scheme)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    const QByteArray key = "x-scheme-handler/" + scheme.toLatin1() + '=';
    bool removed = false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.startsWith('[')) removed = line == "[Removed Associations]";
        else if (!removed && line.startsWith(key) && !line.mid(key.size()).trimmed().isEmpty()) return true;
    }
    return false;
}

} // namespace

DesktopNotificationSettings::DesktopNotificationSettings(QStringList searchDirs)
    : searchDirs_(searchDirs.isEmpty() ? xdgDirs() : std::move(searchDirs))
{
}

QUrl DesktopNotificationSettings::settingsUrl() { return QUrl(kScheme + QStringLiteral("://notifications")); }

bool DesktopNotificationSettings::hasSettingsHandler() const
{
    for (const QString &dir : searchDirs_) {
        for (const char *name : {"mimeapps.list", "mimeinfo.cache"}) {
            if (declaresHandler(dir + u'/' + QLatin1String(name), kScheme)) return true;
        }
    }
    return false;
}

bool DesktopNotificationSettings::openSettings()
{
    return hasSettingsHandler() && UrlOpener::shared()->openUrl(settingsUrl());
}

template <>
std::shared_ptr<NotificationSettings> Service<NotificationSettings>::makeDefault()
{
    return std::make_shared<DesktopNotificationSettings>();
}

} // namespace kit
