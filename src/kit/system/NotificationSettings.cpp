/*
 * Answers for the desktop: every kind is allowed, and the settings address opens through the
 * shared URL opener only when SchemeHandlers::isDeclared holds for its scheme in the places given
 * at construction.
 */
#include "kit/system/NotificationSettings.h"

#include "kit/system/UrlOpener.h"

namespace kit {

namespace {

const QString kScheme = QStringLiteral("settings");

} // namespace

DesktopNotificationSettings::DesktopNotificationSettings(SchemeHandlers::Places places)
    : places_(std::move(places))
{
}

QUrl DesktopNotificationSettings::settingsUrl() { return QUrl(kScheme + QStringLiteral("://notifications")); }

bool DesktopNotificationSettings::hasSettingsHandler() const { return SchemeHandlers::isDeclared(kScheme, places_); }

bool DesktopNotificationSettings::openSettings()
{
    // Short-circuit: with no declared handler the opener is never called and false comes back.
    return hasSettingsHandler() && UrlOpener::shared()->openUrl(settingsUrl());
}

template <>
std::shared_ptr<NotificationSettings> Service<NotificationSettings>::makeDefault()
{
    return std::make_shared<DesktopNotificationSettings>();
}

} // namespace kit
