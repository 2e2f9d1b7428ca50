#include "TwoMerchants.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <functional>

using namespace sandboxtest;

namespace {

// Who may use what: every call about a merchant wants that merchant's live sign-in, and calls
// that name an order serve only the orders of the merchant signed in.
class SessionChecks : public TwoMerchants {
protected:
    // A new order of `userId` in the given return state.
    QString orderOf(const QString &userId, int refundState)
    {
        return sandbox.controlPost("/orders", {{"userId", userId}, {"refundState", refundState}}).body.value("orderId").toString();
    }
    static Fields application(const Session &s, const QString &orderId)
    {
        return {{"loginToken", s.token}, {"orderId", orderId}, {"cancelReasons", "1"}, {"detailDesc", encode("客户无需求")}};
    }
};

} // namespace

TEST_F(SessionChecks, EveryMerchantCallWantsTheMerchantsLiveSignIn)
{
    // Every call the sandbox serves, so that a call added later is checked too. Only the version
    // check is open to anyone.
    const QJsonArray routes = sandbox.controlGet("/routes").body.value("routes").toArray();
    ASSERT_GE(routes.size(), 20);
    QStringList open;
    for (const QJsonValue &r : routes)
        if (!r.toObject().value("signedIn").toBool()) open << r.toObject().value("path").toString();
    EXPECT_EQ(open.join(", ").toStdString(), "/app/getversion/ios");

    Session forged = demo;
    forged.ppu = "UID=" + demo.userId + "&TT=forged";
    Session otherUser = demo;
    otherUser.userId = rival.userId; // a real merchant, but not the one this sign-in names
    const struct {
        const char *name;
        const Session *session;
    } strangers[] = {{"signed out", nullptr}, {"forged sign-in", &forged}, {"another merchant's id", &otherUser}};

    for (const QJsonValue &route : routes) {
        const QString path = route.toObject().value("path").toString();
        if (open.contains(path)) continue;
        for (const auto &s : strangers) {
            const Answer a = route.toObject().value("method").toString() == QLatin1String("GET")
                ? client.apiGet(path, s.session)
                : client.apiPost(path, {}, s.session);
            ASSERT_EQ(a.status, 200) << qPrintable(path) << " " << s.name;
            EXPECT_EQ(a.data().value("status").toInt(), 2001) << qPrintable(path) << " " << s.name;
            EXPECT_FALSE(a.json().contains("token")) << qPrintable(path) << " " << s.name;
        }
    }
    // The open call answers anyone; the merchant's own session still works after all that.
    EXPECT_EQ(client.apiGet("/app/getversion/ios?platform=2", nullptr).json().value("status").toString(), "0");
    EXPECT_EQ(client.apiGet("/app/userinfo", &demo).json().value("status").toString(), "0");
}

TEST_F(SessionChecks, ReturnCallsServeOnlyTheMerchantsOwnOrders)
{
    // The rival's order with an application that may still take evidence, and one not applied for.
    const QString applied = orderOf(rival.userId, 1);
    ASSERT_EQ(client.apiPost("/app/submitCancelOrder", application(rival, applied), &rival).data().value("status").toInt(-1), 0);
    const QString returnId = sandbox.controlGet("/returns?orderId=" + applied).body.value("returnId").toString();
    ASSERT_FALSE(returnId.isEmpty());
    const QString open = orderOf(rival.userId, 1);
    const QString mine = orderOf(demo.userId, 1);

    struct Row {
        const char *name;
        std::function<Answer()> call;
        QString msg; // of the refusing envelope
    };
    const Row rows[] = {
        {"information of another's order", [&] { return client.apiGet("/app/cancelOrder?orderId=" + open, &demo); }, "订单不存在"},
        {"application for another's order", [&] { return client.apiPost("/app/submitCancelOrder", application(demo, open), &demo); }, "订单不存在"},
        {"evidence for another's return",
         [&] { return client.apiPost("/app/addEvidenceOrder", {{"loginToken", demo.token}, {"orderId", returnId}}, &demo); }, "退单不存在"},
        {"application with another's token", [&] { return client.apiPost("/app/submitCancelOrder", application(rival, mine), &demo); },
         "登录已失效，请重新登录"},
    };
    for (const Row &r : rows) {
        const QJsonObject env = r.call().json();
        EXPECT_EQ(env.value("status").toString(), "1") << r.name;
        EXPECT_EQ(env.value("msg").toString().toStdString(), r.msg.toStdString()) << r.name;
    }
    // Nothing of the rival's moved, and nothing was applied for in the merchant's name.
    EXPECT_EQ(sandbox.controlGet("/returns?orderId=" + open).body.value("refundState").toInt(), 1);
    EXPECT_EQ(sandbox.controlGet("/returns?orderId=" + applied).body.value("refundState").toInt(), 2);
    EXPECT_EQ(sandbox.controlGet("/returns?orderId=" + mine).body.value("refundState").toInt(), 1);
    // The owner is served.
    EXPECT_EQ(client.apiGet("/app/cancelOrder?orderId=" + open, &rival).json().value("status").toString(), "0");
}
