#include "BusinessApi.h"

#include <QJsonDocument>

namespace sandbox {

namespace {
const char *const kCommonHeaders[] = {"ppu", "version", "userId", "platform", "UUID"};
}

BusinessApi::BusinessApi(State &state, Settings &settings) : state_(state), settings_(settings)
{
    addSignInCalls(*this);
    addAppCalls(*this);
    addPhoneCalls(*this);
    addLogUploadCall(*this);
    addGrabCalls(*this);
    addBidListCalls(*this);
    addDetailCalls(*this);
    addNoticeCalls(*this);
    addUserCenterCalls(*this);
    addOrderListCalls(*this);
    addReturnCalls(*this);
}

void BusinessApi::addRoute(const QString &path, const QByteArray &method, Access access, Handler handler)
{
    routes_.insert(path, Route{method, access, std::move(handler)});
}

QJsonObject BusinessApi::envelope(const ApiAnswer &a)
{
    QJsonObject result;
    if (a.status == QLatin1String("0")) result = {{"data", a.data}, {"other", a.other}};
    return {{"status", a.status}, {"msg", a.msg}, {"result", result}};
}

QJsonArray BusinessApi::routes() const
{
    QStringList paths = routes_.keys();
    paths.sort();
    QJsonArray out;
    for (const QString &path : std::as_const(paths)) {
        const Route &r = routes_[path];
        out.append(QJsonObject{{"path", path}, {"method", QString::fromLatin1(r.method)}, {"signedIn", r.access == Access::SignedIn}});
    }
    return out;
}

QJsonObject BusinessApi::expiredEnvelope()
{
    return envelope(ApiAnswer::refused(QStringLiteral("ppu过期"), 2001));
}

HttpOutcome BusinessApi::handle(const HttpRequest &request)
{
    const auto route = routes_.constFind(request.path);
    if (route == routes_.constEnd()) return HttpResponse::text(404, QStringLiteral("no such call"));
    if (request.method != route->method) return HttpResponse::text(405, QStringLiteral("use ") + QString::fromLatin1(route->method));

    HttpResponse response;
    response.headers.append({"version", settings_.versionHeader().toLatin1()});
    QJsonObject body;
    Merchant *merchant = nullptr;

    QString missing;
    for (const char *h : kCommonHeaders) {
        if (missing.isEmpty() && !request.hasHeader(h)) missing = QString::fromLatin1(h);
    }
    if (!missing.isEmpty()) {
        body = envelope(ApiAnswer::failed(QStringLiteral("缺少公共参数%1").arg(missing)));
    } else if (request.header("platform") != QLatin1String("2")) {
        body = envelope(ApiAnswer::failed(QStringLiteral("platform参数错误")));
    } else if (merchant = state_.signedIn(request.header("ppu"), request.header("userId"));
               !merchant && route->access == Access::SignedIn) {
        body = expiredEnvelope();
    } else {
        ApiCall call{request, state_, settings_, merchant};
        const ApiAnswer answer = route->handler(call);
        body = envelope(answer);
        if (merchant && !merchant->accessToken.isEmpty()) {
            body.insert("token", merchant->accessToken);
            body.insert("loginFlag", answer.signInAnswer ? 1 : 0);
        }
    }
    response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return response;
}

} // namespace sandbox
