#pragma once

#include "kit/core/Service.h"
#include "kit/system/SchemeHandlers.h"

#include <QUrl>

#include <memory>

namespace kit {

// What the desktop lets the app do to draw the merchant's attention, and the way to the
// desktop's own notification settings.
//
//   const auto settings = kit::NotificationSettings::shared();
//   bool all = settings->allowedKinds() == kit::NotificationSettings::AllKinds;
//   if (!settings->openSettings()) explainWhereTheyAre();
//
// The desktop's answers come from DesktopNotificationSettings; tests install their own with
// kit::test::ScopedService. Main thread.
class NotificationSettings : public Service<NotificationSettings> {
public:
    enum Kind { Badge = 1, Sound = 2, Alert = 4 };
    static constexpr int AllKinds = Badge | Sound | Alert;

    virtual ~NotificationSettings() = default;

    // The kinds the app may use, a mask of Kind.
    virtual int allowedKinds() const = 0;
    // Opens the desktop's notification settings; false when the desktop offers no way to.
    virtual bool openSettings() = 0;
};

// The desktop. The app's pop-up window, unread badges and spoken announcements are its own,
// shown in its own window, so the desktop withholds none of them. The settings open through
// kit::UrlOpener at the cross-desktop address "settings://notifications", and only when an
// installed application declares itself the handler of that scheme (kit::SchemeHandlers):
// handing the address to a desktop without one would fail out of the app's sight.
class DesktopNotificationSettings final : public NotificationSettings {
public:
    // `places`: where the desktop's applications and choices are read.
    explicit DesktopNotificationSettings(SchemeHandlers::Places places = SchemeHandlers::desktopPlaces());

    int allowedKinds() const override { return AllKinds; }
    bool openSettings() override;

    static QUrl settingsUrl();

private:
    bool hasSettingsHandler() const;

    const SchemeHandlers::Places places_;
};

template <>
std::shared_ptr<NotificationSettings> Service<NotificationSettings>::makeDefault();

} // namespace kit
