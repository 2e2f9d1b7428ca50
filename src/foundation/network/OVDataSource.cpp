#include "foundation/network/OVDataSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/network/OVRequestTools.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "kit/core/Debug.h"
#include "kit/core/Values.h"

#include <QRegularExpression>

namespace {

std::shared_ptr<ZQBiddingUser> currentUser()
{
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    return history ? history->currentUser() : nullptr;
}

QString headerText(const QVariantMap &headers, const QString &name)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return kit::describe(it.value());
    }
    return QString();
}

QString nonNull(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

// The failure text of an answer: its own when it has one.
QString textOr(const QVariant &text, const QString &fallback)
{
    return kit::isEmptyValue(text) ? fallback : kit::describe(text);
}

// No body at all, or a JSON null.
bool isNoBody(const QVariant &body) { return kit::isAbsent(body) || kit::isNull(body); }

} // namespace

OVDataSource::OVDataSource(std::weak_ptr<OVDataSourceDelegate> delegate) : delegate_(std::move(delegate)) {}

OVDataSource::~OVDataSource()
{
    // The request may outlive this object only while it still runs; nobody hears of it then.
    if (request_) request_->setDelegate({});
}

void OVDataSource::postConstruct()
{
    ZQBaseModel::postConstruct();
    createRequest();
}

bool OVDataSource::isAccountServerTag(qint64 tag)
{
    return tag == EZQNetworkLoginPassportTag || tag == EZQNetworkPassportValidCodeTag;
}

QVariantMap OVDataSource::commonHeaderFields()
{
    const auto user = currentUser();
    return {
        {QStringLiteral("ppu"), user ? nonNull(user->userPPU()) : QStringLiteral("")},
        {QStringLiteral("version"), OVCommonTools::appBundleBuildVersion()},
        {QStringLiteral("userId"), user ? nonNull(user->userId()) : QStringLiteral("")},
        {QStringLiteral("platform"), QStringLiteral("2")},
        {QStringLiteral("UUID"), OVUDIDUtil::UDID()},
    };
}

void OVDataSource::createRequest()
{
    if (request_) {
        request_->setDelegate({});
        request_->cancel();
    }
    const auto self = std::dynamic_pointer_cast<OVDataSource>(shared_from_this());
    request_ = std::make_shared<OVBaseRequest>(std::weak_ptr<OVRequestDelegate>(self), QString(), 0);
    request_->requestHeaderFieldValueDictionary() = commonHeaderFields();
    kit::debugLine(QStringLiteral("header:") + kit::describe(kit::redacted(request_->requestHeaderFieldValueDictionary())));
}

void OVDataSource::start()
{
    if (!request_) return;
    // The business envelope is judged with its HTTP status, so every status reaches the
    // parse; the account server's answers count only with a 2xx status.
    if (isAccountServerTag(networkTag_)) request_->setAcceptedStatusRange(200, 299);
    else request_->setAcceptedStatusRange(100, 599);
    request_->start();
}

void OVDataSource::cancel()
{
    if (request_) request_->cancel();
}

// --- request events ---------------------------------------------------------------------

void OVDataSource::requestWillStart(OVBaseRequest &request)
{
    Q_UNUSED(request);
    if (auto d = delegate()) d->dataSourceWillStart(this);
}

void OVDataSource::requestDidFinish(OVBaseRequest &request)
{
    kit::debugLine(QStringLiteral("requestURL:") + kit::redactedText(request.requestURL()));
    const kit::Error error = parseServerData(request.responseJSONObject());
    // Only accepted answers go to the response cache; sign-in answers carry the session and
    // never do.
    request.setResponseAccepted(!error.isSet() && networkTag_ != EZQNetworkLoginTag && !isAccountServerTag(networkTag_));
    const auto d = delegate();
    if (!d) return;
    if (error.isSet()) d->dataSourceFailed(this, OVRequestTools::filterNetworkError(error));
    else d->dataSourceDidFinish(this);
}

void OVDataSource::requestFailed(OVBaseRequest &request, const kit::Error &error)
{
    Q_UNUSED(request);
    if (auto d = delegate()) d->dataSourceFailed(this, OVRequestTools::filterNetworkError(error));
}

void OVDataSource::requestCanceled(OVBaseRequest &request)
{
    Q_UNUSED(request);
    if (auto d = delegate()) d->dataSourceCancelled(this);
}

void OVDataSource::requestProgress(OVBaseRequest &request, double fraction)
{
    Q_UNUSED(request);
    if (auto d = delegate()) d->dataSourceProgress(this, fraction);
}

// --- parse -----------------------------------------------------------------------------

kit::Error OVDataSource::parseServerData(const QVariant &body)
{
    if (networkTag_ == EZQNetworkLoginPassportTag) return parseAccountLogin(body);
    if (networkTag_ == EZQNetworkPassportValidCodeTag) return parseAccountCaptcha(body);
    return parseBusinessEnvelope(body);
}

kit::Error OVDataSource::parseAccountLogin(const QVariant &body)
{
    const QVariant code = kit::lookup(body, QStringLiteral("code"));
    // A code sent as the number 0 counts like the text "0".
    if (!kit::isAbsent(code) && !kit::isNull(code) && kit::describe(code) == QLatin1String("0")) {
        const QString ppu = ppuOfResponse();
        if (ppu.isEmpty()) {
            data_ = body;
        } else {
            QVariantMap withPpu = body.toMap();
            withPpu.insert(QStringLiteral("ppu"), ppu);
            data_ = withPpu;
        }
        return {};
    }
    data_ = isNoBody(body) ? QVariant() : body;
    return appError(kit::integerValue(code), textOr(kit::lookup(body, QStringLiteral("errorMsg")), UnknownErrorText));
}

kit::Error OVDataSource::parseAccountCaptcha(const QVariant &body)
{
    if (!kit::isDictionary(body)) {
        data_ = isNoBody(body) ? QVariant() : body;
        return {};
    }
    return appError(kit::integerValue(kit::lookup(body, QStringLiteral("code"))),
                   textOr(kit::lookup(body, QStringLiteral("msg")), UnknownErrorText));
}

kit::Error OVDataSource::parseBusinessEnvelope(const QVariant &body)
{
    const qint64 status = request_ ? request_->responseStatusCode() : -1;
    if (isNoBody(body)) return appError(status, UnknownErrorText);

    const QVariant rawStatus = kit::lookup(body, QStringLiteral("status"));
    const bool hasStatus = !kit::isAbsent(rawStatus) && !kit::isNull(rawStatus);
    const QString statusText = kit::isString(rawStatus) ? rawStatus.toString() : (hasStatus ? kit::describe(rawStatus) : QString());

    if (status >= 500) return appError(status, QStringLiteral("服务器内部错误"));
    if (status < 200 || status > 206) return appError(status, UnknownErrorText);
    if (!hasStatus || statusText != QLatin1String("0"))
        return appError(hasStatus ? kit::integerValue(statusText) : 0, textOr(kit::lookup(body, QStringLiteral("msg")), UnknownErrorText));

    if (kit::Error e = updateAppVersion()) return e;
    if (kit::Error e = singleDeviceLogin(body)) return e;
    if (kit::Error e = ppuExpired(body)) return e;
    data_ = kit::lookup(body, QStringLiteral("result"));
    return {};
}

kit::Error OVDataSource::updateAppVersion() const
{
    if (!request_) return {};
    QString version = headerText(request_->responseHeaders(), QStringLiteral("version"));
    if (OVCommonTools::isEmptyString(version)) return {};
    // "35F": build 35, and the update is forced.
    const bool forced = version.contains(u'F');
    if (forced) version.chop(1);
    if (kit::integerValue(version) <= kit::integerValue(OVCommonTools::appBundleBuildVersion())) return {};
    return appError(ErrorCodeUpdate, QStringLiteral("app不是最新版本"), {{QStringLiteral("forceUpdate"), forced}});
}

kit::Error OVDataSource::singleDeviceLogin(const QVariant &body)
{
    loginFlag_ = kit::lookup(body, QStringLiteral("loginFlag"));
    responseUserToken_ = kit::lookup(body, QStringLiteral("token"));
    if (kit::isEmptyValue(responseUserToken_)) return {};
    // 1 marks the business sign-in's own answer, whose token becomes the stored one.
    const qint64 flag = kit::integerValue(loginFlag_);
    if (!kit::isAbsent(loginFlag_) && (flag == 1 || flag == -1)) return {};
    const auto user = currentUser();
    if (!user || user->userAccesstoken() == kit::describe(responseUserToken_)) return {};
    return appError(ErrorCodeOtherDevice, QStringLiteral("多设备登录异常，请稍后重新尝试。"));
}

kit::Error OVDataSource::ppuExpired(const QVariant &body)
{
    const QVariant data = kit::lookupPath(body, {QStringLiteral("result"), QStringLiteral("data")});
    if (!kit::isDictionary(data)) return {};
    const QVariant status = kit::lookup(data, QStringLiteral("status"));
    if (kit::isAbsent(status) || kit::integerValue(status) != ErrorCodeExpired) return {};
    return appError(ErrorCodeExpired, QStringLiteral("ppu过期"));
}

QString OVDataSource::ppuOfSetCookie(const QString &setCookie)
{
    if (OVCommonTools::isEmptyString(setCookie)) return QString();
    static const QRegularExpression pattern(QStringLiteral("PPU=\"[A-Z0-9a-z._%+-=&]*"));
    const QRegularExpressionMatch m = pattern.match(setCookie);
    if (!m.hasMatch()) return QString();
    // The value itself is a secret: the line says only that one was found.
    kit::debugLine(QStringLiteral("PPU=\"<redacted>"));
    return m.captured(0).mid(5);
}

QString OVDataSource::ppuOfResponse() const
{
    if (!request_) return QString();
    return ppuOfSetCookie(headerText(request_->responseHeaders(), QStringLiteral("Set-Cookie")));
}
