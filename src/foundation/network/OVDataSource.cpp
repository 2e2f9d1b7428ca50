/*
 * Wraps one OVBaseRequest for a data source and turns its raw HTTP answers into business results
 * for an OVDataSourceDelegate. postConstruct creates the request with the session's common header
 * fields and a status window of 100-599. Each request message is forwarded to the delegate, and a
 * finished answer first passes parseServerData, whose error turns it into a failure.
 * parseServerData checks the body, the HTTP status and the "status" envelope, then looks for a
 * newer app build, a token from another device and an expired ppu, and only then stores "result"
 * in data_. Errors go through OVRequestTools::filterNetworkError before the delegate sees them.
 */
#include "foundation/network/OVDataSource.h"

#include "foundation/network/ErrorDomain.h"
#include "foundation/network/OVRequestTools.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "kit/core/Debug.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/net/NetError.h"

#include <QRegularExpression>

namespace {
// A null ppu or user id, as a signed-out session has, is sent as an empty text.
QString nonNull(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }
} // namespace

OVDataSource::OVDataSource(std::weak_ptr<OVDataSourceDelegate> delegate) : delegate_(std::move(delegate))
{
    kit::requireMade(this, "OVDataSource");
}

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

QVariantMap OVDataSource::commonHeaderFields()
{
    const Session session = SessionBoard::current();
    return {
        {QStringLiteral("ppu"), nonNull(session.ppu)},
        {QStringLiteral("version"), OVCommonTools::appBundleBuildVersion()},
        {QStringLiteral("userId"), nonNull(session.userId)},
        {QStringLiteral("platform"), QStringLiteral("2")},
        {QStringLiteral("UUID"), OVUDIDUtil::UDID()},
    };
}

void OVDataSource::createRequest()
{
    // Alive to the end, also when the delegate lets go of it on hearing of the cancellation.
    const auto self = std::dynamic_pointer_cast<OVDataSource>(shared_from_this());
    if (request_) {
        // Read before the cancel so the state of the replaced call is known; with its delegate
        // cleared, the old request tells nobody, so this object reports the cancellation itself.
        const bool wasRunning = request_->isExecuting();
        request_->setDelegate({});
        request_->cancel();
        // The call of the request it replaces ends here, as a cancellation.
        if (wasRunning) {
            if (auto d = delegate()) d->dataSourceCancelled(this);
        }
    }
    request_ = std::make_shared<OVBaseRequest>(std::weak_ptr<OVRequestDelegate>(self), QString(), 0);
    // The business envelope is judged with its HTTP status, so every status reaches the parse.
    request_->setAcceptedStatusRange(100, 599);
    // The header fields are a snapshot of the session at creation; a later session change reaches
    // them only through another createRequest or by editing the dictionary.
    request_->requestHeaderFieldValueDictionary() = commonHeaderFields();
    if (kit::isDebugEnabled())
        kit::debugLine(QStringLiteral("header:") + kit::describe(kit::redacted(request_->requestHeaderFieldValueDictionary())));
}

void OVDataSource::start()
{
    if (request_) request_->start();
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
    if (kit::isDebugEnabled()) kit::debugLine(QStringLiteral("requestURL:") + kit::redactedText(request.requestURL()));
    const kit::Error error = parseServerData(request.responseJSONObject());
    // Only accepted answers go to the response cache, and none of the sign-in calls.
    request.setResponseAccepted(!error.isSet() && mayCacheAnswers());
    const auto d = delegate();
    if (!d) return;
    if (error.isSet()) d->dataSourceFailed(this, OVRequestTools::filterNetworkError(error));
    else d->dataSourceDidFinish(this);
}

void OVDataSource::requestFailed(OVBaseRequest &request, const kit::Error &error)
{
    Q_UNUSED(request);
    const auto d = delegate();
    if (!d) return;
    // A cancellation is one whatever domain it comes in.
    if (kit::isCancel(error)) d->dataSourceCancelled(this);
    else d->dataSourceFailed(this, OVRequestTools::filterNetworkError(error));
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

QString OVDataSource::responseHeaderText(const QString &name) const
{
    if (!request_) return QString();
    const QVariantMap headers = request_->responseHeaders();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // Header names are kept as received, so the name is matched without regard to case; the
        // first match in key order wins.
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return kit::describe(it.value());
    }
    return QString();
}

QString OVDataSource::failureText(const QVariant &text)
{
    // A value that kit counts as empty becomes the generic unknown-error text.
    return kit::isEmptyValue(text) ? UnknownErrorText : kit::describe(text);
}

bool OVDataSource::isNoBody(const QVariant &body) { return kit::isAbsent(body) || kit::isNull(body); }

bool OVDataSource::isAcceptedEnvelope(const QVariant &body)
{
    const QVariant status = kit::lookup(body, QStringLiteral("status"));
    if (kit::isAbsent(status) || kit::isNull(status)) return false;
    // A numeric status is compared through its text, so both the number 0 and the text "0" pass.
    return (kit::isString(status) ? status.toString() : kit::describe(status)) == QLatin1String("0");
}

kit::Error OVDataSource::parseServerData(const QVariant &body)
{
    // -1 when no request exists, which turns any body into the unknown-error failure below.
    const qint64 status = request_ ? request_->responseStatusCode() : -1;
    // Checks run in order and the first hit wins: no body, any 5xx status, anything outside
    // 200-206, then a refused envelope.
    if (isNoBody(body)) return appError(status, UnknownErrorText);

    if (status >= 500) return appError(status, QStringLiteral("服务器内部错误"));
    if (status < 200 || status > 206) return appError(status, UnknownErrorText);
    if (!isAcceptedEnvelope(body)) {
        const QVariant rawStatus = kit::lookup(body, QStringLiteral("status"));
        const bool hasStatus = !kit::isAbsent(rawStatus) && !kit::isNull(rawStatus);
        const QString statusText = kit::isString(rawStatus) ? rawStatus.toString() : kit::describe(rawStatus);
        // Example: {"status":"3","msg":""} gives an error coded 3 with the unknown-error text; a
        // missing status gives code 0.
        return appError(hasStatus ? kit::integerValue(statusText) : 0, failureText(kit::lookup(body, QStringLiteral("msg"))));
    }

    // The header and session checks run only on an accepted envelope, and data_ keeps its old
    // value whenever one of them fails.
    if (kit::Error e = updateAppVersion()) return e;
    if (kit::Error e = singleDeviceLogin(body)) return e;
    if (kit::Error e = ppuExpired(body)) return e;
    data_ = kit::lookup(body, QStringLiteral("result"));
    return {};
}

kit::Error OVDataSource::updateAppVersion() const
{
    QString version = responseHeaderText(QStringLiteral("version"));
    if (OVCommonTools::isEmptyString(version)) return {};
    // "35F": build 35, and the update is forced.
    const bool forced = version.contains(u'F');
    if (forced) version.chop(1);
    // Example: header "36F" against build 35 gives a forced update error; "35" against build 35
    // gives none.
    if (kit::integerValue(version) <= kit::integerValue(OVCommonTools::appBundleBuildVersion())) return {};
    return appError(ErrorCodeUpdate, QStringLiteral("app不是最新版本"), {{QStringLiteral("forceUpdate"), forced}});
}

kit::Error OVDataSource::singleDeviceLogin(const QVariant &body)
{
    // Both fields are stored for every accepted envelope, even when the token is empty.
    loginFlag_ = kit::lookup(body, QStringLiteral("loginFlag"));
    responseUserToken_ = kit::lookup(body, QStringLiteral("token"));
    if (kit::isEmptyValue(responseUserToken_)) return {};
    // 1 marks the business sign-in's own answer, whose token becomes the stored one.
    const qint64 flag = kit::integerValue(loginFlag_);
    // An answer flagged 1 or -1 never counts as a sign-in elsewhere, whatever its token.
    if (!kit::isAbsent(loginFlag_) && (flag == 1 || flag == -1)) return {};
    const Session session = SessionBoard::current();
    // Only a signed-in session whose token differs from the answer's raises the other-device
    // error.
    if (!session.isSignedIn() || session.accessToken == kit::describe(responseUserToken_)) return {};
    return appError(ErrorCodeOtherDevice, QStringLiteral("多设备登录异常，请稍后重新尝试。"));
}

kit::Error OVDataSource::ppuExpired(const QVariant &body)
{
    const QVariant data = kit::lookupPath(body, {QStringLiteral("result"), QStringLiteral("data")});
    if (!kit::isDictionary(data)) return {};
    const QVariant status = kit::lookup(data, QStringLiteral("status"));
    // Only result.data.status equal to 2001 counts; the outer envelope has already passed by then.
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
    // mid(5) drops the five characters PPU=" and returns the value as far as the pattern reaches.
    return m.captured(0).mid(5);
}
