#pragma once

#include "foundation/account/AppShell.h"
#include "foundation/account/ApplicationHooks.h"

#include <QString>

#include <functional>
#include <memory>

namespace testhooks {

// Hooks that start nothing (no version check, no log thread, no reachability watch, no sign-in
// page) and a shell that counts re-logins: for tests and fuzz programs that run the app's code
// without its services.
class QuietHooks : public ApplicationHooks, public AppShell {
public:
    std::shared_ptr<OVDataSource> startVersionCheck() override { return nullptr; }
    void registerLogEngine() override {}
    void startIssueReporter() override {}
    void startCrashReporter() override {}
    void startUsageStatistics(const QString &, bool) override {}
    void savePushTokenToServer(const std::shared_ptr<ZQBiddingGlobalSetting> &) override {}
    QString businessHost() override { return {}; }
    void startReachabilityWatch(const QString &, bool, std::function<void(bool)>) override {}
    void reLogin() override { ++reLogins; }
    int reLogins = 0;
};

} // namespace testhooks
