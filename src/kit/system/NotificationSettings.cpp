#include "kit/system/NotificationSettings.h"

#include "kit/system/SchemeHandlers.h"
#include "kit/system/UrlOpener.h"

namespace kit {

namespace {

const QString kScheme = QStringLiteral("settings");

} // namespace

DesktopNotificationSettings::DesktopNotificationSettings(QStringList searchDirs)
    : searchDirs_(searchDirs.isEmpty() ? SchemeHandlers::searchDirs() : std::move(searchDirs))
{
}

QUrl DesktopNotificationSettings::settingsUrl() { return QUrl(kScheme + QStringLiteral("://notifications")); }

bool DesktopNotificationSettings::hasSettingsHandler() const { return SchemeHandlers::isDeclared(kScheme, searchDirs_); }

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
