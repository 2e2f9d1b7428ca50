#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QDateTime>
#include <QString>

// The signed-in merchant: account identity, the values every request carries, membership
// state, bound phone and the time stamps of the incremental lists. Archived with fixed keys
// inside the user history; the password never enters the archive but lives in the keychain
// under the user id (keepPasswordInKeychain(), read back when the record is decoded).
//
//   history->updateUserInfo(token, "userAccess_token"); // through the history, which saves
//
// Main thread only.
class ZQBiddingUser : public ZQBaseModel {
public:
    void initSubObjects() override;
    void encodeWithCoder(QVariantMap &coder) const override;
    void initWithCoder(const kit::ArchiveReader &coder) override;

    // Sets the field that `key` (an archive key) names, after the per-key type check: texts
    // must be texts (else empty), "hasValidated"/"kstExpired" take the value's boolean reading,
    // "kstExpiredMsg" falls back to its default text, "userLastLogin" to null and the other
    // dates to distantPast(). Unknown keys change nothing. The record does not save itself.
    void updateUserInfo(const QVariant &value, const QString &key);

    // Whether a user id is set and usable as a folder name (ZQBiddingPathManager::isUsableUserId);
    // null, "", "<null>" and ids such as "../x" are not valid.
    bool isValid() const;

    // Mirrors the password into the keychain under the user id (removes it when empty).
    void keepPasswordInKeychain() const;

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
};
