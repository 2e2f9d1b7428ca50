#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QDateTime>
#include <QString>

#include <vector>

// The signed-in merchant: account identity, the values every request carries, membership
// state, bound phone and the time stamps of the incremental lists. Archived with fixed keys
// inside the user history; its secrets (the password, the sign-in value "ppu" and the access
// token) never enter the archive but live in the keychain under the user id.
//
//   history->updateUserInfo(token, "userAccess_token"); // through the history, which saves
//
// Secrets: decoding reads them from the keychain; a changed one is written there by
// storeSecrets() (the history calls it when it saves). A secret that the keychain could not
// read stays empty and untouched in the keychain until it is set again, so a locked keychain
// never loses one. Main thread only.
class ZQBiddingUser : public ZQBaseModel {
public:
    void initSubObjects() override;
    void encodeWithCoder(QVariantMap &coder) const override;
    // Also reads the secrets: from the keychain, or from an archive written before they moved
    // there (then they count as changed, so that the next storeSecrets() moves them).
    void initWithCoder(const kit::ArchiveReader &coder) override;

    // Sets the field that `key` (an archive key) names, after the per-key type check: texts
    // must be texts (else empty), "hasValidated"/"kstExpired" take the value's boolean reading,
    // "kstExpiredMsg" falls back to its default text, "userLastLogin" to null and the other
    // dates to distantPast(). Unknown keys change nothing. The record does not save itself.
    void updateUserInfo(const QVariant &value, const QString &key);

    // Whether a user id is set and usable as a folder name (ZQBiddingPathManager::isUsableUserId);
    // null, "", "<null>" and ids such as "../x" are not valid.
    bool isValid() const;

    // Writes the secrets changed since they were read or last stored into the keychain under
    // the user id (an empty one is removed). False when the keychain refused one; that one
    // stays changed and is tried again at the next call. Nothing for a record without a
    // valid id.
    bool storeSecrets();
    // Whether a secret waits to be stored.
    bool hasUnstoredSecrets() const;
    // Clears the sign-in value and the access token (a signed-out record keeps no session).
    void endSession();
    // Removes the user's secrets from the keychain (the record is dropped for good).
    void removeStoredSecrets() const;

    static QDateTime distantPast();
    static QString defaultKstExpiredMsg();

    QString userId() const { return userId_; }
    QString userName() const { return userName_; }
    QString userPassword() const { return userPassword_; }
    QString userCompanyName() const { return userCompanyName_; }
    QString userAccesstoken() const { return userAccesstoken_; }
    QString userPhoneNumber() const { return userPhoneNumber_; }
    bool userNeedValidate() const { return userNeedValidate_; }
    QString userPPU() const { return userPPU_; }
    QDateTime userLastLoginTime() const { return userLastLoginTime_; }
    bool kstExpired() const { return kstExpired_; }
    QString kstExpiredMsg() const { return kstExpiredMsg_; }
    QDateTime appInitLastTime() const { return appInitLastTime_; }
    QDateTime userBidListFreshTimestamp() const { return userBidListFreshTimestamp_; }
    QDateTime userOrderListFreshTimestamp() const { return userOrderListFreshTimestamp_; }
    QDateTime userSysInfoListFreshTimestamp() const { return userSysInfoListFreshTimestamp_; }
    QDateTime userCostRecordListFreshTimestamp() const { return userCostRecordListFreshTimestamp_; }

private:
    struct Field;
    // Every archived field: its key, its member, how its value is read and its fallback.
    static const std::vector<Field> &fields();
    static const Field *fieldForKey(const QString &key);

    QString userId_;
    QString userName_;
    QString userPassword_;
    QString userCompanyName_;
    QString userAccesstoken_;
    QString userPhoneNumber_;
    bool userNeedValidate_ = true;
    QString userPPU_;
    QDateTime userLastLoginTime_;
    bool kstExpired_ = false;
    QString kstExpiredMsg_;
    QDateTime appInitLastTime_;
    QDateTime userBidListFreshTimestamp_;
    QDateTime userOrderListFreshTimestamp_;
    QDateTime userSysInfoListFreshTimestamp_;
    QDateTime userCostRecordListFreshTimestamp_;
    // Keys of the secrets changed since they were read from or written to the keychain.
    QStringList unstoredSecrets_;
};
