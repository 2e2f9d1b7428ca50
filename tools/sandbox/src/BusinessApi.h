#pragma once

#include "Http.h"
#include "Returns.h"
#include "Settings.h"
#include "State.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>

namespace sandbox {

// What a business call answers: the envelope's "status" and "msg", and "result" with its
// "data" and "other". Calls that report a result of their own ("done" or "refused") put it
// into "data" as {"status": n, "msg": text} and keep the envelope's status "0".
struct ApiAnswer {
    QString status = QStringLiteral("0");
    QString msg;
    QJsonValue data = QJsonObject();
    QJsonObject other;
    bool signInAnswer = false; // the business sign-in: "loginFlag" 1 with the new token

    static ApiAnswer ok(QJsonValue data = QJsonObject()) { return ApiAnswer{QStringLiteral("0"), {}, std::move(data), {}, false}; }
    static ApiAnswer done() { return ok(QJsonObject{{"status", 0}, {"msg", QString()}}); }
    static ApiAnswer refused(const QString &msg, int code = 1) { return ok(QJsonObject{{"status", code}, {"msg", msg}}); }
    // An envelope-level refusal (bad request): status other than "0".
    static ApiAnswer failed(const QString &msg, const QString &status = QStringLiteral("1"))
    {
        return ApiAnswer{status, msg, QJsonObject(), {}, false};
    }
};

// One business call being served.
struct ApiCall {
    const HttpRequest &request;
    State &state;
    Settings &settings;
    Merchant *merchant; // the signed-in merchant; null on calls open to anyone made signed out
};

// The business API server: checks the common header fields of every call, finds the signed-in
// merchant from "ppu" and "userId", runs the call and wraps its answer in the envelope, with
// the merchant's single-device token and the "version" header.
//
//   api.addRoute("/app/appEnterForeground", "POST", Access::SignedIn, [](ApiCall &c) { … });
class BusinessApi {
public:
    enum class Access { Anyone, SignedIn };
    // What serving a call does to the state. A call that changes it and comes with the header
    // "requestId" is served once per id: the same call again (the app's network layer resends
    // a request whose answer it lost) gets the first answer, kept by merchant ("userId"), path
    // and id, and changes nothing more; the id used again for anything else (other parameters,
    // another session, another body) is refused, never answered with what it did not ask.
    enum class Effect { Reads, Changes };
    using Handler = std::function<ApiAnswer(ApiCall &)>;

    BusinessApi(State &state, Settings &settings);

    void addRoute(const QString &path, const QByteArray &method, Access access, Handler handler, Effect effect = Effect::Reads);
    HttpOutcome handle(const HttpRequest &request);

    // The envelope of an expired sign-in (also what the "expired" fault answers).
    static QJsonObject expiredEnvelope();
    static QJsonObject envelope(const ApiAnswer &answer);

    // The returns the return calls took (ReturnCalls.cpp).
    ReturnBook &returns() { return returns_; }

    // Every call served, as [{"path", "method", "signedIn"}] sorted by path.
    QJsonArray routes() const;

private:
    struct Route {
        QByteArray method;
        Access access;
        Handler handler;
        Effect effect;
    };
    // The envelope of a call served now, or the first answer to its request id.
    QJsonObject serve(const Route &route, const HttpRequest &request, Merchant *merchant);
    State &state_;
    Settings &settings_;
    QHash<QString, Route> routes_;
    ReturnBook returns_;
};

// The calls, grouped by what they serve; each adds its routes.
void addSignInCalls(BusinessApi &api);  // /api/login, /api/logout
void addAppCalls(BusinessApi &api);     // /app/global/params, /app/getversion/ios, /app/appEnterForeground
void addPhoneCalls(BusinessApi &api);   // /api/sendCode, /api/validate, /api/updatePhoneNumber
void addLogUploadCall(BusinessApi &api); // /log/upload
void addGrabCalls(BusinessApi &api);    // /app/receiveGetPush, /app/order/bidding
void addBidListCalls(BusinessApi &api); // /api/getBids
void addDetailCalls(BusinessApi &api);  // /api/getBidDetail, /app/order/orderdetail, /app/order/callPhone
void addNoticeCalls(BusinessApi &api);  // /app/sysNotice/list
void addUserCenterCalls(BusinessApi &api); // /app/userinfo, /app/costRecord, /app/costRecords
void addOrderListCalls(BusinessApi &api); // /app/order/orderlist, /app/order/orderList
void addReturnCalls(BusinessApi &api);  // /app/cancelOrder, /app/submitCancelOrder, /app/addEvidenceOrder

} // namespace sandbox
