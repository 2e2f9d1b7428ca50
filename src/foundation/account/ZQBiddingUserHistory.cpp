#include "foundation/account/ZQBiddingUserHistory.h"

#include "foundation/session/SessionBoard.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Archive.h"
#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/core/Registry.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/core/Values.h"

#include <QFile>

#include <algorithm>

namespace {
const QString kArrayKey = QStringLiteral("userHistoryArray");
const QString kCurrentUserKey = QStringLiteral("userHistoryCurrentUser");

void post(const char *name) { OVCommonTools::postNotificationName(QString::fromLatin1(name)); }
} // namespace

std::shared_ptr<ZQBiddingUserHistory> ZQBiddingUserHistory::resumeUserHistory()
{
    const QString path = userHistoryPath();
    if (!OVCommonTools::fileIfExist(path)) return kit::make<ZQBiddingUserHistory>();
    auto history = decode<ZQBiddingUserHistory>(kit::Archive::read(path));
    // A file written before the secrets moved to the keychain: move them, then drop them from
    // the file. While the keychain refuses, the file stays as it is and the move is tried at
    // the next read.
    const auto holdsSecrets = [](const std::shared_ptr<ZQBiddingUser> &u) { return u && u->hasUnstoredSecrets(); };
    if (holdsSecrets(history->currentUser_) || std::any_of(history->userArray_.cbegin(), history->userArray_.cend(), holdsSecrets)) {
        if (history->storeSecrets()) kit::Archive::write(path, history->archived());
    }
    return history;
}

QString ZQBiddingUserHistory::userHistoryPath()
{
    return ZQBiddingPathManager::sharedManager().pathForUserHistoryList() + QStringLiteral("/userHistory");
}

QString ZQBiddingUserHistory::storedCurrentUserId()
{
    const kit::Paths::FileContent file = kit::Paths::readFile(userHistoryPath());
    if (file.status != kit::Paths::FileContent::Status::Read) return QString();
    const std::optional<QVariantMap> values = kit::Archive::decode(file.bytes);
    if (!values) return QString();
    return kit::ArchiveReader(kit::toMap(values->value(kCurrentUserKey)))
        .string(QStringLiteral("userId"))
        .value_or(QString());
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

bool ZQBiddingUserHistory::storeSecrets()
{
    bool stored = true;
    // An earlier entry of the current account shares its keychain items: the current one goes
    // last, so its values win.
    for (const auto &user : userArray_) stored = user->storeSecrets() && stored;
    if (currentUser_) stored = currentUser_->storeSecrets() && stored;
    return stored;
}

bool ZQBiddingUserHistory::saveUserHistory()
{
    if (!storeSecrets()) kit::debugLine(QStringLiteral("user history: the keychain refused a secret; kept in memory"));
    const QString path = userHistoryPath();
    const QVariantMap values = archived();
    bool written = kit::Archive::write(path, values);
    const QString stored = written ? QString() : storedCurrentUserId();
    if (!stored.isEmpty() && stored != (currentUser_ ? currentUser_->userId() : QString()) &&
        kit::UnreadableFiles::mayReplace(path) && QFile::remove(path)) {
        // Left in place, the file would open that account at the next start with the session it
        // has ended. Without it nobody is signed in, and its room may take the new history.
        kit::debugLine(
            QStringLiteral("user history: could not be saved; the file naming an earlier account is removed"));
        written = kit::Archive::write(path, values);
    }
    const kit::Paths::WriteFailure failure = written ? kit::Paths::WriteFailure() : kit::Paths::lastWriteFailure();
    publishSession();
    if (written) {
        owedSave_.paid();
        return true;
    }
    if (!owedSave_.isOwed()) OVCommonTools::postNotificationName(QStringLiteral("userHistoryNotSaved"), this, failure);
    // A file that cannot be read is never written (it has its own notice): nothing to owe.
    if (kit::UnreadableFiles::mayReplace(path)) owedSave_.owe(failure);
    return false;
}

void ZQBiddingUserHistory::publishSession() const
{
    const auto user = currentUser_;
    SessionBoard::shared()->update([&user](Session &s) {
        s.userId = user ? user->userId() : QString();
        s.ppu = user ? user->userPPU() : QString();
        s.accessToken = user ? user->userAccesstoken() : QString();
        s.phoneNumber = user ? user->userPhoneNumber() : QString();
    });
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
    // The account-changed handler replaces the manager's history: stay alive until the end.
    const auto self = weak_from_this().lock();
    post("userWillChange");
    if (const auto dropped = std::exchange(currentUser_, user)) {
        // Its keychain items go with it, except the password of an account that the earlier
        // users still list (they share the items); no live session stays behind either way.
        const bool listed = std::any_of(userArray_.cbegin(), userArray_.cend(),
                                        [&](const auto &u) { return u->userId() == dropped->userId(); });
        if (listed) {
            dropped->endSession();
            dropped->storeSecrets();
        } else {
            dropped->removeStoredSecrets();
        }
    }
    const bool saved = saveUserHistory();
    if (!saved) kit::debugLine(QStringLiteral("login_changeLoginWithUser_saveUserHistory_failed"));
    ZQBiddingPathManager::sharedManager().changeCachePathToUser();
    if (const auto changed = accountChanged_) changed(saved);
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
        currentUser_->endSession();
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
