#include "TwoMerchants.h"

#include <QJsonArray>

#include <functional>
#include <optional>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

// The app's network layer sends a request again when the connection closes before the answer:
// a call that changes the state and comes again with the request id of one already served gets
// that first answer and changes nothing more. An id names one call of one merchant.
class RepeatedCalls : public TwoMerchants {
protected:
    // A business call with the session's common header fields and, when given, a request id.
    Answer send(const Session &s, const QByteArray &requestId, const QString &pathAndQuery,
                const std::optional<Fields> &form = std::nullopt)
    {
        auto headers = Client::commonHeaders(&s);
        if (!requestId.isEmpty()) headers.insert("requestId", requestId);
        const QUrl url(sandbox.api().toString() + pathAndQuery);
        return form ? client.postForm(url, *form, headers) : client.get(url, headers);
    }
    QString orderOf(const QString &userId, int refundState)
    {
        return sandbox.controlPost("/orders", {{"userId", userId}, {"refundState", refundState}}).body.value("orderId").toString();
    }
    static int result(const Answer &a) { return a.data().value("status").toInt(-1); }
};

} // namespace

TEST_F(RepeatedCalls, ARepeatGetsTheFirstAnswerAndChangesNothingMore)
{
    const QString bidId = sandbox.controlPost("/bids", {{"displayType", 1}}).body.value("bidId").toString();
    const QString applied = orderOf(demo.userId, 1);
    const QString called = orderOf(demo.userId, -1);
    const QString bound = SandboxProcess::demoPhone();
    ASSERT_EQ(result(send(demo, {}, "/api/sendCode?mobile=" + bound)), 0);
    const QString changeCode = sandbox.lastSmsCode(bound);
    ASSERT_EQ(result(send(rival, {}, "/api/sendCode?mobile=15011112222")), 0);
    const QString bindCode = sandbox.lastSmsCode("15011112222");

    struct Row {
        const char *name;
        std::function<Answer(const QByteArray &id)> call;
        int status;        // of the first answer's result.data
        int servedAnew;    // result.data "status" of the same call sent again without its id
        std::function<QJsonValue()> state; // what the call changes (null: nothing to see)
    };
    const Row rows[] = {
        {"grab", [&](const QByteArray &id) { return send(demo, id, "/app/order/bidding", Fields{{"bidId", bidId}, {"bidSource", "4"}, {"userState", "0"}}); },
         3, 4, [&] { return sandbox.merchant(demo.userId).value("balance"); }},
        {"return application",
         [&](const QByteArray &id) {
             return send(demo, id, "/app/submitCancelOrder",
                         Fields{{"loginToken", demo.token}, {"orderId", applied}, {"cancelReasons", "1"}, {"detailDesc", encode("客户无需求")}});
         },
         0, 1, [&] { return QJsonValue(sandbox.controlGet("/returns?orderId=" + applied).body); }},
        {"phone change", [&](const QByteArray &id) { return send(demo, id, "/api/updatePhoneNumber?mobile=13912345678&oldPhone=" + bound + "&code=" + changeCode); },
         0, 1, [&] { return sandbox.merchant(demo.userId).value("phone"); }},
        {"phone binding", [&](const QByteArray &id) { return send(rival, id, "/api/validate?mobile=15011112222&code=" + bindCode); },
         0, 1, [&] { return sandbox.merchant(rival.userId).value("phone"); }},
        {"call report", [&](const QByteArray &id) { return send(demo, id, "/app/order/callPhone?orderId=" + called + "&source=1"); },
         0, 0, [] { return QJsonValue(); }},
        // Last: it ends the rival's session, after which only its repeat is still answered.
        {"logout", [&](const QByteArray &id) { return send(rival, id, "/api/logout?loginToken=" + encode(rival.token)); },
         0, 2001, [&] { return sandbox.merchant(rival.userId).value("hasAccessToken"); }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QByteArray id = QByteArray("id-") + r.name;
        const QJsonValue before = r.state();
        const Answer first = r.call(id);
        ASSERT_EQ(first.json().value("status").toString(), "0") << first.body.toStdString();
        EXPECT_EQ(result(first), r.status) << first.body.toStdString();
        const QJsonValue served = r.state();
        if (!before.isNull()) {
            EXPECT_NE(served, before) << "served";
        }

        const Answer again = r.call(id);
        EXPECT_EQ(again.json().value("status").toString(), "0");
        EXPECT_EQ(again.data(), first.data()) << again.body.toStdString();
        EXPECT_EQ(r.state(), served) << "served once";
        // What the id spares: without it the same call is served again, and refused.
        EXPECT_EQ(result(r.call({})), r.servedAnew);
    }
    EXPECT_EQ(sandbox.controlGet("/returns?orderId=" + applied).body.value("refundState").toInt(), 2);
}

TEST_F(RepeatedCalls, AnIdIsOneCallOfOneMerchant)
{
    const QString first = orderOf(demo.userId, 1);
    const QString second = orderOf(demo.userId, 1);
    auto apply = [&](const Session &s, const QString &orderId, const QByteArray &id) {
        return send(s, id, "/app/submitCancelOrder",
                    Fields{{"loginToken", s.token}, {"orderId", orderId}, {"cancelReasons", "2"}, {"detailDesc", encode("无需服务")}});
    };
    ASSERT_EQ(result(apply(demo, first, "same")), 0);

    // The id again with other parameters: refused, and the other order is not applied for.
    const Answer other = apply(demo, second, "same");
    EXPECT_EQ(other.json().value("status").toString(), "1");
    EXPECT_EQ(sandbox.controlGet("/returns?orderId=" + second).body.value("refundState").toInt(), 1);
    // The id again from another session of the merchant: refused too.
    const Session device = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword(), "device-B");
    EXPECT_EQ(apply(device, first, "same").json().value("status").toString(), "1");
    // Another call, or another merchant, with that id: served as its own.
    EXPECT_EQ(result(send(device, "same", "/app/order/callPhone?orderId=" + second + "&source=0")), 0);
    EXPECT_EQ(result(apply(rival, orderOf(rival.userId, 1), "same")), 0);
    EXPECT_EQ(result(apply(device, second, "fresh")), 0);
    EXPECT_EQ(sandbox.controlGet("/returns?orderId=" + second).body.value("refundState").toInt(), 2);
}
