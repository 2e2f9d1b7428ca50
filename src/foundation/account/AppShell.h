#pragma once

#include "kit/core/Service.h"

#include <QtGlobal>

// What foundation asks of the application shell, which alone can do it: the icon badge, the
// registration for remote notifications, the background state and the application delegate's
// re-login. The defaults do nothing (no shell: never in the background, nobody to re-login);
// the shell installs its own at start-up, before it prepares the application.
//
//   class DesktopShell : public AppShell { void reLogin() override { … } };
//   AppShell::replace(std::make_shared<DesktopShell>());
//
// Called on the main thread.
class AppShell : public kit::Service<AppShell> {
public:
    virtual ~AppShell() = default;

    // The application icon's badge number (set to 0 at every preparation).
    virtual void setApplicationIconBadgeNumber(qint64 number) { Q_UNUSED(number); }
    // Registration for remote notifications with a type mask (badge 1, sound 2, alert 4).
    virtual void registerForRemoteNotifications(int types) { Q_UNUSED(types); }
    // Whether the application currently runs in the background.
    virtual bool isApplicationInBackground() { return false; }
    // Signs the current account out locally and shows the login page. Called by the standard
    // error reaction and the pages that end a session.
    virtual void reLogin() {}
};

template <>
std::shared_ptr<AppShell> kit::Service<AppShell>::makeDefault();
