#pragma once

#include <QString>

#include <functional>
#include <memory>

// The steps of preparing the application that belong to parts built above or beside the
// account state: the response cache, push registration, the app-level requests, the event
// log engine, reachability and the outside reporters. The app installs its implementation
// with setShared() before it prepares the application. Two defaults do real work, because
// foundation can take those steps itself: the response cache's folder and the business host;
// every other default does nothing.
//
//   class AppHooks : public ZQApplicationHooks { void registerLogEngine() override { … } };
//   ZQApplicationHooks::setShared(std::make_shared<AppHooks>());
//
// Called on the main thread.
class ZQApplicationHooks {
public:
    virtual ~ZQApplicationHooks() = default;

    // The folder where the response cache keeps answers: the user's or the global one. By
    // default it switches the shared OVRequestCache.
    virtual void setResponseCachePath(const QString &path);
    // The application icon's badge number (set to 0 at every preparation).
    virtual void setApplicationIconBadgeNumber(qint64 number) { Q_UNUSED(number); }
    // Registration for remote notifications with a type mask (badge 1, sound 2, alert 4).
    virtual void registerForRemoteNotifications(int types) { Q_UNUSED(types); }
    // Starts a new version check, which replaces any earlier one.
    virtual void startVersionCheck() {}
    // Starts the event log engine; called once per process.
    virtual void registerLogEngine() {}
    // The in-app issue reporter (test environment) or the crash reporter (production).
    virtual void startIssueReporter() {}
    virtual void startCrashReporter() {}
    // The usage-statistics reporter with the app's short version, for the given environment.
    virtual void startUsageStatistics(const QString &shortVersion, bool testEnv)
    {
        Q_UNUSED(shortVersion);
        Q_UNUSED(testEnv);
    }
    // Uploads the stored push token for the signed-in user (no delegate).
    virtual void savePushTokenToServer() {}
    // The business server's base address with its scheme ("https://host:port"); empty when
    // none is known, which leaves reachability unwatched. By default ZQBiddingURLProxy::host().
    virtual QString businessHost();
    // Watches whether `host` (an IPv4 address text when asAddress) can be reached and calls
    // `changed` on the main thread at every change, for the life of the process.
    virtual void startReachabilityWatch(const QString &host, bool asAddress, std::function<void(bool reachable)> changed)
    {
        Q_UNUSED(host);
        Q_UNUSED(asAddress);
        Q_UNUSED(changed);
    }
    // Whether the application currently runs in the background.
    virtual bool isApplicationInBackground() { return false; }

    // The process's hooks; the defaults until setShared() installs others (nullptr restores them).
    static std::shared_ptr<ZQApplicationHooks> shared();
    static void setShared(std::shared_ptr<ZQApplicationHooks> hooks);
};
