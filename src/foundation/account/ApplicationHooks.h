#pragma once

#include "kit/core/Service.h"

#include <QString>

#include <functional>
#include <memory>

class OVDataSource;
class ZQBiddingGlobalSetting;

// The steps of preparing the application that foundation takes itself but that an app (or a
// test, which records them) may replace as a whole: the version check, the log engine, the
// outside reporters (kit::Reporters), the push-token upload, the business host and its
// reachability watch. What only the application shell can do is AppShell's.
//
//   class QuietHooks : public ApplicationHooks { void registerLogEngine() override {} };
//   ApplicationHooks::replace(std::make_shared<QuietHooks>());
//
// Called on the main thread.
class ApplicationHooks : public kit::Service<ApplicationHooks> {
public:
    virtual ~ApplicationHooks() = default;

    // Starts a new version check (ZQBiddingUpdateAppDataSource) and returns it; the setting
    // manager keeps it as its appVersionDataSource.
    virtual std::shared_ptr<OVDataSource> startVersionCheck();
    // Starts the event log engine (ZQLogEngine::sharedInstance()); called once per process.
    virtual void registerLogEngine();
    // The in-app issue reporter (test environment: its key from ClientSettings, invocation
    // 2, crash tracking on) or the crash reporter (production).
    virtual void startIssueReporter();
    virtual void startCrashReporter();
    // The usage-statistics reporter with the app's short version: the test id in the test
    // environment, else the production id unless the signed-in user (SessionBoard) is
    // excluded (ClientSettings), in which case it does not start.
    virtual void startUsageStatistics(const QString &shortVersion, bool testEnv);
    // Uploads the stored push token of `globalSetting` for the signed-in user
    // (ZQSavePushTokenDataSource).
    virtual void savePushTokenToServer(const std::shared_ptr<ZQBiddingGlobalSetting> &globalSetting);
    // The business server's base address with its scheme ("https://host:port"); empty when
    // none is known, which leaves reachability unwatched. By default ZQBiddingURLProxy::host().
    virtual QString businessHost();
    // Watches whether `host` (an IPv4 address text when asAddress) can be reached and calls
    // `changed` on the main thread at every change, for the life of the process
    // (kit::Reachability).
    virtual void startReachabilityWatch(const QString &host, bool asAddress, std::function<void(bool reachable)> changed);
};

template <>
std::shared_ptr<ApplicationHooks> kit::Service<ApplicationHooks>::makeDefault();
