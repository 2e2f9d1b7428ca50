#pragma once

#include "foundation/account/ZQBiddingUser.h"
#include "foundation/tools/ZQBaseModel.h"

#include <QList>

#include <memory>

// The signed-in merchant and the merchants signed out on this device before (newest first,
// one entry per user id), kept in root/ZQAdminUsers/ZQUserHistory/userHistory. The one place
// through which the current account is switched, updated and signed out.
//
//   auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
//   history->changeLoginWithUser(user); // another account: saves, prepares the app again
//   history->logout();                  // moves the user into userArray(), without a session
//
// Posts "userWillChange"/"userDidChanged", "userWillUpdate"/"userDidUpdate" and
// "userDidLogout" (no object). Main thread only.
class ZQBiddingUserHistory : public ZQBaseModel {
public:
    using UserList = QList<std::shared_ptr<ZQBiddingUser>>;

    // The history in the file, or a new empty one (also for a file that cannot be read).
    static std::shared_ptr<ZQBiddingUserHistory> resumeUserHistory();
    static QString userHistoryPath();

    void encodeWithCoder(QVariantMap &coder) const override;
    void initWithCoder(const kit::ArchiveReader &coder) override;

    // Writes the archive (atomically) and mirrors the passwords into the keychain.
    bool saveUserHistory();
    // A record of the current account refreshes its "ppu" and "userLastLogin" and saves,
    // quietly; another valid record becomes current (the previous one is dropped), is saved,
    // and the application is prepared again for it. Invalid records are ignored.
    void changeLoginWithUser(const std::shared_ptr<ZQBiddingUser> &user);
    // Sets one field of the current record (ZQBiddingUser::updateUserInfo), saves, and posts
    // "userWillUpdate" before and "userDidUpdate" after.
    void updateUserInfo(const QVariant &value, const QString &key);
    // Moves the current record to the head of userArray(), with its sign-in value and access
    // token cleared, and leaves nobody signed in.
    void logout();
    // Puts the record at the head of userArray(), replacing an entry of the same user id.
    void addUser2UserArray(const std::shared_ptr<ZQBiddingUser> &user);

    std::shared_ptr<ZQBiddingUser> currentUser() const { return currentUser_; }
    const UserList &userArray() const { return userArray_; }

private:
    UserList userArray_;
    std::shared_ptr<ZQBiddingUser> currentUser_;
};
