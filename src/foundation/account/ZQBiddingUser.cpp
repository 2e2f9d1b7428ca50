#include "foundation/account/ZQBiddingUser.h"

#include "foundation/storage/ZQBiddingPathManager.h"
#include "kit/core/Values.h"
#include "kit/security/Keychain.h"

namespace {
const QString kPasswordService = QStringLiteral("belvix.password");

QString textOf(const QVariant &value) { return kit::isString(value) ? value.toString() : QString(); }

QDateTime dateOf(const QVariant &value, const QDateTime &fallback)
{
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid()) return fallback;
    return value.toDateTime().toUTC();
}
} // namespace

QDateTime ZQBiddingUser::distantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

QString ZQBiddingUser::defaultKstExpiredMsg()
{
    return QStringLiteral("您的Kesto已过期，无法参与抢单。请及时续签，生意不等人哦！");
}

void ZQBiddingUser::initSubObjects()
{
    ZQBaseModel::initSubObjects();
    userNeedValidate_ = true;
    kstExpired_ = false;
    kstExpiredMsg_ = defaultKstExpiredMsg();
    appInitLastTime_ = distantPast();
    userBidListFreshTimestamp_ = distantPast();
    userOrderListFreshTimestamp_ = distantPast();
    userSysInfoListFreshTimestamp_ = distantPast();
    userCostRecordListFreshTimestamp_ = distantPast();
}

void ZQBiddingUser::encodeWithCoder(QVariantMap &coder) const
{
    // The password is left out on purpose: it is kept in the keychain.
    coder.insert(QStringLiteral("userId"), userId_);
    coder.insert(QStringLiteral("userName"), userName_);
    coder.insert(QStringLiteral("companyName"), userCompanyName_);
    coder.insert(QStringLiteral("userAccess_token"), userAccesstoken_);
    coder.insert(QStringLiteral("userPhoneNumber"), userPhoneNumber_);
    coder.insert(QStringLiteral("hasValidated"), userNeedValidate_);
    coder.insert(QStringLiteral("ppu"), userPPU_);
    if (userLastLoginTime_.isValid()) coder.insert(QStringLiteral("userLastLogin"), userLastLoginTime_);
    coder.insert(QStringLiteral("kstExpired"), kstExpired_);
    coder.insert(QStringLiteral("kstExpiredMsg"), kstExpiredMsg_);
    coder.insert(QStringLiteral("appInitLastTime"), appInitLastTime_);
    coder.insert(QStringLiteral("userBidListFreshTimestamp"), userBidListFreshTimestamp_);
    coder.insert(QStringLiteral("userOrderListFreshTimestamp"), userOrderListFreshTimestamp_);
    coder.insert(QStringLiteral("userSysInfoListFreshTimestamp"), userSysInfoListFreshTimestamp_);
    coder.insert(QStringLiteral("userCostRecordListFreshTimestamp"), userCostRecordListFreshTimestamp_);
}

void ZQBiddingUser::initWithCoder(const kit::ArchiveReader &coder)
{
    ZQBaseModel::initWithCoder(coder);
    userId_ = coder.string(QStringLiteral("userId")).value_or(QString());
    userName_ = coder.string(QStringLiteral("userName")).value_or(QString());
    userCompanyName_ = coder.string(QStringLiteral("companyName")).value_or(QString());
    userAccesstoken_ = coder.string(QStringLiteral("userAccess_token")).value_or(QString());
    userPhoneNumber_ = coder.string(QStringLiteral("userPhoneNumber")).value_or(QString());
    userNeedValidate_ = coder.boolean(QStringLiteral("hasValidated")).value_or(true);
    userPPU_ = coder.string(QStringLiteral("ppu")).value_or(QString());
    userLastLoginTime_ = coder.date(QStringLiteral("userLastLogin")).value_or(QDateTime());
    kstExpired_ = coder.boolean(QStringLiteral("kstExpired")).value_or(false);
    kstExpiredMsg_ = coder.string(QStringLiteral("kstExpiredMsg")).value_or(defaultKstExpiredMsg());
    appInitLastTime_ = coder.date(QStringLiteral("appInitLastTime")).value_or(distantPast());
    userBidListFreshTimestamp_ = coder.date(QStringLiteral("userBidListFreshTimestamp")).value_or(distantPast());
    userOrderListFreshTimestamp_ = coder.date(QStringLiteral("userOrderListFreshTimestamp")).value_or(distantPast());
    userSysInfoListFreshTimestamp_ =
        coder.date(QStringLiteral("userSysInfoListFreshTimestamp")).value_or(distantPast());
    userCostRecordListFreshTimestamp_ =
        coder.date(QStringLiteral("userCostRecordListFreshTimestamp")).value_or(distantPast());
    if (isValid()) {
        const auto stored = kit::Keychain::shared()->read(kPasswordService, userId_);
        userPassword_ = stored ? QString::fromUtf8(*stored) : QString();
    }
}

void ZQBiddingUser::updateUserInfo(const QVariant &value, const QString &key)
{
    if (key == u"userId") userId_ = textOf(value);
    else if (key == u"userName") userName_ = textOf(value);
    else if (key == u"userPassword") userPassword_ = textOf(value);
    else if (key == u"companyName") userCompanyName_ = textOf(value);
    else if (key == u"userAccess_token") userAccesstoken_ = textOf(value);
    else if (key == u"userPhoneNumber") userPhoneNumber_ = textOf(value);
    else if (key == u"ppu") userPPU_ = textOf(value);
    else if (key == u"hasValidated") userNeedValidate_ = kit::boolValue(value);
    else if (key == u"kstExpired") kstExpired_ = kit::boolValue(value);
    else if (key == u"kstExpiredMsg") kstExpiredMsg_ = kit::isString(value) ? value.toString() : defaultKstExpiredMsg();
    else if (key == u"userLastLogin") userLastLoginTime_ = dateOf(value, QDateTime());
    else if (key == u"appInitLastTime") appInitLastTime_ = dateOf(value, distantPast());
    else if (key == u"userBidListFreshTimestamp") userBidListFreshTimestamp_ = dateOf(value, distantPast());
    else if (key == u"userOrderListFreshTimestamp") userOrderListFreshTimestamp_ = dateOf(value, distantPast());
    else if (key == u"userSysInfoListFreshTimestamp") userSysInfoListFreshTimestamp_ = dateOf(value, distantPast());
    else if (key == u"userCostRecordListFreshTimestamp") userCostRecordListFreshTimestamp_ = dateOf(value, distantPast());
}

bool ZQBiddingUser::isValid() const
{
    // The id names the user's folder and database file, so only ids that are safe there count;
    // the login manager then fails a sign-in with any other id as an invalid user.
    return ZQBiddingPathManager::isUsableUserId(userId_);
}

void ZQBiddingUser::keepPasswordInKeychain() const
{
    if (!isValid()) return;
    auto keychain = kit::Keychain::shared();
    const QByteArray wanted = userPassword_.toUtf8();
    const auto stored = keychain->read(kPasswordService, userId_);
    if (wanted.isEmpty()) {
        if (stored) keychain->remove(kPasswordService, userId_);
    } else if (!stored || *stored != wanted) {
        keychain->write(kPasswordService, userId_, wanted);
    }
}
