/*
 * Persists the signed-in merchant's service mode, record flag and three unread counters in a
 * per-user archived dictionary. initSubObjects() opens the file of the current session's user,
 * loads the stored values and snapshots them in written_. Each setter changes one field and calls
 * saveSetting(), which writes the whole dictionary. A refused write is recorded in owedSave_,
 * whose callback runs saveSetting() again. written_ lets owesUnreadCounts() and owesServiceMode()
 * tell which fields differ from what the file holds.
 */
#include "foundation/storage/ZQBiddingUserSetting.h"

#include "foundation/session/SessionBoard.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

namespace {
const QString kRecordKey = QStringLiteral("ZQUserSettingRecodeKey");
const QString kServiceTypeKey = QStringLiteral("ZQUserSettingServiceTypeKey");
const QString kSettingDetainKey = QStringLiteral("ZQUserSettingMessageDetainKey");
const QString kSettingCountDownKey = QStringLiteral("ZQUserSettingMessageCountDownKey");
const QString kSettingSystemKey = QStringLiteral("ZQUserSettingMessageSystemKey");
} // namespace

std::shared_ptr<ZQBiddingUserSetting> ZQBiddingUserSetting::resumeSetting()
{
    return kit::make<ZQBiddingUserSetting>();
}

QString ZQBiddingUserSetting::settingFilePath() { return settingFilePath(SessionBoard::current().userId); }

QString ZQBiddingUserSetting::settingFilePath(const QString &userId)
{
    const QString folder = ZQBiddingPathManager::sharedManager().pathForUserSetting(userId);
    // Appends the file name to the user's folder, giving for example
    // root/ZQAdminUsers/ab_1/ZQUserSetting/ZQUserSetting. A null folder stays null.
    return folder.isNull() ? QString() : folder + QStringLiteral("/ZQUserSetting");
}

void ZQBiddingUserSetting::initSubObjects()
{
    ZQBaseSetting::initSubObjects();
    // The path is fixed here from the session at load time. Later saves go through archive_, so a
    // later sign-in does not move this object to another file.
    archive_ = ArchivedDictionary(settingFilePath(), QStringLiteral("ZQUserSettingDictionaryKey"));
    const QVariantMap stored = archive_.values();
    // With no stored data the defaults stand: record flag on, service mode, and all counters 0.
    if (!stored.isEmpty()) {
        userRecordServiceType_ = kit::boolValue(stored.value(kRecordKey));
        userServiceType_ = ZQUserServiceType(kit::integerValue(stored.value(kServiceTypeKey)));
        detainCount_ = kit::integerValue(stored.value(kSettingDetainKey));
        countDownCount_ = kit::integerValue(stored.value(kSettingCountDownKey));
        systemCount_ = kit::integerValue(stored.value(kSettingSystemKey));
    }
    // The snapshot is taken after loading, so a new object owes nothing and later comparisons
    // start from the file's contents.
    written_ = theDictionary();
}

QVariantMap ZQBiddingUserSetting::theDictionary() const
{
    return {
        {kRecordKey, userRecordServiceType_},
        {kServiceTypeKey, qint64(userServiceType_)},
        {kSettingDetainKey, detainCount_},
        {kSettingCountDownKey, countDownCount_},
        {kSettingSystemKey, systemCount_},
    };
}

bool ZQBiddingUserSetting::saveSetting()
{
    const QVariantMap values = theDictionary();
    if (!archive_.save(values)) {
        // A file that cannot be read is never written (it has its own notice): nothing to owe.
        if (!storage()->isUnreadable()) owedSave_.owe(kit::Paths::lastWriteFailure());
        return false;
    }
    // Only a successful write moves the snapshot. A failed one leaves written_ at the file's last
    // contents, which is what the owes methods compare against.
    written_ = values;
    // An archive with no path (nobody signed in) accepts the save but settles no debt, since
    // nothing reached a file.
    if (!storage()->path().isEmpty()) owedSave_.paid();
    return true;
}

bool ZQBiddingUserSetting::owesUnreadCounts() const
{
    if (!isSaveOwed()) return false;
    const QVariantMap values = theDictionary();
    // Only the three counters are compared here. A change in the service mode or the record flag
    // alone returns false.
    for (const QString &key : {kSettingDetainKey, kSettingCountDownKey, kSettingSystemKey})
        if (values.value(key) != written_.value(key)) return true;
    return false;
}

bool ZQBiddingUserSetting::owesServiceMode() const
{
    if (!isSaveOwed()) return false;
    const QVariantMap values = theDictionary();
    return values.value(kServiceTypeKey) != written_.value(kServiceTypeKey) ||
           values.value(kRecordKey) != written_.value(kRecordKey);
}

void ZQBiddingUserSetting::setUserRecordServiceType(bool on)
{
    if (on == userRecordServiceType_) return;
    userRecordServiceType_ = on;
    saveSetting();
}

void ZQBiddingUserSetting::setUserServiceType(ZQUserServiceType type)
{
    if (type == userServiceType_) return;
    userServiceType_ = type;
    saveSetting();
    // This runs after the save is attempted, even when the save failed, so the session and the
    // observers follow the in-memory value.
    SessionBoard::shared()->update([type](Session &s) { s.serviceType = type; });
    OVCommonTools::postNotificationName(QStringLiteral("userServiceTypeChanged"));
}

void ZQBiddingUserSetting::setCounter(qint64 &field, qint64 count)
{
    // Shared by the three counter setters through a reference to the field. An equal count skips
    // the write.
    if (count == field) return;
    field = count;
    saveSetting();
}

void ZQBiddingUserSetting::setUserNewMessageDetainCount(qint64 count) { setCounter(detainCount_, count); }

void ZQBiddingUserSetting::setUserNewMessageCountDownCount(qint64 count) { setCounter(countDownCount_, count); }

void ZQBiddingUserSetting::setUserNewMessageSystemCount(qint64 count) { setCounter(systemCount_, count); }
