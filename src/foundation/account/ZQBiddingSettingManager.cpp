/*
 * Implements the app-wide settings manager. kit::Service's default factory creates it, and
 * prepare() loads the global settings, the user history, the per-user settings and the message
 * history. prepare() then drives the database, folders, cache path, badge, notifications, version
 * check, log engine, reporters and reachability watch, in that order. The user history's
 * account-changed handler calls prepare() again, so each account change reloads the per-user
 * state. Message histories that still owe writes are parked in owingHistories_ across these
 * reloads and reclaimed when their merchant's path returns; owedSaves() sums what all of them and
 * the user history still owe.
 */
#include "foundation/account/ZQBiddingSettingManager.h"

#include "foundation/account/AppShell.h"
#include "foundation/account/ApplicationHooks.h"
#include "foundation/account/StandardErrorReaction.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Guard.h"
#include "kit/core/NotificationCenter.h"
#include "kit/core/Registry.h"

#include <QUrl>

namespace {
// Badge, sound and alert.
constexpr int kRemoteNotificationTypes = 7;
} // namespace

// The factory that kit::Service uses to make the process's manager on first use.
template <>
std::shared_ptr<ZQBiddingSettingManager> kit::Service<ZQBiddingSettingManager>::makeDefault()
{
    return std::make_shared<ZQBiddingSettingManager>();
}

ZQBiddingSettingManager::ZQBiddingSettingManager()
{
    // A new manager is a new process run: no alert is up yet.
    StandardErrorReaction::setUpdateAlertShown(false);
    StandardErrorReaction::setForceQuitAlertShown(false);
}

ZQBiddingSettingManager::~ZQBiddingSettingManager() = default;

void ZQBiddingSettingManager::setTestEnv(bool on)
{
    testEnv_ = on;
    // The switch is published at once, so session readers see it before the next preparation does.
    SessionBoard::shared()->update([on](Session &s) { s.testEnv = on; });
}

bool ZQBiddingSettingManager::hasShowUpdateAppAlertView() const { return StandardErrorReaction::updateAlertShown(); }

void ZQBiddingSettingManager::setHasShowUpdateAppAlertView(bool on) { StandardErrorReaction::setUpdateAlertShown(on); }

bool ZQBiddingSettingManager::hasShowForceQuitAlertView() const { return StandardErrorReaction::forceQuitAlertShown(); }

void ZQBiddingSettingManager::setHasShowForceQuitAlertView(bool on) { StandardErrorReaction::setForceQuitAlertShown(on); }

void ZQBiddingSettingManager::startUsageStatistics()
{
    // testEnv_ is read at the moment of the call, so the environment must be set before statistics
    // start.
    ApplicationHooks::shared()->startUsageStatistics(OVCommonTools::appBundleVersion(), testEnv_);
}

void ZQBiddingSettingManager::prepareApplication() { prepare(nullptr); }

void ZQBiddingSettingManager::prepare(std::shared_ptr<ZQBiddingUserHistory> history)
{
    auto hooks = ApplicationHooks::shared();
    auto shell = AppShell::shared();
    auto &paths = ZQBiddingPathManager::sharedManager();

    globalSetting_ = ZQBiddingGlobalSetting::resumeSetting();
    userHistory_ = history ? std::move(history) : ZQBiddingUserHistory::resumeUserHistory();
    // A sign-in of another account prepares the application again for it; where its save
    // failed, the file names whoever was signed in before, so the history in memory goes on.
    std::weak_ptr<ZQBiddingUserHistory> changed = userHistory_;
    // The handler captures the history weakly, so the handler stored in that history does not own
    // it. The call is guarded by a weak reference to this manager.
    userHistory_->setAccountChangedHandler(kit::guard(weak_from_this(), [this, changed](bool saved) {
        // The upload runs before prepare() reloads globalSetting_, so it uses the global settings
        // held now.
        savePushTokenToServer();
        // After a successful save, nullptr makes prepare() read the file. After a failed one, it
        // goes on with the history in memory; if that history is already gone, the lock yields
        // null and the file is read.
        prepare(saved ? nullptr : changed.lock());
    }));
    // The per-user objects below follow the current record just loaded, through the session.
    userHistory_->publishSession();
    // What a merchant's folder is owed stays his: his message history and the settings whose
    // unread counters it raises are kept while either owes a save, and are his again when he signs
    // back in (his files do not hold them yet), so his badge counts every message he got.
    const auto owes = [](const std::shared_ptr<ZQBiddingMessageHistory> &history) {
        // A history owes when it has messages not yet written, a pending removal, or counters
        // whose save is owed.
        return history->owedMessageCount() > 0 || history->owesRemoval() ||
               (history->counters() && history->counters()->isSaveOwed());
    };
    // The outgoing history is parked before it is replaced, and then any parked history that has
    // finished writing since is dropped.
    if (messageHistory_ && owes(messageHistory_)) owingHistories_.append(messageHistory_);
    owingHistories_.removeIf([&owes](const auto &owing) { return !owes(owing); });
    const QString messagesPath = ZQBiddingMessageHistory::messageHistoryPath();
    std::shared_ptr<ZQBiddingMessageHistory> owing;
    // Takes the first parked history whose storage path equals the current user's message path. An
    // empty path matches nothing, so nothing is reclaimed then.
    for (qsizetype i = 0; !messagesPath.isEmpty() && i < owingHistories_.size(); ++i) {
        if (owingHistories_[i]->storage()->path() != messagesPath) continue;
        owing = owingHistories_.takeAt(i);
        break;
    }
    // A reclaimed history keeps its own counters as userSetting_, so counters raised while it was
    // parked are not overwritten from the file. If it has none, freshly loaded settings are
    // attached to it; without a reclaimed history, both the settings and the history come from
    // their archives.
    userSetting_ = owing && owing->counters() ? owing->counters() : ZQBiddingUserSetting::resumeSetting();
    if (owing) owing->setCounters(userSetting_);
    messageHistory_ = owing ? owing : ZQBiddingMessageHistory::resumeMessageHistory(userSetting_);
    // This must follow the loading of userSetting_, because the service type is read from it.
    publishModeAndEnvironment();
    auto database = ZQBidDBManager::shareDBManager();
    // The database is bound to the user id before initDefault; while signed out, only the default
    // setup runs.
    if (isLogin()) database->dbConfigWithUser(userHistory_->currentUser()->userId());
    database->initDefault();
    paths.createAllPathIfNeeded();
    if (isLogin()) paths.changeCachePathToUser();
    else paths.changeCachePathToGloble();
    shell->setApplicationIconBadgeNumber(0);
    shell->registerForRemoteNotifications(kRemoteNotificationTypes);
    // Each preparation starts a new check and keeps its handle, replacing the previous one.
    appVersionDataSource_ = hooks->startVersionCheck();
    // The log engine starts once per manager, while the reporters in initLogObjects start at every
    // preparation.
    if (!logEngineRegistered_) {
        logEngineRegistered_ = true;
        hooks->registerLogEngine();
    }
    initLogObjects();
    // If no host is known, watchingNetwork_ stays false, so a later preparation tries again.
    if (!watchingNetwork_) networkStatusWatch();
}

bool ZQBiddingSettingManager::isNewVersion()
{
    // Before any preparation there are no global settings, so this is false and no flags are
    // raised.
    if (!globalSetting_) return false;
    const bool newer = globalSetting_->checkNewVersion();
    if (newer) {
        showConditionSettingPage_ = true;
        // The detail flag is raised only for an upgrade. For example, an upgrade raises both
        // flags, while a new install raises only the condition page.
        if (!globalSetting_->appNewInstall()) showAppUpdateDetailInfo_ = true;
    }
    return newer;
}

// std::exchange returns the flag and clears it in one step, so it reads true at most once.
bool ZQBiddingSettingManager::needShowAppUpdateInfo() { return std::exchange(showAppUpdateDetailInfo_, false); }

bool ZQBiddingSettingManager::needShowConditionSettingPage() { return std::exchange(showConditionSettingPage_, false); }

bool ZQBiddingSettingManager::isLogin() const { return userHistory_ && userHistory_->currentUser(); }

bool ZQBiddingSettingManager::needValidate() const
{
    return isLogin() && userHistory_->currentUser()->userNeedValidate();
}

void ZQBiddingSettingManager::logout()
{
    if (userHistory_) userHistory_->logout();
}

ZQBiddingSettingManager::OwedSaves ZQBiddingSettingManager::owedSaves() const
{
    OwedSaves owed;
    // Only the first failure is kept. The order is the current history, then the parked ones, then
    // the user history.
    const auto because = [&owed](const kit::Paths::WriteFailure &failure) {
        if (owed.failure.cause == kit::Paths::WriteFailure::Cause::None) owed.failure = failure;
    };
    QList<std::shared_ptr<ZQBiddingMessageHistory>> histories = owingHistories_;
    if (messageHistory_) histories.prepend(messageHistory_);
    for (const auto &history : std::as_const(histories)) {
        // The totals add up across histories. For example, a current history owing 3 messages and
        // a parked one owing 2 give messages = 5.
        if (history->owedMessageCount() > 0 || history->owesRemoval()) {
            owed.messages += history->owedMessageCount();
            owed.removals = owed.removals || history->owesRemoval();
            because(history->writeFailure());
        }
        const auto &settings = history->counters();
        if (settings && (settings->owesUnreadCounts() || settings->owesServiceMode())) {
            owed.unreadCounts = owed.unreadCounts || settings->owesUnreadCounts();
            owed.serviceMode = owed.serviceMode || settings->owesServiceMode();
            because(settings->saveFailure());
        }
    }
    if (userHistory_ && userHistory_->isSaveOwed()) {
        owed.signIn = true;
        because(userHistory_->saveFailure());
    }
    return owed;
}

void ZQBiddingSettingManager::savePushTokenToServer() { ApplicationHooks::shared()->savePushTokenToServer(globalSetting_); }

void ZQBiddingSettingManager::publishModeAndEnvironment() const
{
    SessionBoard::shared()->update([this](Session &s) {
        s.testEnv = testEnv_;
        // Without loaded user settings, the session's service type is 0.
        s.serviceType = userSetting_ ? qint64(userSetting_->userServiceType()) : 0;
    });
}

void ZQBiddingSettingManager::initLogObjects()
{
    auto hooks = ApplicationHooks::shared();
    if (testEnv_) hooks->startIssueReporter();
    else hooks->startCrashReporter();
}

void ZQBiddingSettingManager::networkStatusWatch()
{
    auto hooks = ApplicationHooks::shared();
    // The host name proper, whatever the scheme and port of the base address.
    const QString host = QUrl(hooks->businessHost()).host();
    if (host.isEmpty()) return;
    watchingNetwork_ = true;
    // testEnv_ is passed as asAddress, so in the test environment the host is treated as IPv4
    // address text.
    hooks->startReachabilityWatch(host, testEnv_,
                                  kit::guard(weak_from_this(), [this](bool reachable) { networkReachabilityChanged(reachable); }));
}

void ZQBiddingSettingManager::networkReachabilityChanged(bool reachable)
{
    // A new model of network type is made for each change, so listeners can match the banner to
    // hide or show.
    auto model = kit::make<ZQMessageBarModel>();
    model->setPushType(ZQPushTypeNetwork);
    if (reachable) {
        kit::NotificationCenter::defaultCenter().post(QStringLiteral("MessageBarHide"), model);
        return;
    }
    model->setContent(QStringLiteral("网络异常！请检查网络设置。"));
    // While in the background nothing is posted; the next reachable change still posts the hide.
    if (AppShell::shared()->isApplicationInBackground()) return;
    kit::NotificationCenter::defaultCenter().post(QStringLiteral("MessageBarShow"), model);
}
