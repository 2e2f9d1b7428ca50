/*
 * Tests the sandbox's order-list calls through a signed-in demo merchant. One test checks which
 * query values the tab list and the timestamp sync accept, and that a call without a session is
 * refused. The other test moves an order through the control interface, then checks the sync call
 * and the waiting tab's paging. SetUp starts a fresh sandbox for each test and signs the demo
 * merchant in. status() reads the envelope's top-level status string.
 */
#include "SandboxClient.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

class OrderCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running against a sandbox that never
        // started.
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        demo = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword());
        ASSERT_FALSE(demo.userId.isEmpty());
    }
    QString status(const QString &pathAndQuery, const Session *session = nullptr)
    {
        // A null session falls back to the demo session, so status() cannot send a signed-out
        // call; that case calls client.apiGet with nullptr directly.
        return client.apiGet(pathAndQuery, session ? session : &demo).json().value("status").toString();
    }

    SandboxProcess sandbox;
    Client client{sandbox};
    Session demo;
};

TEST_F(OrderCalls, RefuseWhatTheyCannotRead)
{
    EXPECT_EQ(status("/app/order/orderlist?orderState=1&pageNum=1"), "0");
    // Refused: state 4, page 0, a non-numeric state, and a missing state.
    for (const char *query :
         {"orderState=4&pageNum=1", "orderState=1&pageNum=0", "orderState=x&pageNum=1", "pageNum=1"})
        EXPECT_NE(status(QStringLiteral("/app/order/orderlist?") + query), "0") << query;

    EXPECT_EQ(status("/app/order/orderList?timestamp=" + encode("2026-01-01 00:00:00 +0000")), "0");
    // Only the form with an explicit " +0000" offset is accepted; no offset, the T/Z form, empty
    // text and month 13 all get a non-zero status.
    for (const char *stamp : {"2026-01-01 00:00:00", "2026-01-01T00:00:00Z", "", "2026-13-01 00:00:00 +0000"})
        EXPECT_NE(status("/app/order/orderList?timestamp=" + encode(QString::fromLatin1(stamp))), "0") << stamp;

    // Signed out: the expired sign-in.
    EXPECT_EQ(client.apiGet("/app/order/orderlist?orderState=1&pageNum=1", nullptr).data().value("status").toInt(),
              2001);
}

TEST_F(OrderCalls, AMovedOrderChangesTabAndComesInTheNextSync)
{
    const QJsonArray before = client.apiGet("/app/order/orderlist?orderState=1&pageNum=1", &demo)
                                  .json()
                                  .value("result")
                                  .toObject()
                                  .value("data")
                                  .toArray();
    ASSERT_EQ(before.size(), 10);
    const QString orderId = before.first().toObject().value("orderId").toString();
    // One second earlier and in the accepted offset form, so the sync window certainly covers the
    // move made just after.
    const QString now = QDateTime::currentDateTimeUtc().addSecs(-1).toString("yyyy-MM-dd HH:mm:ss") + " +0000";

    // State 5 is rejected as a bad request and an unknown id as not found, before the valid move
    // to state 2.
    EXPECT_EQ(sandbox.controlPost("/orders/move", {{"orderId", orderId}, {"orderState", 5}}).status, 400);
    EXPECT_EQ(sandbox.controlPost("/orders/move", {{"orderId", "nope"}, {"orderState", 2}}).status, 404);
    ASSERT_TRUE(sandbox.controlPost("/orders/move", {{"orderId", orderId}, {"orderState", 2}}).ok());

    const QJsonObject result =
        client.apiGet("/app/order/orderList?timestamp=" + encode(now), &demo).json().value("result").toObject();
    const QJsonArray changed = result.value("data").toArray();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().toObject().value("orderId").toString(), orderId);
    EXPECT_EQ(changed.first().toObject().value("orderState").toInt(), 2);

    const QJsonObject waiting =
        client.apiGet("/app/order/orderlist?orderState=1&pageNum=3", &demo).json().value("result").toObject();
    // The page numbers work out as follows: 28 waiting orders minus the one moved leaves 27; at 10
    // per page that is 3 pages, and the third holds 27 − 20 = 7.
    EXPECT_EQ(waiting.value("other").toObject().value("pageCount").toInt(), 3);
    EXPECT_EQ(waiting.value("data").toArray().size(), 7) << "27 waiting orders left";
}

} // namespace
