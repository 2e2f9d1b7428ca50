/*
 * Exercises the grab call, the grab receipt call and push notifications against a sandbox started
 * per test. Bids, merchants and notices are made or changed through the sandbox's control side,
 * while grabs go through Client as the app would send them. Each outcome is read from the
 * envelope, the "data" status and the merchant's balance. Push tests store a push token for demo,
 * register a PushDevice under it and read what it receives. The seed test starts two sandboxes
 * with the same --seed and compares their open bids.
 */
#include "PushDevice.h"
#include "SandboxClient.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <functional>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

class GrabCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        demo = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword());
        ASSERT_FALSE(demo.userId.isEmpty());
    }

    // Asks the control side for a new bid of the given display type and returns the reply body. As
    // used below, that body carries its bidId, fee and attriArray.
    QJsonObject newBid(int displayType)
    {
        return sandbox.controlPost("/bids", {{"displayType", displayType}}).body;
    }
    // Grabs as the app does, with bid source "4" and user state "0" unless a caller passes others.
    Answer grab(const QString &bidId, const Session &session, const QString &source = "4", const QString &userState = "0")
    {
        return client.apiPost("/app/order/bidding", {{"bidId", bidId}, {"bidSource", source}, {"userState", userState}}, &session);
    }
    // The demo merchant's account as the control side reports it; its "balance" is a string with
    // two decimals.
    QJsonObject demoMerchant() { return sandbox.merchant(demo.userId); }

    SandboxProcess sandbox;
    Client client{sandbox};
    Session demo;
};

TEST_F(GrabCalls, TheReceiptKeepsItsPercentEncodedValuesAsSent)
{
    const QString awkward = QStringLiteral("77 +/&=?编号");
    // encode percent-encodes the id so that its space, plus, slash, ampersand, equals, question
    // mark and non-ASCII characters reach the server as data.
    const Answer a = client.apiGet("/app/receiveGetPush?bidId=" + encode(awkward) + "&bidType=103", &demo);
    EXPECT_EQ(a.data().value("status").toInt(-1), 0);
    EXPECT_EQ(client.apiGet("/app/receiveGetPush?bidId=&bidType=100", &demo).data().value("status").toInt(-1), 0);

    const QJsonArray receipts = sandbox.controlGet("/receipts").body.value("receipts").toArray();
    ASSERT_EQ(receipts.size(), 2);
    // The receipt holds the decoded text exactly, so a plus is not read as a space and nothing is
    // cut at the ampersand.
    EXPECT_EQ(receipts.at(0).toObject(), (QJsonObject{{"userId", demo.userId}, {"bidId", awkward}, {"bidType", "103"}}));
    // An empty bidId is accepted and recorded as an empty string.
    EXPECT_EQ(receipts.at(1).toObject().value("bidId").toString(), QString());

    // Without a type, or signed out: refused, and nothing is recorded.
    EXPECT_NE(client.apiGet("/app/receiveGetPush?bidId=1", &demo).json().value("status").toString(), "0");
    EXPECT_EQ(client.apiGet("/app/receiveGetPush?bidId=1&bidType=100", nullptr).data().value("status").toInt(), 2001);
    EXPECT_EQ(sandbox.controlGet("/receipts").body.value("receipts").toArray().size(), 2);
}

TEST_F(GrabCalls, TheGrabStatusFollowsTheBidTheBalanceAndTheMembership)
{
    const Session other = [&] {
        // A second merchant with 1000.00 in balance, so it can grab a bid ahead of demo.
        sandbox.addMerchant({{"userName", "rival"}, {"password", "pw-rival"}, {"balanceCents", 100000}});
        return client.signIn("rival", "pw-rival", "device-R");
    }();
    ASSERT_FALSE(other.userId.isEmpty());

    struct Row {
        const char *name;
        // Prepares the sandbox; gives the bid to grab.
        std::function<QString()> prepare;
        QString source = "4";
        // The expected status inside "data"; 3 is a successful grab, as the charged grab further
        // down shows.
        int status;
    };
    // Rows run in order and share one sandbox. "Kesto expired" leaves kstExpired set, so the next
    // row has to clear it while also dropping the balance to 400 cents.
    const Row rows[] = {
        {"unknown bid", [] { return QStringLiteral("999999"); }, "4", 0},
        {"unknown source", [&] { return newBid(1).value("bidId").toString(); }, "3", 0},
        {"grabbed by someone else", [&] {
             const QString id = newBid(2).value("bidId").toString();
             // The rival takes the bid first, so demo's grab then finds it taken and gets 1.
             EXPECT_EQ(grab(id, other).data().value("status").toInt(), 3);
             return id;
         }, "1", 1},
        {"Kesto expired", [&] {
             sandbox.controlPost("/merchants/update", {{"userId", demo.userId}, {"kstExpired", true}});
             return newBid(3).value("bidId").toString();
         }, "2", 5},
        {"balance below the fee", [&] {
             sandbox.controlPost("/merchants/update", {{"userId", demo.userId}, {"kstExpired", false}, {"balanceCents", 400}});
             return newBid(4).value("bidId").toString(); // fees are 5 yuan or more
         }, "4", 2},
    };
    for (const Row &row : rows) {
        // prepare runs before the grab so that its changes, such as the rival's grab, are in
        // place.
        const QString bidId = row.prepare();
        const Answer a = grab(bidId, demo, row.source);
        // A refused grab still gets envelope status "0"; the outcome shows only in the data
        // status.
        EXPECT_EQ(a.json().value("status").toString(), "0") << row.name;
        EXPECT_EQ(a.data().value("status").toInt(-1), row.status) << row.name;
    }
    // 400 cents shows as "4.00", so none of the rows charged the balance.
    EXPECT_EQ(demoMerchant().value("balance").toString(), "4.00"); // nothing was charged

    // Enough balance: grabbed and charged once; the same merchant again: already grabbed.
    sandbox.controlPost("/merchants/update", {{"userId", demo.userId}, {"balanceCents", 100000}});
    const QJsonObject bid = newBid(5);
    const Answer grabbed = grab(bid.value("bidId").toString(), demo);
    EXPECT_EQ(grabbed.data().value("status").toInt(), 3);
    const QString orderId = grabbed.data().value("orderId").toString();
    EXPECT_FALSE(orderId.isEmpty());
    QString fee = bid.value("fee").toString();
    ASSERT_TRUE(fee.endsWith(QStringLiteral("元"))) << "the push's price carries its unit";
    fee.chop(1);
    // The fee is in yuan, e.g. "12元". Chopping the unit leaves "12", which is 1200 cents, so left
    // is 100000 - 1200 = 98800.
    const qint64 left = 100000 - qint64(fee.toDouble() * 100);
    // 98800 formats as "988.00": the whole part is left / 100, and the cents are left % 100 padded
    // to two digits.
    EXPECT_EQ(demoMerchant().value("balance").toString(), QString::asprintf("%lld.%02lld", left / 100, left % 100));
    // The same merchant grabbing the same bid again gets 4 and pays nothing more.
    EXPECT_EQ(grab(bid.value("bidId").toString(), demo).data().value("status").toInt(), 4);
    EXPECT_EQ(demoMerchant().value("balance").toString(), QString::asprintf("%lld.%02lld", left / 100, left % 100));

    const QJsonArray bids = sandbox.controlGet("/bids").body.value("bids").toArray();
    for (const QJsonValue &b : bids) {
        if (b.toObject().value("bidId") == bid.value("bidId")) {
            EXPECT_EQ(b.toObject().value("orderId").toString(), orderId);
        }
    }
    // Without a valid sign-in: expired, nothing is grabbed.
    const Session stranger{demo.userId, QStringLiteral("UID=10001&TT=0"), {}, demo.deviceId};
    EXPECT_EQ(grab(newBid(6).value("bidId").toString(), stranger).data().value("status").toInt(), 2001);
}

TEST_F(GrabCalls, AGrabSentAgainWithItsRequestIdGetsItsFirstAnswerAndIsChargedOnce)
{
    // Posts straight to the api address so that a requestId header can be added to the usual
    // headers, which grab offers no way to do.
    const auto send = [&](const QString &bidId, const Session &session, const QByteArray &requestId) {
        QMap<QByteArray, QByteArray> headers = Client::commonHeaders(&session);
        headers.insert("requestId", requestId);
        return client.postForm(QUrl(sandbox.api().toString() + "/app/order/bidding"),
                               {{"bidId", bidId}, {"bidSource", "4"}, {"userState", "0"}}, headers);
    };
    const QString bidId = newBid(1).value("bidId").toString();
    const Answer first = send(bidId, demo, "grab-1");
    ASSERT_EQ(first.data().value("status").toInt(), 3);
    const QString charged = demoMerchant().value("balance").toString();

    const Answer again = send(bidId, demo, "grab-1");
    // The repeat is answered with the stored first reply rather than treated as a new grab.
    EXPECT_EQ(again.data(), first.data()) << "the first answer, order id and all";
    EXPECT_EQ(demoMerchant().value("balance").toString(), charged);
    // A new request id is a new grab, refused with 4 as a repeat by the same merchant.
    EXPECT_EQ(send(bidId, demo, "grab-2").data().value("status").toInt(), 4) << "another grab of the same bid";

    // The id of that grab on a grab of another bid is no repeat: refused, and the bid stays free.
    const QString other = newBid(2).value("bidId").toString();
    const Answer reused = send(other, demo, "grab-1");
    // Here the envelope itself is refused, unlike the refused grabs above that keep "0".
    EXPECT_EQ(reused.json().value("status").toString(), "1");
    EXPECT_NE(reused.data().value("status").toInt(), 3);
    EXPECT_EQ(demoMerchant().value("balance").toString(), charged);
    EXPECT_EQ(grab(other, demo).data().value("status").toInt(), 3) << "nobody took it";

    // A request id is the merchant's own: another merchant's grab with it is served as new.
    sandbox.addMerchant({{"userName", "rival"}, {"password", "pw-rival"}, {"balanceCents", 100000}});
    const Session rival = client.signIn("rival", "pw-rival", "device-R");
    // The rival's grab is handled fresh and finds the bid already demo's, so it gets 1.
    EXPECT_EQ(send(bidId, rival, "grab-1").data().value("status").toInt(), 1);
}

TEST_F(GrabCalls, ASuccessfulGrabIsFollowedByItsGrabResultOnTheMerchantsDevice)
{
    // The push token is stored first and the device registers under it, so the grab's notice has
    // somewhere to go.
    ASSERT_TRUE(storePushToken(client, demo, "grab-device"));
    PushDevice device(sandbox);
    ASSERT_TRUE(device.registerAs("grab-device", demo));

    const QJsonObject bid = newBid(7);
    const Answer a = grab(bid.value("bidId").toString(), demo);
    ASSERT_EQ(a.data().value("status").toInt(), 3);
    EXPECT_TRUE(device.notifications().isEmpty()); // it follows the answer
    // Each waitForMessages count in this file is one more than the notifications then expected: 2
    // here for one.
    ASSERT_TRUE(device.waitForMessages(2));

    const QJsonObject extMap = device.notifications().first().value("extMap").toObject();
    // The grab result is type 101 with detail status 1, and it echoes the bid, the new order and
    // the bid's attriArray.
    EXPECT_EQ(extMap.value("type").toInt(), 101);
    const QJsonObject detail = extMap.value("detail").toObject();
    EXPECT_EQ(detail.value("status").toInt(), 1);
    const QJsonObject info = detail.value("info").toObject();
    EXPECT_EQ(info.value("bidId"), bid.value("bidId"));
    EXPECT_EQ(info.value("orderId").toString(), a.data().value("orderId").toString());
    EXPECT_EQ(info.value("attriArray"), bid.value("attriArray"));

    // A refused grab sends nothing: the next thing the device gets is a later notice.
    EXPECT_EQ(grab(bid.value("bidId").toString(), demo).data().value("status").toInt(), 4);
    sandbox.controlPost("/push/notification", {{"type", 103}, {"userId", demo.userId}});
    ASSERT_TRUE(device.waitForMessages(3));
    // The refused grab sent nothing, so the notice at index 1 is the 103 sent by hand.
    EXPECT_EQ(device.notifications().at(1).value("extMap").toObject().value("type").toInt(), 103);
}

TEST_F(GrabCalls, NotificationsOfEveryTypeAndEveryKindCarryWhatTheAppReads)
{
    ASSERT_TRUE(storePushToken(client, demo, "kinds-device"));
    PushDevice device(sandbox);
    ASSERT_TRUE(device.registerAs("kinds-device", demo));

    // The category keys of each kind, besides bidId, displayType, title, fee and originalFee.
    const QStringList kinds[] = {
        {"space", "budget", "type", "endTime", "location"},
        {"registerType", "business", "location"},
        {"registerType", "registerLocation", "business", "proxyTally", "isProxyLocation"},
        {"consultCategory", "budget", "investKeywords", "investIndusty"},
        {"serviceType", "employTime", "age", "experience", "startTime", "location"},
        {"serviceType", "cleanSpace", "age", "needTools", "serveTime", "location"},
        {"attriArray", "perLineNum"},
    };
    for (int kind = 1; kind <= 7; ++kind) {
        // Each call sends one new-bid notice of display type kind. The reply reports how many
        // devices got it, when it was sent, the payload and the new bid's id.
        const SandboxProcess::Reply r = sandbox.controlPost("/push/notification", {{"type", 100}, {"displayType", kind}, {"userId", demo.userId}});
        ASSERT_TRUE(r.ok()) << kind;
        EXPECT_EQ(r.body.value("delivered").toInt(), 1) << kind;
        EXPECT_GT(r.body.value("sentAt").toString().toLongLong(), 0) << kind;
        const QJsonObject detail = r.body.value("payload").toObject().value("extMap").toObject().value("detail").toObject();
        EXPECT_FALSE(detail.value("voice").toString().isEmpty()) << kind;
        const QJsonObject info = detail.value("info").toObject();
        EXPECT_EQ(info.value("displayType").toString(), QString::number(kind));
        EXPECT_EQ(info.value("bidId").toString(), r.body.value("bidId").toString()) << kind;
        // QJsonObject::keys returns its keys sorted, so the expected list is sorted too before
        // comparing.
        QStringList keys = kinds[kind - 1] + QStringList{"bidId", "displayType", "title", "fee", "originalFee"};
        keys.sort();
        EXPECT_EQ(info.keys(), keys) << kind;
        // Every info value is a string except the two list fields that only kind 7 has.
        for (const QString &k : info.keys()) {
            if (k != "attriArray" && k != "perLineNum") {
                EXPECT_TRUE(info.value(k).isString()) << kind << qPrintable(k);
            }
        }
        // As the servers send them: the price with its unit, the former price bare or, without
        // a discount, the price's own text; a place as text.
        const QString fee = info.value("fee").toString();
        const QString original = info.value("originalFee").toString();
        EXPECT_TRUE(fee.endsWith(QStringLiteral("元"))) << kind;
        // For example, fee "30元" passes with original "30元", or with "45" since 45 > 30.
        EXPECT_TRUE(original == fee || original.toInt() > fee.chopped(1).toInt()) << kind << qPrintable(original);
        if (kind == 3) {
            EXPECT_GT(info.value("isProxyLocation").toString().size(), 1);
        }
    }
    // The seventh notice, kind 7, is the one with attriArray rows to check.
    const QJsonObject commonInfo = device.waitForMessages(8) ? device.notifications().at(6).value("extMap").toObject().value("detail").toObject().value("info").toObject() : QJsonObject();
    for (const QJsonValue &row : commonInfo.value("attriArray").toArray()) {
        QStringList keys = row.toObject().keys();
        EXPECT_EQ(keys, (QStringList{"attriFontSize", "attriKey", "attriKeyColor", "attriType", "attriValue", "attriValueColor"}));
        EXPECT_TRUE(row.toObject().value("attriKey").toString().endsWith(QStringLiteral("："))) << "a caption with its colon";
    }

    // The first listed bid is taken as grabbed; the 101 and 102 checks rely on it carrying an
    // order id.
    const QString grabbedBid = sandbox.controlGet("/bids").body.value("bids").toArray().first().toObject().value("bidId").toString();
    const struct {
        QJsonObject request;
        std::function<void(const QJsonObject &payload)> check;
    } types[] = {
        {{{"type", 101}, {"bidId", grabbedBid}, {"status", 0}}, [](const QJsonObject &p) {
             const QJsonObject detail = p.value("extMap").toObject().value("detail").toObject();
             EXPECT_EQ(detail.value("status").toInt(-1), 0);
             EXPECT_FALSE(detail.value("info").toObject().value("orderId").toString().isEmpty());
         }},
        {{{"type", 102}, {"bidId", grabbedBid}}, [&](const QJsonObject &p) {
             const QJsonObject info = p.value("extMap").toObject().value("detail").toObject().value("info").toObject();
             EXPECT_EQ(info.value("bidId").toString(), grabbedBid);
             EXPECT_FALSE(info.value("orderId").toString().isEmpty());
         }},
        {{{"type", 103}, {"noticeType", 2}, {"value", "系统维护通知"}}, [](const QJsonObject &p) {
             EXPECT_FALSE(p.value("id").toString().isEmpty());
             EXPECT_EQ(p.value("extMap").toObject().value("detail").toObject().value("info").toObject(),
                       (QJsonObject{{"type", 2}, {"value", "系统维护通知"}}));
         }},
        {{{"type", 104}}, [](const QJsonObject &p) { EXPECT_EQ(p.value("extMap").toObject().value("type").toInt(), 104); }},
    };
    // Each type is sent once, and its payload is checked for the echoed type and a pushTime of the
    // form "yyyy-MM-dd HH:mm:ss".
    for (const auto &t : types) {
        const SandboxProcess::Reply r = sandbox.controlPost("/push/notification", t.request);
        ASSERT_TRUE(r.ok()) << qPrintable(QJsonDocument(t.request).toJson());
        const QJsonObject payload = r.body.value("payload").toObject();
        EXPECT_EQ(payload.value("extMap").toObject().value("type").toInt(), t.request.value("type").toInt());
        EXPECT_TRUE(payload.value("extMap").toObject().value("pushTime").toString().contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")));
        t.check(payload);
    }
    EXPECT_TRUE(device.waitForMessages(12));
    // Seven new-bid notices plus the four types make 11.
    EXPECT_EQ(device.notifications().size(), 11);

    // Type 99 and display type 8 fall outside what the control side sends, so both get 400.
    EXPECT_EQ(sandbox.controlPost("/push/notification", {{"type", 99}}).status, 400);
    EXPECT_EQ(sandbox.controlPost("/push/notification", {{"type", 100}, {"displayType", 8}}).status, 400);
}

TEST(GrabCallsSeed, TheSameSeedMakesTheSameBids)
{
    QList<QJsonArray> runs;
    for (int run = 0; run < 2; ++run) {
        SandboxProcess sandbox({"--seed", "42"});
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        // Only the second run has this extra session, so equal results show that it changed no
        // bid.
        if (run == 1) sandbox.openSession(SandboxProcess::demoUserId()); // other traffic changes no bid
        for (int kind = 1; kind <= 7; ++kind) sandbox.controlPost("/bids", {{"displayType", kind}});
        // The seeded orders' bids are taken, and so is every sixth seeded bid of the list; the
        // 30 other listed bids and the seven made here are not.
        QJsonArray open;
        for (const QJsonValue &b : sandbox.controlGet("/bids").body.value("bids").toArray())
            if (b.toObject().value("takenBy").toString().isEmpty()) open.append(b);
        runs << open;
    }
    EXPECT_EQ(runs.at(0).size(), 37);
    // The whole open lists are compared, ids and fields alike, so the seed alone decides them.
    EXPECT_EQ(runs.at(0), runs.at(1));
}

} // namespace
