#pragma once

#include "foundation/account/ApplicationHooks.h"

#include <QList>

#include <functional>
#include <memory>

class AppDelegate;

// What foundation asks of the application shell, on the desktop: the registration for remote
// notifications (kit::PushCenter, with the application delegate as receiver), the background
// state (kit::ApplicationLifecycle) and the re-login (the delegate's). There is no icon badge on
// the desktop.
//
//   auto shell = std::make_shared<DesktopShell>(appDelegate);
//   ApplicationHooks::setShared(shell);
//   …                                  // the launch; the window draws its first frame
//   shell->firstFrameShown();
//
// The preparation steps that only start something in the background and show nothing (the
// version check, the event log engine, the reachability watch) keep foundation's defaults but
// start once the window has drawn its first frame, in the order they were asked for: setting up
// the network stack and a thread is the slowest part of a launch, and the merchant should see
// the first page before. Holds the delegate weakly. Main thread only.
class DesktopShell : public ApplicationHooks {
public:
    explicit DesktopShell(std::weak_ptr<AppDelegate> delegate);

    void registerForRemoteNotifications(int types) override;
    bool isApplicationInBackground() override;
    void reLogin() override;

    void startVersionCheck() override;
    void registerLogEngine() override;
    void startReachabilityWatch(const QString &host, bool asAddress, std::function<void(bool)> changed) override;

    // Runs what waited for the first frame; from now on nothing waits.
    void firstFrameShown();
    bool hasShownFirstFrame() const { return shown_; }

private:
    void afterFirstFrame(std::function<void()> work);

    std::weak_ptr<AppDelegate> delegate_;
    bool shown_ = false;
    QList<std::function<void()>> waiting_;
};
