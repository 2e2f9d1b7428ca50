#pragma once

#include "foundation/account/AppShell.h"

#include <memory>

class AppDelegate;

// What foundation asks of the application shell, on the desktop: the registration for remote
// notifications (kit::PushCenter, with the application delegate as receiver), the background
// state (kit::ApplicationLifecycle) and the re-login (the delegate's). There is no icon badge on
// the desktop.
//
//   AppShell::replace(std::make_shared<DesktopShell>(appDelegate));
//
// Holds the delegate weakly. Main thread only.
class DesktopShell : public AppShell {
public:
    explicit DesktopShell(std::weak_ptr<AppDelegate> delegate);

    void registerForRemoteNotifications(int types) override;
    bool isApplicationInBackground() override;
    void reLogin() override;

private:
    std::weak_ptr<AppDelegate> delegate_;
};
