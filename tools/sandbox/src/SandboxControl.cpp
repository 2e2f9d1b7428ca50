#include "PushGateway.h"
#include "Sandbox.h"

#include <QJsonArray>
#include <QJsonDocument>

// The control endpoint: what tests (and people) use to look inside the sandbox and to steer
// it. Loopback only, like every other server here; it answers JSON.
//
//   GET  /info                 the JSON line
//   GET  /settings             POST /settings {"latestBuild", "forceUpdate", "incrementalPull",
//                              "clientConstant", "captchaAfter"}
//   GET  /faults               POST /faults {"kind", "value", "path", "times", "msg"} -> {"id"}
//   POST /faults/clear
//   GET  /uploads              log uploads as received
//   GET  /sms[?mobile=]        codes sent; GET /sms/last[?mobile=] the newest one
//   GET  /captcha/last         {"key", "text"} of the newest open captcha
//   GET  /merchants            POST /merchants {"userName", "password", …} -> the merchant
//   POST /sessions {"userId", "deviceToken"}  signs the merchant in as both sign-ins would
//                              (storing the push token when given) -> {"userId", "ppu",
//                              "token"} (a new single-device token)
//   GET  /requests             POST /requests/clear
//   GET  /push/devices         POST /push {"payload", "deviceToken" | "userId"} -> {"delivered"}
//   GET  /routes               the business calls: {"routes": [{"path", "method", "signedIn", "changesState"}]}
// and the calls of bids, grabs and notifications in GrabControl.cpp, of orders in
// OrderControl.cpp, of returns (and new orders) in ReturnCalls.cpp, of merchants' accounts in
// MerchantControl.cpp.
namespace sandbox {

namespace {
HttpResponse controlError(int status, const QString &why)
{
    return HttpResponse::json({{"error", why}}, status);
}
} // namespace

HttpOutcome Sandbox::control(const HttpRequest &r)
{
    const bool get = r.method == "GET";
    const bool post = r.method == "POST";
    QJsonObject body;
    if (post && !r.body.isEmpty()) {
        QJsonParseError pe{};
        const QJsonDocument doc = QJsonDocument::fromJson(r.body, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isObject()) return controlError(400, QStringLiteral("the body must be a JSON object"));
        body = doc.object();
    }
    if (post) scheduleSave();
    const QString &p = r.path;
    if (auto answer = controlGrab(r, body)) return *answer;
    if (auto answer = controlOrders(r, body)) return *answer;
    if (auto answer = controlReturns(r, body)) return *answer;
    if (auto answer = controlMerchants(r, body)) return *answer;

    if (get && p == QLatin1String("/info")) return HttpResponse::json(info());

    if (get && p == QLatin1String("/settings")) return HttpResponse::json(options_.settings.toJson());
    if (post && p == QLatin1String("/settings")) {
        QString why;
        if (!options_.settings.update(body, &why)) return controlError(400, why);
        return HttpResponse::json(options_.settings.toJson());
    }

    if (get && p == QLatin1String("/faults")) {
        QJsonArray list;
        for (const Fault &f : faults_.faults()) list.append(f.toJson());
        return HttpResponse::json({{"faults", list}});
    }
    if (post && p == QLatin1String("/faults")) {
        QString why;
        const auto f = Fault::fromJson(body, &why);
        if (!f) return controlError(400, why);
        return HttpResponse::json({{"id", faults_.add(*f)}});
    }
    if (post && p == QLatin1String("/faults/clear")) {
        faults_.clear();
        return HttpResponse::json({});
    }

    if (get && p == QLatin1String("/uploads")) return HttpResponse::json({{"uploads", state_.uploads()}});

    if (get && (p == QLatin1String("/sms") || p == QLatin1String("/sms/last"))) {
        const QString mobile = r.query.value(QStringLiteral("mobile"));
        QJsonArray list;
        for (const SmsCode &s : state_.smsLog()) {
            if (mobile.isEmpty() || s.mobile == mobile)
                list.append(QJsonObject{{"userId", s.userId}, {"mobile", s.mobile}, {"code", s.code}, {"used", s.used}});
        }
        if (p == QLatin1String("/sms")) return HttpResponse::json({{"messages", list}});
        if (list.isEmpty()) return controlError(404, QStringLiteral("no code was sent"));
        return HttpResponse::json(list.last().toObject());
    }

    if (get && p == QLatin1String("/captcha/last")) {
        const QString key = state_.lastCaptchaKey();
        const auto text = state_.captchaText(key);
        if (!text) return controlError(404, QStringLiteral("no captcha is open"));
        return HttpResponse::json({{"key", key}, {"text", *text}});
    }

    if (get && p == QLatin1String("/merchants")) {
        QJsonArray list;
        for (const Merchant *m : state_.merchants()) {
            QJsonObject o = m->toJson();
            o.insert("signedIn", state_.hasSession(m->userId));
            list.append(o);
        }
        return HttpResponse::json({{"merchants", list}});
    }
    if (post && p == QLatin1String("/merchants")) {
        Merchant m;
        m.userName = body.value("userName").toString();
        m.password = body.value("password").toString();
        m.companyName = body.value("companyName").toString(QStringLiteral("测试商户有限公司"));
        m.phone = body.value("phone").toString();
        m.balanceCents = body.value("balanceCents").toInteger(0);
        m.kstExpired = body.value("kstExpired").toBool(false);
        m.captchaAlways = body.value("captchaAlways").toBool(false);
        m.securityHold = body.value("securityHold").toBool(false);
        if (m.password.isEmpty()) return controlError(400, QStringLiteral("a merchant needs a userName and a password"));
        if (state_.merchantByPhone(m.phone)) return controlError(409, QStringLiteral("that phone is bound already"));
        const Merchant *added = state_.addMerchant(m);
        if (!added) return controlError(409, QStringLiteral("that userName is taken or empty"));
        return HttpResponse::json(added->toJson());
    }

    if (post && p == QLatin1String("/sessions")) {
        Merchant *m = state_.merchant(body.value("userId").toString());
        if (!m) return controlError(404, QStringLiteral("no such merchant"));
        const QString ppu = state_.openSession(m->userId);
        m->accessToken = state_.newAccessToken();
        if (body.contains("deviceToken")) m->pushTokens = {body.value("deviceToken").toString()};
        return HttpResponse::json({{"userId", m->userId}, {"ppu", ppu}, {"token", m->accessToken}});
    }

    if (get && p == QLatin1String("/requests")) return HttpResponse::json({{"requests", state_.requests()}});
    if (post && p == QLatin1String("/requests/clear")) {
        state_.clearRequests();
        return HttpResponse::json({});
    }

    if (get && p == QLatin1String("/routes")) return HttpResponse::json({{"routes", api_.routes()}});

    if (get && p == QLatin1String("/push/devices"))
        return HttpResponse::json({{"devices", QJsonArray::fromStringList(push_->registeredTokens())}});
    if (post && p == QLatin1String("/push")) {
        const QJsonValue payload = body.value("payload");
        if (!payload.isObject()) return controlError(400, QStringLiteral("\"payload\" must be a JSON object"));
        QStringList tokens;
        if (body.contains("deviceToken")) tokens << body.value("deviceToken").toString();
        if (body.contains("userId")) {
            const Merchant *m = state_.merchant(body.value("userId").toString());
            if (!m) return controlError(404, QStringLiteral("no such merchant"));
            tokens << m->pushTokens;
            if (m->pushTokens.isEmpty()) return HttpResponse::json({{"delivered", 0}});
        }
        return HttpResponse::json({{"delivered", push_->deliver(payload.toObject(), tokens)}});
    }

    return controlError(404, QStringLiteral("no such control call"));
}

} // namespace sandbox
