/*
 * Drives the user record's defaults, archiving and updates from one static table. Each entry binds
 * an archive key to a text, flag or date member, together with a fallback. Fields that carry a
 * keychain service are never archived; they are kept in the keychain under the user id.
 * unstoredSecrets_ lists the keys whose value in memory the keychain does not hold yet:
 * initWithCoder and updateUserInfo add keys to it, and storeSecrets writes or removes those
 * values, keeping only the keys it could not store.
 */
#include "foundation/account/ZQBiddingUser.h"

#include "foundation/storage/ZQBiddingPathManager.h"
#include "kit/core/Debug.h"
#include "kit/core/Values.h"
#include "kit/security/Keychain.h"

#include <variant>

namespace {
// Any value that is not text, including an absent one, yields the fallback.
QString textOf(const QVariant &value, const QString &fallback) { return kit::isString(value) ? value.toString() : fallback; }

// Only a valid QDateTime is taken, converted to UTC; texts, numbers and invalid dates give the
// fallback.
QDateTime dateOf(const QVariant &value, const QDateTime &fallback)
{
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid()) return fallback;
    return value.toDateTime().toUTC();
}
} // namespace

struct ZQBiddingUser::Field {
    QString key;
    // Texts take a text (else the fallback), flags the value's boolean reading, dates a
    // valid date (else the fallback). An invalid date is left out of the archive.
    std::variant<QString ZQBiddingUser::*, bool ZQBiddingUser::*, QDateTime ZQBiddingUser::*> member;
    QVariant fallback; // a new record's value, and the value of a key missing from an archive
    // Secrets only: the keychain service under which the value is kept, per user id.
    QString keychainService = QString();
};

// The table is built once, on the first call. Its order is the order in which fields are encoded,
// read and defaulted.
const std::vector<ZQBiddingUser::Field> &ZQBiddingUser::fields()
{
    static const std::vector<Field> table = {
        {QStringLiteral("userId"), &ZQBiddingUser::userId_, QString()},
        {QStringLiteral("userName"), &ZQBiddingUser::userName_, QString()},
        {QStringLiteral("userPassword"), &ZQBiddingUser::userPassword_, QString(), QStringLiteral("belvix.password")},
        {QStringLiteral("companyName"), &ZQBiddingUser::userCompanyName_, QString()},
        {QStringLiteral("userAccess_token"), &ZQBiddingUser::userAccesstoken_, QString(), QStringLiteral("belvix.token")},
        {QStringLiteral("userPhoneNumber"), &ZQBiddingUser::userPhoneNumber_, QString()},
        {QStringLiteral("hasValidated"), &ZQBiddingUser::userNeedValidate_, true},
        {QStringLiteral("ppu"), &ZQBiddingUser::userPPU_, QString(), QStringLiteral("belvix.ppu")},
        {QStringLiteral("userLastLogin"), &ZQBiddingUser::userLastLoginTime_, QDateTime()},
        {QStringLiteral("kstExpired"), &ZQBiddingUser::kstExpired_, false},
        {QStringLiteral("kstExpiredMsg"), &ZQBiddingUser::kstExpiredMsg_, defaultKstExpiredMsg()},
        {QStringLiteral("appInitLastTime"), &ZQBiddingUser::appInitLastTime_, distantPast()},
        {QStringLiteral("userBidListFreshTimestamp"), &ZQBiddingUser::userBidListFreshTimestamp_, distantPast()},
        {QStringLiteral("userOrderListFreshTimestamp"), &ZQBiddingUser::userOrderListFreshTimestamp_, distantPast()},
        {QStringLiteral("userSysInfoListFreshTimestamp"), &ZQBiddingUser::userSysInfoListFreshTimestamp_, distantPast()},
        {QStringLiteral("userCostRecordListFreshTimestamp"), &ZQBiddingUser::userCostRecordListFreshTimestamp_, distantPast()},
    };
    return table;
}

// A linear search over the table. Unknown keys give nullptr, which makes updateUserInfo ignore
// them.
const ZQBiddingUser::Field *ZQBiddingUser::fieldForKey(const QString &key)
{
    for (const Field &f : fields())
        if (f.key == key) return &f;
    return nullptr;
}

// A valid year-1 UTC date serves as the "never" stamp. Unlike userLastLogin's invalid default, it
// is written into the archive.
QDateTime ZQBiddingUser::distantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

QString ZQBiddingUser::defaultKstExpiredMsg()
{
    return QStringLiteral("您的Kesto已过期，无法参与抢单。请及时续签，生意不等人哦！");
}

void ZQBiddingUser::initSubObjects()
{
    ZQBaseModel::initSubObjects();
    for (const Field &f : fields()) {
        // Each member gets its fallback converted to the member's own type; for example,
        // kstExpired_ becomes false and appInitLastTime_ becomes distantPast().
        std::visit([&](auto member) { this->*member = f.fallback.value<std::remove_reference_t<decltype(this->*member)>>(); },
                   f.member);
    }
}

void ZQBiddingUser::encodeWithCoder(QVariantMap &coder) const
{
    for (const Field &f : fields()) {
        // Secrets are left out; they live in the keychain.
        if (!f.keychainService.isEmpty()) continue;
        std::visit(
            [&](auto member) {
                const auto &value = this->*member;
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QDateTime>) {
                    // An invalid date is skipped, so reading the archive back gives that key its
                    // fallback.
                    if (!value.isValid()) return;
                }
                coder.insert(f.key, value);
            },
            f.member);
    }
}

void ZQBiddingUser::initWithCoder(const kit::ArchiveReader &coder)
{
    ZQBaseModel::initWithCoder(coder);
    for (const Field &f : fields()) {
        if (auto text = std::get_if<QString ZQBiddingUser::*>(&f.member)) {
            // A missing key, or one of the wrong type, yields the field's fallback.
            this->**text = coder.string(f.key).value_or(f.fallback.toString());
        } else if (auto flag = std::get_if<bool ZQBiddingUser::*>(&f.member)) {
            this->**flag = coder.boolean(f.key).value_or(f.fallback.toBool());
        } else if (auto date = std::get_if<QDateTime ZQBiddingUser::*>(&f.member)) {
            this->**date = coder.date(f.key).value_or(f.fallback.toDateTime());
        }
    }
    // The secrets: an archive of an earlier version still holds them (they move to the keychain
    // at the next store); otherwise the keychain does.
    unstoredSecrets_.clear();
    for (const Field &f : fields()) {
        if (f.keychainService.isEmpty()) continue;
        QString &value = this->*std::get<QString ZQBiddingUser::*>(f.member);
        // The value was just read from the archive above and is kept; marking the key makes the
        // next storeSecrets move it into the keychain.
        if (coder.has(f.key)) {
            unstoredSecrets_ << f.key;
            continue;
        }
        // The value is cleared before the lookup, so an unusable id, a missing item and a failed
        // read all leave the secret empty.
        value.clear();
        if (!isValid()) continue;
        const kit::Keychain::Item item = kit::Keychain::shared()->lookup(f.keychainService, userId_);
        if (item.status == kit::Keychain::ReadStatus::Found) value = QString::fromUtf8(item.data);
        else if (item.status == kit::Keychain::ReadStatus::Failed)
            kit::debugLine(QStringLiteral("user record: the keychain did not answer for %1; left as it is").arg(f.key));
    }
}

void ZQBiddingUser::updateUserInfo(const QVariant &value, const QString &key)
{
    const Field *f = fieldForKey(key);
    if (!f) return;
    if (auto text = std::get_if<QString ZQBiddingUser::*>(&f->member)) {
        // A non-text value gives the field's fallback; for example, a number for kstExpiredMsg
        // restores the default message. Flags take kit::boolValue, and dates go through dateOf.
        this->**text = textOf(value, f->fallback.toString());
    } else if (auto flag = std::get_if<bool ZQBiddingUser::*>(&f->member)) {
        this->**flag = kit::boolValue(value);
    } else if (auto date = std::get_if<QDateTime ZQBiddingUser::*>(&f->member)) {
        this->**date = dateOf(value, f->fallback.toDateTime());
    }
    // Every update to a secret marks its key once, including a change to empty text, which
    // storeSecrets turns into a removal.
    if (!f->keychainService.isEmpty() && !unstoredSecrets_.contains(key)) unstoredSecrets_ << key;
}

bool ZQBiddingUser::isValid() const
{
    // The id names the user's folder and database file, so only ids that are safe there count;
    // the login manager then fails a sign-in with any other id as an invalid user.
    return ZQBiddingPathManager::isUsableUserId(userId_);
}

bool ZQBiddingUser::hasUnstoredSecrets() const { return !unstoredSecrets_.isEmpty(); }

void ZQBiddingUser::endSession()
{
    // Clears ppu and the token in memory and marks both, so the next storeSecrets removes them
    // from the keychain; the password stays.
    updateUserInfo(QString(), QStringLiteral("ppu"));
    updateUserInfo(QString(), QStringLiteral("userAccess_token"));
}

bool ZQBiddingUser::storeSecrets()
{
    // Without a usable id, nothing can be keyed. This reports success and leaves the marks in
    // place.
    if (!isValid()) return true;
    auto keychain = kit::Keychain::shared();
    QStringList refused;
    for (const QString &key : std::as_const(unstoredSecrets_)) {
        const Field *f = fieldForKey(key);
        // The lookup always succeeds, because keys enter the list only from table fields that
        // carry a keychain service.
        const QByteArray value = (this->*std::get<QString ZQBiddingUser::*>(f->member)).toUtf8();
        const bool stored = value.isEmpty() ? keychain->remove(f->keychainService, userId_)
                                            : keychain->write(f->keychainService, userId_, value);
        if (!stored) refused << key;
    }
    // Only the refused keys stay marked, so a later call retries them. The result is true when all
    // keys were stored.
    unstoredSecrets_ = refused;
    return refused.isEmpty();
}

void ZQBiddingUser::removeStoredSecrets() const
{
    // Removes every secret service for this id, whatever is marked; unstoredSecrets_ is left
    // unchanged.
    if (!isValid()) return;
    auto keychain = kit::Keychain::shared();
    for (const Field &f : fields())
        if (!f.keychainService.isEmpty()) keychain->remove(f.keychainService, userId_);
}
