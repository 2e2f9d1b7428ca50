/*
 * Serves business calls. The constructor registers every route group, and handle checks the route,
 * the method and the common header fields. serve then replays a remembered answer or runs the
 * handler, and wraps the answer in the status/msg/result envelope. For calls that change state, an
 * answer sent with a requestId is kept in State under userId, path and id, with a SHA-256
 * fingerprint of the request: a resend gets the stored answer, and the same id with other content
 * is refused. Every envelope whose merchant holds a token also carries that token and loginFlag.
 */
#include "BusinessApi.h"

#include <QCryptographicHash>
#include <QJsonDocument>

namespace sandbox {

namespace {
// handle checks these in this order and names only the first one absent.
const char *const kCommonHeaders[] = {"ppu", "version", "userId", "platform", "UUID"};

// What makes two requests the same call: the session that sent it and every byte of what it
// asked (a resend repeats them all).
QString fingerprintOf(const HttpRequest &r)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each piece is prefixed by its length and a colon, so bytes cannot shift unnoticed between
    // neighbours: path "ab" with body "c" hashes as 2:ab then 1:c, unlike path "a" with body "bc".
    auto add = [&hash](const QByteArray &bytes) {
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    };
    add(r.method);
    add(r.path.toUtf8());
    // Of the headers only the session's ppu enters the fingerprint, so the same request from
    // another session no longer matches.
    add(r.headers.value("ppu"));
    for (auto it = r.query.cbegin(); it != r.query.cend(); ++it) {
        add(it.key().toUtf8());
        add(it.value().toUtf8());
    }
    add(r.body);
    return QString::fromLatin1(hash.result().toHex());
}

// answerJson and answerOf turn an ApiAnswer into the JSON that State keeps and back, so a replayed
// call regains its status, msg, data, other and sign-in flag.
QJsonObject answerJson(const ApiAnswer &a)
{
    return {{"status", a.status}, {"msg", a.msg}, {"data", a.data}, {"other", a.other}, {"signInAnswer", a.signInAnswer}};
}

ApiAnswer answerOf(const QJsonObject &o)
{
    return ApiAnswer{o.value("status").toString(), o.value("msg").toString(), o.value("data"), o.value("other").toObject(),
                     o.value("signInAnswer").toBool()};
}
} // namespace

// Each group registers its routes through addRoute; a path registered twice keeps the later route,
// since QHash::insert replaces.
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

void BusinessApi::addRoute(const QString &path, const QByteArray &method, Access access, Handler handler, Effect effect)
{
    routes_.insert(path, Route{method, access, std::move(handler), effect});
}

// Only status "0" carries data and other; any other status gets an empty result, e.g. failed("x")
// gives {"status":"1","msg":"x","result":{}}.
QJsonObject BusinessApi::envelope(const ApiAnswer &a)
{
    QJsonObject result;
    if (a.status == QLatin1String("0")) result = {{"data", a.data}, {"other", a.other}};
    return {{"status", a.status}, {"msg", a.msg}, {"result", result}};
}

QJsonArray BusinessApi::routes() const
{
    // Sorting the keys makes the listing stable, since QHash iteration order is not.
    QStringList paths = routes_.keys();
    paths.sort();
    QJsonArray out;
    for (const QString &path : std::as_const(paths)) {
        const Route &r = routes_[path];
        out.append(QJsonObject{{"path", path},
                               {"method", QString::fromLatin1(r.method)},
                               {"signedIn", r.access == Access::SignedIn},
                               {"changesState", r.effect == Effect::Changes}});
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
    // A wrong path or method gets a plain-text 404 or 405 before any header check; every other
    // outcome is a JSON envelope with the version header.
    if (route == routes_.constEnd()) return HttpResponse::text(404, QStringLiteral("no such call"));
    if (request.method != route->method) return HttpResponse::text(405, QStringLiteral("use ") + QString::fromLatin1(route->method));

    HttpResponse response;
    response.headers.append({"version", settings_.versionHeader().toLatin1()});
    QJsonObject body;
    Merchant *merchant = nullptr;

    // Only the first missing header in list order is reported: lacking both userId and UUID names
    // userId.
    QString missing;
    for (const char *h : kCommonHeaders) {
        if (missing.isEmpty() && !request.hasHeader(h)) missing = QString::fromLatin1(h);
    }
    if (!missing.isEmpty()) {
        body = envelope(ApiAnswer::failed(QStringLiteral("缺少公共参数%1").arg(missing)));
    } else if (request.header("platform") != QLatin1String("2")) {
        body = envelope(ApiAnswer::failed(QStringLiteral("platform参数错误")));
    } else {
        // merchant may be null here; serve decides whether the route needs one.
        merchant = state_.signedIn(request.header("ppu"), request.header("userId"));
        body = serve(*route, request, merchant);
    }
    response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return response;
}

QJsonObject BusinessApi::serve(const Route &route, const HttpRequest &request, Merchant *merchant)
{
    // Reading routes ignore requestId, so they are never remembered or replayed.
    const QString requestId = route.effect == Effect::Changes ? request.header("requestId") : QString();
    // Looked up before the sign-in: the first answer of a sign-out still reaches its repeat,
    // which the ended session would refuse. The fingerprint holds the session it came with.
    const QString key = request.header("userId") + u'\n' + request.path + u'\n' + requestId;
    const QString fingerprint = requestId.isEmpty() ? QString() : fingerprintOf(request);
    ApiAnswer answer;
    // A replay happens before the sign-in check and still gets the current merchant's token and
    // loginFlag added below.
    if (const auto first = requestId.isEmpty() ? std::nullopt : state_.firstAnswer(key)) {
        if (first->value("fingerprint").toString() != fingerprint)
            return envelope(ApiAnswer::failed(QStringLiteral("requestId已用于其他请求")));
        answer = answerOf(first->value("answer").toObject());
    } else if (!merchant && route.access == Access::SignedIn) {
        // Nothing is remembered for this refusal, so a resend after signing in still runs the
        // handler.
        return expiredEnvelope();
    } else {
        ApiCall call{request, state_, settings_, merchant};
        answer = route.handler(call);
        // Any answer is stored, refusals included, so a resend repeats a refusal as well.
        if (!requestId.isEmpty()) state_.rememberAnswer(key, {{"fingerprint", fingerprint}, {"answer", answerJson(answer)}});
    }
    QJsonObject body = envelope(answer);
    // Both fields are left out when there is no merchant or it has no token; loginFlag is 1 only
    // when the answer is a sign-in.
    if (merchant && !merchant->accessToken.isEmpty()) {
        body.insert("token", merchant->accessToken);
        body.insert("loginFlag", answer.signInAnswer ? 1 : 0);
    }
    return body;
}

} // namespace sandbox
