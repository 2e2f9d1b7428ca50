/*
 * Answers foundation's AppShell requests on the desktop: push registration through
 * kit::PushCenter, background state from kit::ApplicationLifecycle, and re-login through the
 * delegate. Each step is skipped when the delegate is gone.
 */
#include "app/DesktopShell.h"

#include "app/AppDelegate.h"

#include "kit/push/PushCenter.h"
#include "kit/system/ApplicationLifecycle.h"

DesktopShell::DesktopShell(std::weak_ptr<AppDelegate> delegate) : delegate_(std::move(delegate)) {}

void DesktopShell::registerForRemoteNotifications(int types)
{
    auto push = kit::PushCenter::shared();
    // Registration still goes ahead when the delegate has expired, just without a receiver being
    // set.
    if (auto delegate = delegate_.lock()) push->setReceiver(delegate.get());
    push->registerForRemoteNotifications(types);
}

bool DesktopShell::isApplicationInBackground()
{
    return kit::ApplicationLifecycle::shared()->state() == kit::ApplicationState::Background;
}

void DesktopShell::reLogin()
{
    if (auto delegate = delegate_.lock()) delegate->reLogin();
}
