#pragma once

#include "foundation/storage/ArchivedDictionary.h"
#include "foundation/storage/OwedSave.h"
#include "foundation/storage/ZQBaseSetting.h"

#include <memory>

// The merchant's mode: service (new bids pop up and are spoken) or rest (they arrive as
// banners). Travels as "userState" ("0"/"1") and is logged as "modelState".
enum ZQUserServiceType : qint64 {
    ZQUserServiceTypeService = 0,
    ZQUserServiceTypeRelax = 1,
};

// What belongs to the signed-in merchant: the service mode and the unread counters of the
// three stored message kinds, kept in root/ZQAdminUsers/<userId>/ZQUserSetting/ZQUserSetting.
// While nobody is signed in the object has its defaults and lives in memory only.
//
//   auto settings = ZQBiddingSettingManager::sharedManager()->userSetting();
//   settings->setUserServiceType(ZQUserServiceTypeRelax); // saves, posts "userServiceTypeChanged"
//
// Every setter writes the file when the value changes. A save the disk refuses is owed
// (OwedSave): the values hold in memory and go into this merchant's file with the next save that
// succeeds, also when he has signed out or another has signed in by then (the setting manager
// keeps the object while it owes). Main thread only.
class ZQBiddingUserSetting : public ZQBaseSetting {
public:
    static std::shared_ptr<ZQBiddingUserSetting> resumeSetting();
    // Null while nobody is signed in.
    static QString settingFilePath();
    // The file of the user `userId` (null for an id that cannot name a folder).
    static QString settingFilePath(const QString &userId);

    void initSubObjects() override;
    QVariantMap theDictionary() const override;
    // False when the file could not be written: the save is owed from then on (isSaveOwed()).
    bool saveSetting() override;
    // Whether the file lacks a change that could not be saved yet, and which: unread counters
    // (raised by messages, or set to 0 as they are read), or the service mode.
    bool isSaveOwed() const { return owedSave_.isOwed(); }
    bool owesUnreadCounts() const;
    bool owesServiceMode() const;
    // Why the owed save could not be made.
    const kit::Paths::WriteFailure &saveFailure() const { return owedSave_.failure(); }

    bool userRecordServiceType() const { return userRecordServiceType_; }
    void setUserRecordServiceType(bool on);
    ZQUserServiceType userServiceType() const { return userServiceType_; }
    // A new value is saved, published on SessionBoard and announced with "userServiceTypeChanged";
    // the same value does nothing.
    void setUserServiceType(ZQUserServiceType type);

    qint64 userNewMessageDetainCount() const { return detainCount_; }
    qint64 userNewMessageCountDownCount() const { return countDownCount_; }
    qint64 userNewMessageSystemCount() const { return systemCount_; }
    // Set and save a counter; the caller posts the count notification.
    void setUserNewMessageDetainCount(qint64 count);
    void setUserNewMessageCountDownCount(qint64 count);
    void setUserNewMessageSystemCount(qint64 count);
    qint64 getUserNewMessageTotalCount() const { return detainCount_ + countDownCount_ + systemCount_; }
    qint64 userNewMessageTotalCount() const { return getUserNewMessageTotalCount(); }

    const std::shared_ptr<ZQArchiverStorage> &storage() const { return archive_.storage(); }

private:
    void setCounter(qint64 &field, qint64 count);

    ArchivedDictionary archive_;
    // The fields as the file holds them (loaded, or last saved).
    QVariantMap written_;
    OwedSave owedSave_{[this] { saveSetting(); }};
    bool userRecordServiceType_ = true;
    ZQUserServiceType userServiceType_ = ZQUserServiceTypeService;
    qint64 detainCount_ = 0;
    qint64 countDownCount_ = 0;
    qint64 systemCount_ = 0;
};
