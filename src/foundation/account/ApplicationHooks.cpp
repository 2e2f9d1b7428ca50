/*
 * Default implementations of the preparation steps; each one forwards to a foundation component or
 * to kit::Reporters, using values from ClientSettings and SessionBoard. Reachability watches are
 * kept in a process-wide list so that their watchers and notification observations outlive the
 * call that starts them.
 */
#include "foundation/account/ApplicationHooks.h"

#include "foundation/account/ClientSettings.h"
#include "foundation/account/ZQBiddingUpdateAppDataSource.h"
#include "foundation/account/ZQSavePushTokenDataSource.h"
#include "foundation/log/ZQLogEngine.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/session/SessionBoard.h"
#include "kit/core/Guard.h"
#include "kit/core/NotificationCenter.h"
#include "kit/core/Registry.h"
#include "kit/net/Reachability.h"
#include "kit/system/Reporters.h"

#include <vector>

namespace {
// Invocation of the issue reporter: shaking the device.
constexpr int kIssueReporterInvocation = 2;

// Reachability watches live as long as the process.
struct HostWatch {
    // The owning pointer to the watcher; the list entry is what keeps it alive after
    // startReachabilityWatch returns.
    std::shared_ptr<kit::Reachability> watch;
    kit::Observation observation;
};
std::vector<HostWatch> &hostWatches()
{
    // A function-local static, so the list is built on first use; entries are only ever appended
    // and are never removed.
    static std::vector<HostWatch> watches;
    return watches;
}
} // namespace

template <>
std::shared_ptr<ApplicationHooks> kit::Service<ApplicationHooks>::makeDefault()
{
    return std::make_shared<ApplicationHooks>();
}

QString ApplicationHooks::businessHost() { return ZQBiddingURLProxy::host(); }

std::shared_ptr<OVDataSource> ApplicationHooks::startVersionCheck()
{
    // The check is started here and returned so that the caller can hold it while its request
    // runs.
    auto check = kit::make<ZQBiddingUpdateAppDataSource>();
    check->checkUpdate();
    return check;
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
    // Test builds always start with the test id; the excluded-user list applies only in
    // production.
    if (testEnv) {
        kit::Reporters::shared()->startUsageStatistics(settings->statisticsTestAppId, shortVersion);
        return;
    }
    const Session session = SessionBoard::current();
    // A signed-out session is never excluded, so a start before login always counts; a signed-in
    // user listed in statisticsExcludedUserIds stops here.
    if (session.isSignedIn() && settings->statisticsExcludedUserIds.contains(session.userId)) return;
    kit::Reporters::shared()->startUsageStatistics(settings->statisticsAppId, shortVersion);
}

void ApplicationHooks::savePushTokenToServer(const std::shared_ptr<ZQBiddingGlobalSetting> &globalSetting)
{
    kit::make<ZQSavePushTokenDataSource>(globalSetting)->savePushToken();
}

void ApplicationHooks::startReachabilityWatch(const QString &host, bool asAddress, std::function<void(bool)> changed)
{
    HostWatch entry;
    entry.watch = asAddress ? kit::Reachability::forAddress(host) : kit::Reachability::forHost(host);
    // When no watcher is made, nothing is watched and changed is never called.
    if (!entry.watch) return;
    // The observation is filtered on this sender, so only this watcher's changes reach changed.
    const kit::Reachability *sender = entry.watch.get();
    entry.observation = kit::NotificationCenter::defaultCenter().observe(
        kit::Reachability::changedNotification(),
        kit::guard(std::weak_ptr<kit::Reachability>(entry.watch),
                   [watch = entry.watch.get(), changed = std::move(changed)](const kit::Notification &) {
                       // The lambda holds only a raw pointer, which leaves the entry's shared_ptr
                       // as the single owner; the weak_ptr passed to kit::guard tracks that owner.
                       changed(watch->isReachable());
                   }),
        sender);
    // The watcher is started before it is stored; the entry is then moved into the list, so the
    // watcher and its observation stay alive after return.
    entry.watch->start();
    hostWatches().push_back(std::move(entry));
}
