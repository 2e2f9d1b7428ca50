/*
 * Runs sign-in in two steps, plus sign-out. The account-server passport step asks for a captcha
 * image when the server demands one, then makes the answer's record current through the user
 * history. The business-server step then fills that current record and saves it. Each request
 * keeps its completion callback in its own slot, and finish() empties the slot before calling it.
 * Data sources report to the shared Relay, and the delegate methods route each report by network
 * tag. logSignIn adds sign-in outcomes to the usage log.
 */
#include "foundation/account/ZQLoginManager.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/account/ZQLoginDataSource.h"
#include "foundation/account/ZQLoginManagerDelegate.h"
#include "foundation/account/ZQLoginPassportDataSource.h"
#include "foundation/account/ZQLogoutDataSource.h"
#include "foundation/account/ZQPassportValidCodeDelegate.h"
#include "foundation/account/ZQPassportValidateCodeDataSource.h"
#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Clock.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

namespace {

// The sign-in event's type in the usage log.
constexpr qint64 kSignInEventType = 26;

kit::Error unknownError() { return appError(ZQLoginErrorUnknown, UnknownErrorText); }
kit::Error invalidUserError() { return appError(ZQLoginErrorInvalidUser, QStringLiteral("服务端返回无效用户")); }

// Looked up at each use rather than kept: a change of account makes the setting manager load a new
// history, so a pointer held from before could be the old one.
std::shared_ptr<ZQBiddingUserHistory> userHistory() { return ZQBiddingSettingManager::sharedManager()->userHistory(); }

std::shared_ptr<ZQBiddingUser> currentUser()
{
    const auto history = userHistory();
    return history ? history->currentUser() : nullptr;
}

} // namespace

// What the data sources hold as their delegate: a shared object, so that the manager itself
// need not be one. The manager detaches it when it goes; a message that arrives later (or
// while the manager is being destroyed by a callback of its own) reaches nobody.
class ZQLoginManager::Relay : public OVDataSourceDelegate {
public:
    explicit Relay(ZQLoginManager *manager) : manager_(manager) {}
    void detach() { manager_ = nullptr; }

    void dataSourceWillStart(OVDataSource *dataSource) override
    {
        if (manager_) manager_->dataSourceWillStart(dataSource);
    }
    void dataSourceDidFinish(OVDataSource *dataSource) override
    {
        if (manager_) manager_->dataSourceDidFinish(dataSource);
    }
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override
    {
        if (manager_) manager_->dataSourceFailed(dataSource, error);
    }
    void dataSourceCancelled(OVDataSource *dataSource) override
    {
        if (manager_) manager_->dataSourceCancelled(dataSource);
    }

private:
    ZQLoginManager *manager_;
};

ZQLoginManager::ZQLoginManager() : relay_(std::make_shared<Relay>(this)) {}

// Detaches rather than destroys: data sources hold only a weak pointer to the relay, and one that
// has locked it during a callback still keeps it alive; after this its messages go nowhere.
ZQLoginManager::~ZQLoginManager() { relay_->detach(); }

void ZQLoginManager::finish(Handle &slot, const QVariant &data, const kit::Error &error)
{
    // Moved out and cleared before the call, so a callback that starts the next request may set
    // the slot again without it being wiped afterwards. A callback that destroys the manager is
    // also never followed by a member access.
    Handle handle = std::move(slot);
    slot = nullptr;
    if (handle) handle(data, error);
}

// --- account server ----------------------------------------------------------------------

void ZQLoginManager::ZQLoginPassportWithUserName(const QString &userName, const QString &password, const QString &validCode,
                                                 Handle handle)
{
    // Stored before the input checks, so the empty-input errors below reach this same callback.
    passportTaskFinish_ = std::move(handle);
    const bool noName = OVCommonTools::isEmptyString(userName);
    const bool noPassword = OVCommonTools::isEmptyString(password);
    kit::Error input;
    // Both empty gets its own code first; for example an empty name with password "x" gives
    // ZQLoginErrorEmptyUserName.
    if (noName && noPassword) input = appError(ZQLoginErrorEmptyUserNameAndPassword, QStringLiteral("用户名和密码为空"));
    else if (noName) input = appError(ZQLoginErrorEmptyUserName, QStringLiteral("用户名为空"));
    else if (noPassword) input = appError(ZQLoginErrorEmptyPassword, QStringLiteral("密码为空"));
    if (input) {
        // The callback stays set: the next attempt may answer it. Called through a copy, since
        // it may end this manager's life.
        if (const Handle handle = passportTaskFinish_) handle(QVariant(), input);
        return;
    }
    // Created once and reused, so a later captcha attempt goes through the same data source and
    // its stored user name and password.
    if (!loginPassportDataSource_)
        loginPassportDataSource_ = kit::make<ZQLoginPassportDataSource>(std::weak_ptr<OVDataSourceDelegate>(relay_));
    loginPassportDataSource_->setUserName(userName);
    loginPassportDataSource_->setPassword(password);
    // vcodeKey_ stays empty until passportFailed has stored a key from a captcha demand.
    loginPassportDataSource_->startLoginPassortWithValidCode(validCode, vcodeKey_);
}

void ZQLoginManager::ZQPassportValidCodeImage()
{
    // Without a key from an earlier captcha demand there is nothing to fetch, and the delegate is
    // not told.
    if (OVCommonTools::isEmptyString(vcodeKey_)) return;
    if (!passportVcodeDataSource_)
        passportVcodeDataSource_ = kit::make<ZQPassportValidateCodeDataSource>(std::weak_ptr<OVDataSourceDelegate>(relay_));
    passportVcodeDataSource_->passportValidateCode(vcodeKey_);
}

void ZQLoginManager::passportFinished(OVDataSource *dataSource)
{
    const QVariant data = dataSource->data();
    const auto history = userHistory();
    // A non-map answer or a missing history is logged and fails with the unknown error, and the
    // raw answer is passed on.
    if (!kit::isDictionary(data) || !history) {
        logSignIn(unknownError());
        finish(passportTaskFinish_, data, unknownError());
        return;
    }
    const QVariantMap copy = data.toMap();

    // The current record is refreshed only for its own account; an answer for another account
    // (or without a usable id) never touches it.
    auto record = kit::make<ZQBiddingUser>();
    record->updateUserInfo(copy.value(QStringLiteral("userId")), QStringLiteral("userId"));
    const auto current = history->currentUser();
    // Example: current id "A" and an answer id "A" reuse the current record, so its ppu and last
    // login are refreshed in place. An answer id "B", or none, builds a fresh record and counts as
    // new.
    const bool isNew = !(current && record->isValid() && current->userId() == record->userId());
    if (!isNew) record = current;
    record->updateUserInfo(copy.value(QStringLiteral("ppu")), QStringLiteral("ppu"));
    record->updateUserInfo(kit::Clock::shared()->now(), QStringLiteral("userLastLogin"));
    // An answer without a usable id fails here, before anything becomes current.
    if (!record->isValid()) {
        finish(passportTaskFinish_, copy, invalidUserError());
        return;
    }

    // For the same account this only refreshes the record's ppu and last login and saves. For
    // another account it makes the record current and runs the account-changed handler.
    history->changeLoginWithUser(record);
    // Only a new account stores the typed name and password. Each update is a separate save with
    // its own notifications.
    if (isNew) {
        // A new account prepares the application again, which loads a new history.
        const auto now = userHistory();
        now->updateUserInfo(loginPassportDataSource_->userName(), QStringLiteral("userName"));
        now->updateUserInfo(loginPassportDataSource_->password(), QStringLiteral("userPassword"));
    }
    finish(passportTaskFinish_, copy, {});
}

void ZQLoginManager::passportFailed(OVDataSource *dataSource, const kit::Error &error)
{
    kit::Error failure = error;
    // A captcha demand carries its key under "data"/"vcodekey". With a key, the image is fetched
    // and the callback is not called and nothing is logged: the user retries through
    // ZQLoginPassportWithUserName, which sends that key.
    if (error.code == ZQLoginErrorNeedCaptcha) {
        const QVariant key = kit::lookupPath(dataSource->data(), {QStringLiteral("data"), QStringLiteral("vcodekey")});
        if (kit::isString(key) && !OVCommonTools::isEmptyString(key.toString())) {
            vcodeKey_ = key.toString();
            ZQPassportValidCodeImage();
            return;
        }
        failure = unknownError(); // a captcha wanted without a key: nothing to show
    }
    logSignIn(failure);
    finish(passportTaskFinish_, dataSource->data(), failure);
}

void ZQLoginManager::captchaFinished(OVDataSource *dataSource)
{
    const QVariant data = dataSource->data();
    const auto delegate = passportValidCodeDelegate();
    if (!delegate) return;
    // Only a non-empty byte array counts as an image; anything else tells the delegate about the
    // unknown error. With no delegate the answer is dropped.
    if (data.typeId() == QMetaType::QByteArray && !data.toByteArray().isEmpty()) delegate->didGetValidCodeImageData(data.toByteArray());
    else delegate->failedGetValidCodeImageData(unknownError());
}

// --- business server ---------------------------------------------------------------------

void ZQLoginManager::ZQLoginWithHandle(Handle handle)
{
    taskFinish_ = std::move(handle);
    if (!loginDataSource_) loginDataSource_ = kit::make<ZQLoginDataSource>(std::weak_ptr<OVDataSourceDelegate>(relay_));
    loginDataSource_->startLogin();
}

void ZQLoginManager::loginFinished(OVDataSource *dataSource)
{
    // The business answer's fields sit under "data", which must be a map.
    const QVariant inner = kit::lookup(dataSource->data(), QStringLiteral("data"));
    if (!kit::isDictionary(inner)) {
        logSignIn(unknownError());
        finish(taskFinish_, inner, unknownError());
        return;
    }
    const QVariantMap copy = inner.toMap();
    const auto history = userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    if (user) {
        user->updateUserInfo(copy.value(QStringLiteral("companyName")), QStringLiteral("companyName"));
        user->updateUserInfo(copy.value(QStringLiteral("hasValidated")), QStringLiteral("hasValidated"));
        const QVariant flag = dataSource->loginFlag();
        // The token is replaced only when the envelope's loginFlag is present and equals 1; an
        // absent flag or 0 keeps the stored token.
        if (!kit::isAbsent(flag) && kit::integerValue(flag) == 1)
            user->updateUserInfo(dataSource->responseUserToken(), QStringLiteral("userAccess_token"));
    }
    if (!user || !user->isValid()) {
        finish(taskFinish_, copy, invalidUserError());
        return;
    }
    // One save covers all three fields and also publishes the new token on SessionBoard.
    history->saveUserHistory();
    logSignIn({});
    finish(taskFinish_, copy, {});
}

// --- sign-out ----------------------------------------------------------------------------

void ZQLoginManager::ZQLogoutWithUserId(const QString &userId, Handle handle)
{
    Q_UNUSED(userId);
    logoutTaskFinish_ = std::move(handle);
    if (!logoutDataSource_) logoutDataSource_ = kit::make<ZQLogoutDataSource>(std::weak_ptr<OVDataSourceDelegate>(relay_));
    // The id sent is always the current record's, and the argument is ignored; it is empty when
    // nobody is signed in.
    const auto user = currentUser();
    logoutDataSource_->setUserId(user ? user->userId() : QString());
    // Nobody signed in: no session to end at the server.
    if (!logoutDataSource_->startLogout()) finish(logoutTaskFinish_, QVariant(), {});
}

// --- data-source delegate ----------------------------------------------------------------

void ZQLoginManager::dataSourceWillStart(OVDataSource *dataSource)
{
    // Only the passport request tells the login delegate that a sign-in starts.
    if (dataSource->networkTag() != EZQNetworkLoginPassportTag) return;
    if (const auto delegate = loginDelegate()) delegate->startLogin();
}

void ZQLoginManager::dataSourceDidFinish(OVDataSource *dataSource)
{
    switch (dataSource->networkTag()) {
    case EZQNetworkLoginPassportTag:
        passportFinished(dataSource);
        break;
    case EZQNetworkPassportValidCodeTag:
        captchaFinished(dataSource);
        break;
    case EZQNetworkLoginTag:
        loginFinished(dataSource);
        break;
    case EZQNetworkLogoutTag:
        // The logout callback gets the answer's "data" and no error; any other tag is ignored.
        finish(logoutTaskFinish_, kit::lookup(dataSource->data(), QStringLiteral("data")), {});
        break;
    default:
        break;
    }
}

void ZQLoginManager::dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
{
    switch (dataSource->networkTag()) {
    case EZQNetworkLoginPassportTag:
        passportFailed(dataSource, error);
        break;
    case EZQNetworkPassportValidCodeTag:
        // A failed captcha fetch goes to the captcha delegate; the passport callback stays
        // pending.
        if (const auto delegate = passportValidCodeDelegate()) delegate->failedGetValidCodeImageData(error);
        break;
    case EZQNetworkLoginTag:
        // Business-login failures are logged here; passport failures are logged inside
        // passportFailed.
        logSignIn(error);
        finish(taskFinish_, kit::lookup(dataSource->data(), QStringLiteral("data")), error);
        break;
    case EZQNetworkLogoutTag:
        finish(logoutTaskFinish_, kit::lookup(dataSource->data(), QStringLiteral("data")), error);
        break;
    default:
        break;
    }
}

void ZQLoginManager::dataSourceCancelled(OVDataSource *dataSource)
{
    // A cancellation finishes its callback with no error, so callers cannot tell it from success
    // by the error alone. A cancelled captcha fetch is ignored.
    switch (dataSource->networkTag()) {
    case EZQNetworkLoginPassportTag:
        finish(passportTaskFinish_, dataSource->data(), {});
        break;
    case EZQNetworkLoginTag:
        finish(taskFinish_, kit::lookup(dataSource->data(), QStringLiteral("data")), {});
        break;
    case EZQNetworkLogoutTag:
        finish(logoutTaskFinish_, kit::lookup(dataSource->data(), QStringLiteral("data")), {});
        break;
    default:
        break;
    }
}

void ZQLoginManager::logSignIn(const kit::Error &failure) const
{
    QVariantMap record{
        {ZQLogKey::co, QStringLiteral("293")},
        {ZQLogKey::cq, OVCommonTools::stringTimeStampFromNSDate(kit::Clock::shared()->now())},
    };
    // The name comes from the last passport attempt of this manager, so a business-server sign-in
    // logs that same name. It is left out when no passport attempt was made.
    if (loginPassportDataSource_ && !loginPassportDataSource_->userName().isNull())
        record.insert(ZQLogKey::userName, loginPassportDataSource_->userName());
    // Failure logs state "0" and the error's text when it has one; success logs state "1" and the
    // current record's id.
    if (failure) {
        record.insert(ZQLogKey::loginState, QStringLiteral("0"));
        if (!failure.localizedDescription.isEmpty()) record.insert(ZQLogKey::failureReason, failure.localizedDescription);
    } else {
        const auto user = currentUser();
        if (user) record.insert(ZQLogKey::sa, user->userId());
        record.insert(ZQLogKey::loginState, QStringLiteral("1"));
    }
    ZQLogEventManager::trackLogEventWithEventType(kSignInEventType, record);
}
