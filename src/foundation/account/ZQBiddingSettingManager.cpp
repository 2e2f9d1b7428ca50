#include "foundation/account/ZQBiddingSettingManager.h"

#include "foundation/account/ApplicationHooks.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/NotificationCenter.h"
#include "kit/core/Registry.h"

#include <QMutex>
#include <QUrl>

namespace {
QMutex g_sharedMutex;
std::shared_ptr<ZQBiddingSettingManager> g_shared;

// Badge, sound and alert.
constexpr int kRemoteNotificationTypes = 7;
} // namespace

ZQBiddingSettingManager::ZQBiddingSettingManager() = default;
ZQBiddingSettingManager::~ZQBiddingSettingManager() = default;

std::shared_ptr<ZQBiddingSettingManager> ZQBiddingSettingManager::sharedManager()
{
    QMutexLocker lock(&g_sharedMutex);
    if (!g_shared) g_shared = std::make_shared<ZQBiddingSettingManager>();
    return g_shared;
}

void ZQBiddingSettingManager::setSharedManager(std::shared_ptr<ZQBiddingSettingManager> manager)
{
    QMutexLocker lock(&g_sharedMutex);
    g_shared = std::move(manager);
}

void ZQBiddingSettingManager::startUsageStatistics()
{
    ApplicationHooks::shared()->startUsageStatistics(OVCommonTools::appBundleVersion(), testEnv_);
}

void ZQBiddingSettingManager::prepareApplication()
{
    auto hooks = ApplicationHooks::shared();
    auto &paths = ZQBiddingPathManager::sharedManager();

    globalSetting_ = ZQBiddingGlobalSetting::resumeSetting();
    userHistory_ = ZQBiddingUserHistory::resumeUserHistory();
    // The per-user objects below follow the current record just loaded.
    userSetting_ = ZQBiddingUserSetting::resumeSetting();
    messageHistory_ = ZQBiddingMessageHistory::resumeMessageHistory();
    auto database = ZQBidDBManager::shareDBManager();
    if (isLogin()) database->dbConfigWithUser(userHistory_->currentUser()->userId());
    database->initDefault();
    paths.createAllPathIfNeeded();
    if (isLogin()) paths.changeCachePathToUser();
    else paths.changeCachePathToGloble();
    hooks->setApplicationIconBadgeNumber(0);
    hooks->registerForRemoteNotifications(kRemoteNotificationTypes);
    hooks->startVersionCheck();
    if (!logEngineRegistered_) {
        logEngineRegistered_ = true;
        hooks->registerLogEngine();
    }
    initLogObjects();
    if (!watchingNetwork_) networkStatusWatch();
}

bool ZQBiddingSettingManager::isNewVersion()
{
    if (!globalSetting_) return false;
    const bool newer = globalSetting_->checkNewVersion();
    if (newer) {
        showConditionSettingPage_ = true;
        if (!globalSetting_->appNewInstall()) showAppUpdateDetailInfo_ = true;
    }
    return newer;
}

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

void ZQBiddingSettingManager::savePushTokenToServer() { ApplicationHooks::shared()->savePushTokenToServer(); }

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
    std::weak_ptr<ZQBiddingSettingManager> weak = weak_from_this();
    hooks->startReachabilityWatch(host, testEnv_, [weak](bool reachable) {
        if (auto self = weak.lock()) self->networkReachabilityChanged(reachable);
    });
}

void ZQBiddingSettingManager::networkReachabilityChanged(bool reachable)
{
    auto model = kit::make<ZQMessageBarModel>();
    model->setPushType(ZQPushTypeNetwork);
    if (reachable) {
        kit::NotificationCenter::defaultCenter().post(QStringLiteral("MessageBarHide"), model);
        return;
    }
    model->setContent(QStringLiteral("网络异常！请检查网络设置。"));
    if (ApplicationHooks::shared()->isApplicationInBackground()) return;
    kit::NotificationCenter::defaultCenter().post(QStringLiteral("MessageBarShow"), model);
}
