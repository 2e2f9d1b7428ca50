#pragma once

#include "foundation/account/AppShell.h"
#include "foundation/account/ApplicationHooks.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/log/ZQLogEngine.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/network/OVRequestCache.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/NotificationCenter.h"
#include "kit/core/Registry.h"
#include "support/ManualTime.h"
#include "support/MemoryKeychain.h"
#include "support/ScopedService.h"
#include "support/TempRoot.h"

#include "QtPrinters.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

// Records the preparation steps that go through the hooks and the application shell, in order.
class RecordingHooks : public ApplicationHooks, public AppShell {
public:
    void setApplicationIconBadgeNumber(qint64 n) override { record(QStringLiteral("badge %1").arg(n)); }
    void registerForRemoteNotifications(int types) override { record(QStringLiteral("notifications %1").arg(types)); }
    std::shared_ptr<OVDataSource> startVersionCheck() override
    {
        record("versionCheck");
        return nullptr;
    }
    void registerLogEngine() override { record("logEngine"); }
    void startIssueReporter() override { record("issueReporter"); }
    void startCrashReporter() override { record("crashReporter"); }
    void startUsageStatistics(const QString &version, bool testEnv) override
    {
        record(QStringLiteral("statistics %1 %2").arg(version).arg(testEnv));
    }
    void savePushTokenToServer(const std::shared_ptr<ZQBiddingGlobalSetting> &) override { record("pushToken"); }
    QString businessHost() override { return host; }
    void startReachabilityWatch(const QString &h, bool asAddress, std::function<void(bool)> changed) override
    {
        record(QStringLiteral("watch %1 %2").arg(h).arg(asAddress));
        reachabilityChanged = std::move(changed);
    }
    bool isApplicationInBackground() override { return background; }
    void reLogin() override
    {
        record("reLogin");
        if (reLoginAction) reLoginAction();
    }

    void record(const QString &step)
    {
        steps.append(step);
        if (onStep) onStep(step);
    }
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &s : steps) n += s.startsWith(prefix);
        return n;
    }

    QStringList steps;
    std::function<void(const QString &)> onStep;
    QString host = QStringLiteral("https://biz.example.test:8443");
    bool background = false;
    std::function<void(bool)> reachabilityChanged;
    std::function<void()> reLoginAction;
};

// Names of every notification posted while it lives, in order.
class NotificationLog {
public:
    NotificationLog()
        : observation_(kit::NotificationCenter::defaultCenter().observe(QString(), [this](const kit::Notification &n) {
              names.append(n.name);
              last = n;
          }))
    {
    }
    QStringList names;
    kit::Notification last;

private:
    kit::Observation observation_;
};

// A private library root, an in-memory keychain, recording hooks and shell, an empty session
// and no setting manager yet. launch() models a start of the app: a new manager over the same
// files, prepared.
class FoundationTest : public ::testing::Test {
protected:
    FoundationTest()
    {
        kit::Keychain::replace(keychain);
        ZQBidDBManager::replace(nullptr);
    }
    ~FoundationTest() override
    {
        manager.reset();
        ZQBiddingSettingManager::replace(nullptr);
        ZQBidDBManager::replace(nullptr);
        ZQLogEngine::replace(nullptr); // a log thread the default hooks started
        OVRequestCache::sharedCache()->waitForPendingWrites(); // the temporary root goes
        OVRequestCache::sharedCache()->setStoragePath(QString());
        kit::Keychain::replace(nullptr);
    }

    // A new process: new managers over the same files.
    std::shared_ptr<ZQBiddingSettingManager> launch()
    {
        ZQBidDBManager::replace(nullptr);
        manager = std::make_shared<ZQBiddingSettingManager>();
        ZQBiddingSettingManager::replace(manager);
        manager->prepareApplication();
        return manager;
    }
    // The folder the response cache writes to (null when it is off).
    static QString responseCacheFolder() { return OVRequestCache::sharedCache()->storagePath(); }

    static std::shared_ptr<ZQBiddingUser> makeUser(const QString &userId, const QString &ppu = QString())
    {
        auto user = kit::make<ZQBiddingUser>();
        user->updateUserInfo(userId, QStringLiteral("userId"));
        user->updateUserInfo(ppu.isNull() ? "ppu-" + userId : ppu, QStringLiteral("ppu"));
        return user;
    }

    // Signs in the way the login manager does: a new record, then name and password.
    void signIn(const QString &userId, const QString &password = QStringLiteral("secret-pw"))
    {
        manager->userHistory()->changeLoginWithUser(makeUser(userId));
        manager->userHistory()->updateUserInfo("name-" + userId, QStringLiteral("userName"));
        manager->userHistory()->updateUserInfo(password, QStringLiteral("userPassword"));
    }

    // A start over an empty library, with `userId` signing in.
    void launchAfreshSignedIn(const QString &userId)
    {
        QDir(library()).removeRecursively();
        launch();
        signIn(userId);
    }
    // Once space is back, a write that succeeds: at the retry's time on `time`, or else (`retry`
    // false) a system notice filed for whoever is signed in once as long has passed since the last
    // try, before the retry has run (a busy program): a debt is not tried again sooner.
    void writeSucceeds(kit::test::ManualTime &time, bool retry)
    {
        if (retry) {
            time.advance(ZQBiddingMessageHistory::kRetrySeconds);
            return;
        }
        time.clock->advance(ZQBiddingMessageHistory::kRetrySeconds);
        auto notice = kit::make<ZQMessageModel>();
        notice->setMessageType(103);
        notice->setContentDic({{"message", "a notice"}});
        manager->messageHistory()->addNewMessageWithModel(notice);
    }

    QString library() const { return kit::Paths::library(); }

    kit::test::TempRoot root;
    std::shared_ptr<kit::test::MemoryKeychain> keychain = std::make_shared<kit::test::MemoryKeychain>();
    std::shared_ptr<RecordingHooks> hooks = std::make_shared<RecordingHooks>();
    kit::test::ScopedService<ApplicationHooks> scopedHooks{hooks};
    kit::test::ScopedService<AppShell> scopedShell{hooks};
    kit::test::ScopedService<SessionBoard> scopedSession{std::make_shared<SessionBoard>()};
    kit::test::ScopedService<ZQBiddingSettingManager> scopedManager{nullptr};
    std::shared_ptr<ZQBiddingSettingManager> manager;
};
