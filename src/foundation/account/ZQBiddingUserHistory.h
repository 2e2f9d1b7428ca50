#pragma once

#include "foundation/account/ZQBiddingUser.h"
#include "foundation/storage/OwedSave.h"
#include "foundation/tools/ZQBaseModel.h"

#include <QList>

#include <functional>
#include <memory>

// The signed-in merchant and the merchants signed out on this device before (newest first,
// one entry per user id), kept in root/ZQAdminUsers/ZQUserHistory/userHistory. The one place
// through which the current account is switched, updated and signed out.
//
//   auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
//   history->changeLoginWithUser(user); // another account: saves, prepares the app again
//   history->logout();                  // moves the user into userArray(), without a session
//
// Every save publishes the current account on SessionBoard (id, sign-in value, token, phone).
// The secrets of the records are kept in the keychain, never in the file: an older file that
// still holds them is rewritten without them when it is first read, once the keychain has
// taken them.
//
// Posts "userWillChange"/"userDidChanged", "userWillUpdate"/"userDidUpdate" and
// "userDidLogout" (no object). Main thread only.
class ZQBiddingUserHistory : public ZQBaseModel {
public:
    using UserList = QList<std::shared_ptr<ZQBiddingUser>>;

    // The history in the file, or a new empty one (also for a file that cannot be read).
    static std::shared_ptr<ZQBiddingUserHistory> resumeUserHistory();
    static QString userHistoryPath();
    // The id of the current user the file names, read without changing anything (a file that
    // does not decode stays where it is, secrets stay where they are); empty for none.
    static QString storedCurrentUserId();

    void encodeWithCoder(QVariantMap &coder) const override;
    void initWithCoder(const kit::ArchiveReader &coder) override;

    // Stores the records' changed secrets in the keychain, writes the archive (atomically) and
    // publishes the session. False when the archive could not be written: the history in memory
    // is what counts for this run, and the save is owed (OwedSave): tried again
    // OwedSave::kRetrySeconds after each try and, on a full disk, whenever another save succeeds
    // that long after it, until the file holds it, so a sign-in made on a full disk opens at the
    // next start once space is back. The first failure of a debt posts "userHistoryNotSaved"
    // with the kit::Paths::WriteFailure as object. A file that names another current account
    // than this history (a sign-out or a change of account that a full disk refused) is removed
    // first, so that the next start never opens an account whose session has ended; it then
    // reads as nobody signed in.
    bool saveUserHistory();
    // A record of the current account refreshes its "ppu" and "userLastLogin" and saves,
    // quietly; another valid record becomes current (the previous one is dropped, with its
    // secrets unless an earlier entry of the same account keeps them), is saved, and the
    // account-changed handler prepares the application again for it (told whether the save
    // succeeded). Invalid records are ignored.
    void changeLoginWithUser(const std::shared_ptr<ZQBiddingUser> &user);
    // Sets one field of the current record (ZQBiddingUser::updateUserInfo), saves, and posts
    // "userWillUpdate" before and "userDidUpdate" after.
    void updateUserInfo(const QVariant &value, const QString &key);
    // Moves the current record to the head of userArray(), with its sign-in value and access
    // token cleared, and leaves nobody signed in.
    void logout();
    // Puts the record at the head of userArray(), replacing an entry of the same user id.
    void addUser2UserArray(const std::shared_ptr<ZQBiddingUser> &user);

    // Run when another account has become current, with whether the file took it (the setting
    // manager uploads the push token and prepares the application again there).
    void setAccountChangedHandler(std::function<void(bool saved)> handler) { accountChanged_ = std::move(handler); }
    // The current account (or nobody) onto SessionBoard; saving does it too.
    void publishSession() const;

    // Whether the file lacks a change that could not be saved yet (a sign-in, a sign-out, an
    // account's details), and why.
    bool isSaveOwed() const { return owedSave_.isOwed(); }
    const kit::Paths::WriteFailure &saveFailure() const { return owedSave_.failure(); }

    std::shared_ptr<ZQBiddingUser> currentUser() const { return currentUser_; }
    const UserList &userArray() const { return userArray_; }

private:
    // Stores the changed secrets of every record; false when the keychain refused one.
    bool storeSecrets();

    UserList userArray_;
    std::shared_ptr<ZQBiddingUser> currentUser_;
    std::function<void(bool saved)> accountChanged_;
    OwedSave owedSave_{[this] { saveUserHistory(); }};
};
