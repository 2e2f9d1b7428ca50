#include "app/DesktopShell.h"

#include "app/AppDelegate.h"

#include "kit/push/PushCenter.h"
#include "kit/system/ApplicationLifecycle.h"

DesktopShell::DesktopShell(std::weak_ptr<AppDelegate> delegate) : delegate_(std::move(delegate)) {}

void DesktopShell::registerForRemoteNotifications(int types)
{
    auto push = kit::PushCenter::shared();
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

void DesktopShell::afterFirstFrame(std::function<void()> work)
{
    if (shown_) work();
    else waiting_.append(std::move(work));
}

void DesktopShell::firstFrameShown()
{
    shown_ = true;
    const auto waiting = std::exchange(waiting_, {});
    for (const auto &work : waiting) work();
}

// The waiting work belongs to the shell and runs from its own call, so it may hold the shell by
// pointer.
void DesktopShell::startVersionCheck()
{
    afterFirstFrame([this] { ApplicationHooks::startVersionCheck(); });
}

void DesktopShell::registerLogEngine()
{
    afterFirstFrame([this] { ApplicationHooks::registerLogEngine(); });
}

void DesktopShell::startReachabilityWatch(const QString &host, bool asAddress, std::function<void(bool)> changed)
{
    afterFirstFrame([this, host, asAddress, changed = std::move(changed)]() mutable {
        ApplicationHooks::startReachabilityWatch(host, asAddress, std::move(changed));
    });
}
