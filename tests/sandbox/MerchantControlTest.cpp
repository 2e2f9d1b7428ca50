/*
 * Checks three control calls that change state behind the app: unbinding a merchant's phone,
 * setting an order's refund state and withdrawing a bid. One sandbox serves the whole test. Every
 * bad request runs first and must change nothing; then each call is made once with good input and
 * its effect is read back.
 */
#include <gtest/gtest.h>

#include "support/SandboxProcess.h"

#include <QJsonArray>

using kit::test::SandboxProcess;

// The control calls that change an account or an order behind the app's back: what they
// change, and what they refuse.
TEST(MerchantControl, UnbindRefundAndWithdrawChangeWhatTheyNameAndRefuseTheRest)
{
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    const QString demo = SandboxProcess::demoUserId();
    const QString bid = sandbox.controlPost("/bids", {{"displayType", 7}}).body.value("bidId").toString();
    // A new order for demo whose refundState starts at -1.
    const QString order = sandbox.controlPost("/orders", {{"userId", demo}, {"refundState", -1}}).body.value("orderId").toString();
    // The bidId of demo's first listed order, a bid already taken, which withdraw must refuse.
    const QString grabbed =
        sandbox.controlGet("/orders?userId=" + demo).body.value("orders").toArray().first().toObject().value("bidId").toString();
    ASSERT_FALSE(bid.isEmpty());
    ASSERT_FALSE(order.isEmpty());
    ASSERT_FALSE(grabbed.isEmpty());

    const struct {
        const char *path;
        QJsonObject body;
        int status;
    } refused[] = {
        {"/merchants/unbind", {{"userId", "nobody"}}, 404},
        {"/orders/refund", {{"orderId", "nothing"}, {"refundState", 1}}, 404},
        {"/orders/refund", {{"orderId", order}, {"refundState", 4}}, 400},
        {"/orders/refund", {{"orderId", order}, {"refundState", "1"}}, 400},
        {"/bids/withdraw", {{"bidId", "nothing"}}, 404},
        {"/bids/withdraw", {{"bidId", grabbed}}, 409},
    };
    for (const auto &r : refused)
        EXPECT_EQ(sandbox.controlPost(QString::fromLatin1(r.path), r.body).status, r.status) << r.path;
    // The refused unbind left demo's phone in place.
    EXPECT_EQ(sandbox.merchant(demo).value("phone").toString(), SandboxProcess::demoPhone());

    ASSERT_TRUE(sandbox.controlPost("/merchants/unbind", {{"userId", demo}}).ok());
    EXPECT_TRUE(sandbox.merchant(demo).value("phone").toString().isEmpty());
    ASSERT_TRUE(sandbox.controlPost("/orders/refund", {{"orderId", order}, {"refundState", 1}}).ok());
    EXPECT_EQ(sandbox.controlGet("/returns?orderId=" + order).body.value("refundState").toInt(), 1);
    ASSERT_TRUE(sandbox.controlPost("/bids/withdraw", {{"bidId", bid}}).ok());
    // Once withdrawn, the bid no longer appears in the list.
    for (const QJsonValue &b : sandbox.controlGet("/bids").body.value("bids").toArray())
        EXPECT_NE(b.toObject().value("bidId").toString(), bid);
}
