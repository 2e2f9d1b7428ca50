/*
 * Checks the sandbox's detail calls with the demo and rival merchants that TwoMerchants signs in.
 * Bids and orders are made through the control side; each detail or call-report request is then
 * made as one merchant or signed out, with its envelope status checked. Afterwards the test checks
 * the shape of a bid detail and an order detail, and that the bid an order came from is shown as
 * taken.
 */
#include "TwoMerchants.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using namespace sandboxtest;

namespace {

// The detail pages' calls: who may see which detail, and the call report's checks.
class DetailCalls : public TwoMerchants {
protected:
    // A new bid of the kind taken by `userId`: its order id.
    QString orderOf(const QString &userId, int displayType = 5)
    {
        // The bid has to exist before /bids/take can name it, so the two control posts run in this
        // order.
        const QString bidId = sandbox.controlPost("/bids", {{"displayType", displayType}}).body.value("bidId").toString();
        return sandbox.controlPost("/bids/take", {{"bidId", bidId}, {"userId", userId}}).body.value("orderId").toString();
    }
    // The envelope's "status", and its "result"."data" as JSON.
    static QPair<QString, QJsonValue> call(const Answer &a)
    {
        const QJsonObject env = a.json();
        // The data is left as a QJsonValue: signed out it is an object holding status 2001, while
        // for an order detail it is an array of rows.
        return {env.value("status").toString(), env.value("result").toObject().value("data")};
    }
};

TEST_F(DetailCalls, DetailsAndCallReportsAreTheirOwnersOnly)
{
    // One order each for demo and rival, plus a kind 4 bid that nobody takes.
    const QString mine = orderOf(demo.userId);
    const QString theirs = orderOf(rival.userId);
    const QString bidId = sandbox.controlPost("/bids", {{"displayType", 4}}).body.value("bidId").toString();
    struct Row {
        const char *name;
        QString pathAndQuery;
        const Session *session;
        QString status; // of the envelope
    };
    // The unknown bid id is URL-encoded because its space, ampersand and question mark would
    // otherwise split the query; callPhone accepts source 0 or 1 only, and only from the order's
    // owner.
    const Row rows[] = {
        {"a bid", "/api/getBidDetail?bidId=" + bidId, &demo, "0"},
        {"an unknown bid", "/api/getBidDetail?bidId=" + encode("88 01&x=/?"), &demo, "1"},
        {"my order", "/app/order/orderdetail?orderId=" + mine, &demo, "0"},
        {"another merchant's order", "/app/order/orderdetail?orderId=" + theirs, &demo, "1"},
        {"an unknown order", "/app/order/orderdetail?orderId=999", &demo, "1"},
        {"a call from my orders", "/app/order/callPhone?orderId=" + mine + "&source=0", &demo, "0"},
        {"a call from the detail", "/app/order/callPhone?orderId=" + mine + "&source=1", &demo, "0"},
        {"another source", "/app/order/callPhone?orderId=" + mine + "&source=2", &demo, "1"},
        {"no source", "/app/order/callPhone?orderId=" + mine, &demo, "1"},
        {"a call about another's order", "/app/order/callPhone?orderId=" + mine + "&source=1", &rival, "1"},
        {"signed out", "/app/order/orderdetail?orderId=" + mine, nullptr, "0"}, // the expired envelope
    };
    for (const Row &row : rows) {
        const auto [status, data] = call(client.apiGet(row.pathAndQuery, row.session));
        EXPECT_EQ(status, row.status) << row.name;
        // Signed out, the envelope status is still "0", so the expired session is seen only in the
        // data part's 2001.
        if (!row.session) {
            EXPECT_EQ(data.toObject().value("status").toInt(), 2001) << row.name;
        }
    }

    // What a detail holds: the bid's rows and extras; the order's state, price and category.
    const QJsonObject bid = client.apiGet("/api/getBidDetail?bidId=" + bidId, &demo).json().value("result").toObject();
    const QJsonArray bidRows = bid.value("data").toArray();
    // A kind 4 bid has three rows of one key each; its extras echo the bid id and show bidState
    // "0", since nobody took it.
    ASSERT_EQ(bidRows.size(), 3);
    EXPECT_EQ(bidRows.at(0).toObject().keys(), QStringList{"common_info_join_invest_area"});
    EXPECT_EQ(bidRows.at(1).toObject().keys(), QStringList{"sumplyment_info_join_invest_area"});
    EXPECT_EQ(bidRows.at(2).toObject().keys(), QStringList{"time_fee_area"});
    EXPECT_EQ(bid.value("other").toObject().value("log").toObject().value("bidID").toString(), bidId);
    EXPECT_EQ(bid.value("other").toObject().value("bottom_view_area").toObject().value("bidState").toString(), "0");

    const QJsonArray orderRows = call(client.apiGet("/app/order/orderdetail?orderId=" + mine, &demo)).second.toArray();
    // The order came from a kind 5 bid, the helper's default; refundState defaults to 0 when read,
    // so -1 must come from the server.
    ASSERT_EQ(orderRows.size(), 3);
    const QJsonObject service = orderRows.at(0).toObject().value("serviceType_area").toObject();
    EXPECT_EQ(service.value("name").toString(), "1");
    EXPECT_FALSE(service.value("leftTime").toString().isEmpty());
    EXPECT_EQ(orderRows.at(1).toObject().value("price_area").toObject().value("refundState").toInt(0), -1);
    EXPECT_EQ(orderRows.at(2).toObject().keys(), QStringList{"orderdetail_babySitter_area"});
    // The bid an order was made from is taken.
    const QString takenBid = [&] {
        for (const QJsonValue &b : sandbox.controlGet("/bids").body.value("bids").toArray())
            if (b.toObject().value("orderId").toString() == mine) return b.toObject().value("bidId").toString();
        return QString();
    }();
    const QJsonObject taken = client.apiGet("/api/getBidDetail?bidId=" + takenBid, &demo).json().value("result").toObject();
    // Once taken, the bid shows bidState "1".
    EXPECT_EQ(taken.value("other").toObject().value("bottom_view_area").toObject().value("bidState").toString(), "1");
}

} // namespace
