#pragma once

#include <QString>

#include <functional>
#include <memory>

// The steps of preparing the application that belong to parts built above or beside the
// account state, and the application delegate's re-login. The defaults take the steps that
// foundation can take itself: the response cache's folder, the version check, the log engine,
// the outside reporters (kit::Reporters), the push-token upload, the business host and its
// reachability watch. The app shell fills the rest (badge, remote notifications, background
// state, re-login) in a subclass that it installs with setShared() before it prepares the
// application; tests install recording hooks.
//
//   class AppHooks : public ApplicationHooks { void reLogin() override { … } };
//   ApplicationHooks::setShared(std::make_shared<AppHooks>());
//
// Called on the main thread.
class ApplicationHooks {
public:
    virtual ~ApplicationHooks() = default;

    // The folder where the response cache keeps answers: the user's or the global one. By
    // default it switches the shared OVRequestCache.
    virtual void setResponseCachePath(const QString &path);
    // The application icon's badge number (set to 0 at every preparation).
    virtual void setApplicationIconBadgeNumber(qint64 number) { Q_UNUSED(number); }
    // Registration for remote notifications with a type mask (badge 1, sound 2, alert 4).
    virtual void registerForRemoteNotifications(int types) { Q_UNUSED(types); }
    // Starts a new version check, which replaces any earlier one as the setting manager's
    // appVersionDataSource.
    virtual void startVersionCheck();
    // Starts the event log engine (ZQLogEngine::sharedInstance()); called once per process.
    virtual void registerLogEngine();
    // The in-app issue reporter (test environment: its key from ClientSettings, invocation
    // 2, crash tracking on) or the crash reporter (production).
    virtual void startIssueReporter();
    virtual void startCrashReporter();
    // The usage-statistics reporter with the app's short version: the test id in the test
    // environment, else the production id unless the signed-in user is excluded
    // (ClientSettings), in which case it does not start.
    virtual void startUsageStatistics(const QString &shortVersion, bool testEnv);
    // Uploads the stored push token for the signed-in user (ZQSavePushTokenDataSource).
    virtual void savePushTokenToServer();
    // The business server's base address with its scheme ("https://host:port"); empty when
    // none is known, which leaves reachability unwatched. By default ZQBiddingURLProxy::host().
    virtual QString businessHost();
    // Watches whether `host` (an IPv4 address text when asAddress) can be reached and calls
    // `changed` on the main thread at every change, for the life of the process
    // (kit::Reachability).
    virtual void startReachabilityWatch(const QString &host, bool asAddress, std::function<void(bool reachable)> changed);
    // Whether the application currently runs in the background.
    virtual bool isApplicationInBackground() { return false; }
    // Signs the current account out locally and shows the login page (the application
    // delegate's re-login). Called by the standard error reaction and the pages that end a
    // session.
    virtual void reLogin() {}

    // The process's hooks; the defaults until setShared() installs others (nullptr restores them).
    static std::shared_ptr<ApplicationHooks> shared();
    static void setShared(std::shared_ptr<ApplicationHooks> hooks);
};
