#include "app/FirstFrameHooks.h"

#include "foundation/account/ZQBiddingUpdateAppDataSource.h"
#include "kit/core/Registry.h"

void FirstFrameHooks::afterFirstFrame(std::function<void()> work)
{
    if (shown_) work();
    else waiting_.append(std::move(work));
}

void FirstFrameHooks::firstFrameShown()
{
    shown_ = true;
    const auto waiting = std::exchange(waiting_, {});
    for (const auto &work : waiting) work();
}

std::shared_ptr<OVDataSource> FirstFrameHooks::startVersionCheck()
{
    auto check = kit::make<ZQBiddingUpdateAppDataSource>();
    afterFirstFrame([check] { check->checkUpdate(); });
    return check;
}

// The waiting work belongs to these hooks and runs from their own call, so it may hold them by
// pointer.
void FirstFrameHooks::registerLogEngine()
{
    afterFirstFrame([this] { ApplicationHooks::registerLogEngine(); });
}

void FirstFrameHooks::startReachabilityWatch(const QString &host, bool asAddress, std::function<void(bool)> changed)
{
    afterFirstFrame([this, host, asAddress, changed = std::move(changed)]() mutable {
        ApplicationHooks::startReachabilityWatch(host, asAddress, std::move(changed));
    });
}
