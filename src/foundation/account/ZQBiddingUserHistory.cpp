#include "foundation/account/ZQBiddingUserHistory.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Archive.h"
#include "kit/core/Debug.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

namespace {
const QString kArrayKey = QStringLiteral("userHistoryArray");
const QString kCurrentUserKey = QStringLiteral("userHistoryCurrentUser");

void post(const char *name) { OVCommonTools::postNotificationName(QString::fromLatin1(name)); }
} // namespace

std::shared_ptr<ZQBiddingUserHistory> ZQBiddingUserHistory::resumeUserHistory()
{
    const QString path = userHistoryPath();
    if (!OVCommonTools::fileIfExist(path)) return kit::make<ZQBiddingUserHistory>();
    return decode<ZQBiddingUserHistory>(kit::Archive::read(path));
}

QString ZQBiddingUserHistory::userHistoryPath()
{
    return ZQBiddingPathManager::sharedManager().pathForUserHistoryList() + QStringLiteral("/userHistory");
}

void ZQBiddingUserHistory::encodeWithCoder(QVariantMap &coder) const
{
    QVariantList users;
    for (const auto &user : userArray_) users.append(user->archived());
    coder.insert(kArrayKey, users);
    if (currentUser_) coder.insert(kCurrentUserKey, currentUser_->archived());
}

void ZQBiddingUserHistory::initWithCoder(const kit::ArchiveReader &coder)
{
    ZQBaseModel::initWithCoder(coder);
    // Entries that are not user records are skipped, so a damaged list still lets logout
    // record the next user.
    for (const QVariant &entry : coder.list(kArrayKey).value_or(QVariantList())) {
        if (!kit::isDictionary(entry)) continue;
        auto user = decode<ZQBiddingUser>(kit::toMap(entry));
        if (user->isValid()) userArray_.append(user);
    }
    if (auto stored = coder.map(kCurrentUserKey)) {
        auto user = decode<ZQBiddingUser>(*stored);
        if (user->isValid()) currentUser_ = user;
    }
}

bool ZQBiddingUserHistory::saveUserHistory()
{
    // An earlier entry of the current account may hold an older password: the current wins.
    for (const auto &user : userArray_) {
        if (!currentUser_ || user->userId() != currentUser_->userId()) user->keepPasswordInKeychain();
    }
    if (currentUser_) currentUser_->keepPasswordInKeychain();
    return kit::Archive::write(userHistoryPath(), archived());
}

void ZQBiddingUserHistory::changeLoginWithUser(const std::shared_ptr<ZQBiddingUser> &user)
{
    if (!user || !user->isValid()) return;
    if (currentUser_ && currentUser_->userId() == user->userId()) {
        const QString ppu = user->userPPU();
        const QDateTime lastLogin = user->userLastLoginTime();
        currentUser_->updateUserInfo(ppu, QStringLiteral("ppu"));
        currentUser_->updateUserInfo(lastLogin.isValid() ? QVariant(lastLogin) : QVariant(), QStringLiteral("userLastLogin"));
        saveUserHistory();
        return;
    }
    // Preparing the application replaces the manager's history: stay alive until the end.
    const auto self = weak_from_this().lock();
    post("userWillChange");
    currentUser_ = user;
    if (!saveUserHistory()) kit::debugLine(QStringLiteral("login_changeLoginWithUser_saveUserHistory_failed"));
    ZQBiddingPathManager::sharedManager().changeCachePathToUser();
    auto manager = ZQBiddingSettingManager::sharedManager();
    manager->savePushTokenToServer();
    manager->prepareApplication();
    post("userDidChanged");
}

void ZQBiddingUserHistory::updateUserInfo(const QVariant &value, const QString &key)
{
    post("userWillUpdate");
    if (currentUser_) currentUser_->updateUserInfo(value, key);
    saveUserHistory();
    post("userDidUpdate");
}

void ZQBiddingUserHistory::logout()
{
    if (currentUser_) {
        // The earlier-users list keeps no live session.
        currentUser_->updateUserInfo(QString(), QStringLiteral("ppu"));
        currentUser_->updateUserInfo(QString(), QStringLiteral("userAccess_token"));
        addUser2UserArray(currentUser_);
    }
    currentUser_.reset();
    saveUserHistory();
    ZQBiddingPathManager::sharedManager().changeCachePathToGloble();
    post("userDidLogout");
}

void ZQBiddingUserHistory::addUser2UserArray(const std::shared_ptr<ZQBiddingUser> &user)
{
    if (!user) return;
    for (qsizetype i = 0; i < userArray_.size(); ++i) {
        if (userArray_[i]->userId() == user->userId()) {
            userArray_.removeAt(i);
            break;
        }
    }
    userArray_.prepend(user);
}
