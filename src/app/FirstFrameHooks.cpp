#include "app/FirstFrameHooks.h"

#include "foundation/account/ZQBiddingUpdateAppDataSource.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Registry.h"

void FirstFrameHooks::afterFirstFrame(std::function<void()> work)
{
    // Behind what still waits, so that the order holds.
    if (shown_ && waiting_.isEmpty()) work();
    else waiting_.append(std::move(work));
}

void FirstFrameHooks::firstFrameShown()
{
    if (shown_) return;
    shown_ = true;
    runNextWaiting();
}

void FirstFrameHooks::runNextWaiting()
{
    if (waiting_.isEmpty()) return;
    const auto work = waiting_.takeFirst();
    work();
    if (!waiting_.isEmpty()) kit::dispatchTo(&turns_, [this] { runNextWaiting(); });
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
