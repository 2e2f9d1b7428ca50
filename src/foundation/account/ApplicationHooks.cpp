#include "foundation/account/ApplicationHooks.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUpdateAppDataSource.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/account/ClientSettings.h"
#include "foundation/account/ZQSavePushTokenDataSource.h"
#include "foundation/log/ZQLogEngine.h"
#include "foundation/network/OVRequestCache.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "kit/core/NotificationCenter.h"
#include "kit/core/Registry.h"
#include "kit/net/Reachability.h"
#include "kit/system/Reporters.h"

#include <QMutex>

#include <vector>

namespace {
QMutex g_mutex;
std::shared_ptr<ApplicationHooks> g_hooks;

// Invocation of the issue reporter: shaking the device.
constexpr int kIssueReporterInvocation = 2;

// Reachability watches live as long as the process.
struct HostWatch {
    std::shared_ptr<kit::Reachability> watch;
    kit::Observation observation;
};
std::vector<HostWatch> &hostWatches()
{
    static std::vector<HostWatch> watches;
    return watches;
}
} // namespace

std::shared_ptr<ApplicationHooks> ApplicationHooks::shared()
{
    QMutexLocker lock(&g_mutex);
    if (!g_hooks) g_hooks = std::make_shared<ApplicationHooks>();
    return g_hooks;
}

void ApplicationHooks::setShared(std::shared_ptr<ApplicationHooks> hooks)
{
    QMutexLocker lock(&g_mutex);
    g_hooks = std::move(hooks);
}

void ApplicationHooks::setResponseCachePath(const QString &path) { OVRequestCache::sharedCache()->setStoragePath(path); }

QString ApplicationHooks::businessHost() { return ZQBiddingURLProxy::host(); }

void ApplicationHooks::startVersionCheck()
{
    auto check = kit::make<ZQBiddingUpdateAppDataSource>();
    ZQBiddingSettingManager::sharedManager()->setAppVersionDataSource(check);
    check->checkUpdate();
}

void ApplicationHooks::registerLogEngine() { ZQLogEngine::sharedInstance()->registerEngine(); }

void ApplicationHooks::startIssueReporter()
{
    kit::Reporters::shared()->startIssueReporter(ClientSettings::shared()->issueReporterAppKey, kIssueReporterInvocation, true);
}

void ApplicationHooks::startCrashReporter() { kit::Reporters::shared()->startCrashReporter(); }

void ApplicationHooks::startUsageStatistics(const QString &shortVersion, bool testEnv)
{
    const auto settings = ClientSettings::shared();
    if (testEnv) {
        kit::Reporters::shared()->startUsageStatistics(settings->statisticsTestAppId, shortVersion);
        return;
    }
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    if (user && settings->statisticsExcludedUserIds.contains(user->userId())) return;
    kit::Reporters::shared()->startUsageStatistics(settings->statisticsAppId, shortVersion);
}

void ApplicationHooks::savePushTokenToServer() { kit::make<ZQSavePushTokenDataSource>()->savePushToken(); }

void ApplicationHooks::startReachabilityWatch(const QString &host, bool asAddress, std::function<void(bool)> changed)
{
    HostWatch entry;
    entry.watch = asAddress ? kit::Reachability::forAddress(host) : kit::Reachability::forHost(host);
    if (!entry.watch) return;
    const kit::Reachability *sender = entry.watch.get();
    std::weak_ptr<kit::Reachability> weak = entry.watch;
    entry.observation = kit::NotificationCenter::defaultCenter().observe(
        kit::Reachability::changedNotification(),
        [weak, changed = std::move(changed)](const kit::Notification &) {
            if (auto watch = weak.lock()) changed(watch->isReachable());
        },
        sender);
    entry.watch->start();
    hostWatches().push_back(std::move(entry));
}
