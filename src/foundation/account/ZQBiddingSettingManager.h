#pragma once

#include "kit/core/Paths.h"
#include "kit/core/Service.h"

#include <QList>
#include <QString>

#include <memory>

class ZQBiddingGlobalSetting;
class ZQBiddingUserSetting;
class ZQBiddingUserHistory;
class ZQBiddingMessageHistory;
class OVDataSource;

// The app-wide owner of the loaded state (global and per-user settings, user history,
// message history). It prepares the application at launch and after every change of
// account, holds the environment switch and the one-shot flags of a new build, and turns a
// lost network into a banner. It publishes the session (SessionBoard) that the parts below
// read. Foundation's own preparation steps go through ApplicationHooks, the application
// shell's through AppShell.
//
//   auto manager = ZQBiddingSettingManager::sharedManager();
//   manager->setTestEnv(false);
//   manager->startUsageStatistics();
//   manager->prepareApplication();
//   bool showGuide = manager->isNewVersion();
//   auto user = manager->userHistory()->currentUser(); // null when nobody is signed in
//
// Main thread only.
class ZQBiddingSettingManager : public kit::Service<ZQBiddingSettingManager>,
                                public std::enable_shared_from_this<ZQBiddingSettingManager> {
public:
    ZQBiddingSettingManager();
    ~ZQBiddingSettingManager();
    ZQBiddingSettingManager(const ZQBiddingSettingManager &) = delete;
    ZQBiddingSettingManager &operator=(const ZQBiddingSettingManager &) = delete;

    // The process's manager, made on first use (shared()). replace() puts another in its place
    // (a fresh manager models a new launch); nullptr lets the next call make a new one.
    static std::shared_ptr<ZQBiddingSettingManager> sharedManager() { return shared(); }

    std::shared_ptr<ZQBiddingGlobalSetting> globalSetting() const { return globalSetting_; }
    std::shared_ptr<ZQBiddingUserSetting> userSetting() const { return userSetting_; }
    std::shared_ptr<ZQBiddingUserHistory> userHistory() const { return userHistory_; }
    std::shared_ptr<ZQBiddingMessageHistory> messageHistory() const { return messageHistory_; }
    // What the saves owed now (OwedSave) hold that the files lack, which the end of the run would
    // lose: those of the current merchant, and of merchants no longer signed in. A message history
    // that owes (messages, a removal), or whose settings owe a save (service mode, unread
    // counters), is kept with those settings, trying to write into its merchant's folder, until
    // both are written, whoever signs in meanwhile; when its merchant signs in again they are his
    // history and settings again.
    struct OwedSaves {
        qint64 messages = 0;       // messages on no disk yet
        bool removals = false;     // a message list cleared or thinned
        bool unreadCounts = false; // unread counters raised, or set to 0 as messages were read
        bool serviceMode = false;
        bool signIn = false;       // a sign-in, a sign-out or an account's details
        // Why the first of them could not be written.
        kit::Paths::WriteFailure failure;
        bool any() const { return messages > 0 || removals || unreadCounts || serviceMode || signIn; }
    };
    OwedSaves owedSaves() const;
    // How many messages all histories owe.
    qint64 owedMessageCount() const { return owedSaves().messages; }

    bool testEnv() const { return testEnv_; }
    bool isTestEnv() const { return testEnv_; }
    // Also published in the session (the update page's address depends on it).
    void setTestEnv(bool on);

    void startUsageStatistics();
    // Loads the state objects from their archives (for the current user), opens the user's
    // object database (ZQBidDBManager), creates the folders, points the response cache,
    // resets the badge, registers for notifications, checks the version and, at the first
    // preparation only, starts the log engine and the reachability watch; the reporters
    // start every time.
    void prepareApplication();
    // Whether this build is newer than the stored one; raises the one-shot flags.
    bool isNewVersion();
    // One-shot readers: true at most once per new build and process run.
    bool needShowAppUpdateInfo();
    bool needShowConditionSettingPage();
    bool showAppUpdateDetailInfo() const { return showAppUpdateDetailInfo_; }
    bool showConditionSettingPage() const { return showConditionSettingPage_; }

    bool isLogin() const;
    // Whether the signed-in user still has to bind a phone (false when signed out).
    bool needValidate() const;
    void logout();
    // Uploads the global settings' push token for the signed-in user (nothing without either).
    void savePushTokenToServer();

    // Starts the in-app issue reporter (test environment) or the crash reporter.
    void initLogObjects();
    // Watches the business host and reports changes to networkReachabilityChanged().
    void networkStatusWatch();
    // Posts "MessageBarHide" when reachable, else "MessageBarShow" with the network banner
    // unless the application is in the background.
    void networkReachabilityChanged(bool reachable);

    // The version check started by the last preparation (kept for reference; the call keeps
    // itself alive until it is answered).
    std::shared_ptr<OVDataSource> appVersionDataSource() const { return appVersionDataSource_; }
    void setAppVersionDataSource(std::shared_ptr<OVDataSource> dataSource) { appVersionDataSource_ = std::move(dataSource); }

    // The guards of the standard error reaction's alerts. They live with the reaction (which
    // the requests below reach without this manager) and start down with every manager, that
    // is, every process run.
    bool hasShowUpdateAppAlertView() const;
    void setHasShowUpdateAppAlertView(bool on);
    bool hasShowForceQuitAlertView() const;
    void setHasShowForceQuitAlertView(bool on);

private:
    // prepareApplication(); `history` (when set) is the user history to go on with instead of
    // the one in the file: an account change whose save failed, so the file is stale.
    void prepare(std::shared_ptr<ZQBiddingUserHistory> history);
    // The service mode of the settings just loaded and the environment switch, into the session.
    void publishModeAndEnvironment() const;

    std::shared_ptr<ZQBiddingGlobalSetting> globalSetting_;
    std::shared_ptr<ZQBiddingUserSetting> userSetting_;
    std::shared_ptr<ZQBiddingUserHistory> userHistory_;
    std::shared_ptr<ZQBiddingMessageHistory> messageHistory_;
    // Earlier merchants' histories (with their settings) that still owe a save.
    QList<std::shared_ptr<ZQBiddingMessageHistory>> owingHistories_;
    std::shared_ptr<OVDataSource> appVersionDataSource_;
    bool testEnv_ = false;
    bool showAppUpdateDetailInfo_ = false;
    bool showConditionSettingPage_ = false;
    bool logEngineRegistered_ = false;
    bool watchingNetwork_ = false;
};

template <>
std::shared_ptr<ZQBiddingSettingManager> kit::Service<ZQBiddingSettingManager>::makeDefault();
