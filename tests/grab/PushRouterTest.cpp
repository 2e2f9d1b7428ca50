/*
 * Tests how ZQBiddingHandlePushManager routes push payloads, against the sandbox server. Each row
 * builds a payload with push() or newBidPush(), sets the top page's flags, the service mode and
 * the app state, then calls didReceivePush. It then compares what follows: receipts the server
 * received as "bidId/type", messages of kinds 101–103 added to the history, notifications posted,
 * the pop-up's card and the page opened. Receipts and notifications are collected across rows, and
 * each row checks only its own share. The other tests check that a burst of large payloads is not
 * retained, and that the installed PushRouting and MessageBarTapRouter reach the same handling.
 */
#include "grab/SandboxFixture.h"

#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQBiddingUserSetting.h"

#include "ui/pages/PushRouting.h"

// The router's decisions, row by row, against the sandbox: receipts as the server saw them,
// stored messages, posted notifications, the pop-up and the page opened.
using namespace grabtest;

namespace {

// Builds aps with an alert, and an extMap with type, pushTime and detail. Keys in extra are
// inserted at the top level, replacing any of the same name; the system notice row adds {"id", 77}
// there, and its receipt reads "77/103".
QVariantMap push(const QVariant &type, const QVariant &detail, const QVariantMap &extra = {})
{
    QVariantMap payload{{"aps", QVariantMap{{"alert", "通知"}}},
                        {"extMap", QVariantMap{{"type", type}, {"pushTime", "2026-03-01 10:00:00"}, {"detail", detail}}}};
    payload.insert(extra);
    return payload;
}

// bidId is left out when invalid, so rows can test a bid without an id; their receipts read
// "/100".
QVariantMap order(const QVariant &bidId, const QVariant &displayType = "7")
{
    QVariantMap info{{"displayType", displayType}, {"title", "搬家服务"}, {"fee", "12"}, {"originalFee", "20"}, {"orderId", "o-1"}};
    if (bidId.isValid()) info.insert("bidId", bidId);
    return info;
}

QVariantMap newBidPush(const QVariant &bidId, const QVariant &displayType = "7")
{
    return push(100, QVariantMap{{"voice", "新订单"}, {"info", order(bidId, displayType)}});
}

// Takes the payload by value, so the caller's map is unchanged; used for the rows with no aps or
// no extMap.
QVariantMap without(QVariantMap payload, const QString &key)
{
    payload.remove(key);
    return payload;
}

struct Row {
    const char *name;
    QVariantMap payload;
    qint64 state = 0;
    ZQUserServiceType mode = ZQUserServiceTypeService;
    bool pageAllowsPopUp = true;
    bool pageHandlesTaps = false;
    bool noCurrentPage = false;
    QStringList receipts = {};  // "bidId/bidType"
    QList<int> stored = {};     // new messages of kinds 101, 102, 103
    QStringList posted = {};    // "banner:<bit>", "popUp"
    // A null string expects no pop-up. The empty but non-null "" of the row without an id expects
    // a pop-up whose card has an empty bid, which is why both checks near the end compare against
    // isNull.
    QString popUp = {};         // the card's bid; null: no pop-up
    QString opened = {};        // the page pushed; "detail:<bidId>"
};

class PushRouter : public SandboxGrabTest {
protected:
    // Counts are taken in kind order 101, 102, 103; the table compares the change across one call.
    QList<int> storedCounts() const
    {
        QList<int> counts;
        for (qint64 kind : {101, 102, 103}) counts << int(manager->messageHistory()->getMessageHistory(kind)->size());
        return counts;
    }
};

TEST_F(PushRouter, DecisionTable)
{
    const QList<int> none{0, 0, 0};
    const Row rows[] = {
        {.name = "no aps", .payload = without(newBidPush("5001"), "aps"), .stored = none},
        {.name = "no extMap", .payload = without(newBidPush("5001"), "extMap"), .stored = none},
        {.name = "extMap of the wrong kind", .payload = QVariantMap{{"aps", QVariantMap()}, {"extMap", "100"}}, .stored = none},
        {.name = "new bid in front, service mode", .payload = newBidPush("5001"), .receipts = {"5001/100"}, .stored = none,
         .posted = {"popUp", "banner:2"}, .popUp = "5001"},
        {.name = "new bid in rest mode", .payload = newBidPush("5002"), .mode = ZQUserServiceTypeRelax, .receipts = {"5002/100"},
         .stored = none, .posted = {"banner:2"}},
        {.name = "new bid over a page that refuses pop-ups", .payload = newBidPush("5003"), .pageAllowsPopUp = false,
         .receipts = {"5003/100"}, .stored = none, .posted = {"banner:2"}},
        {.name = "new bid of an unknown kind", .payload = newBidPush("5004", "8"), .receipts = {"5004/100"}, .stored = none,
         .posted = {"banner:2"}},
        {.name = "new bid without a kind", .payload = newBidPush("5005", QVariant()), .receipts = {"5005/100"}, .stored = none,
         .posted = {"banner:2"}},
        {.name = "new bid without an id", .payload = newBidPush(QVariant()), .receipts = {"/100"}, .stored = none,
         .posted = {"popUp", "banner:2"}, .popUp = ""},
        {.name = "new bid of a number type and id", .payload = push(100.0, QVariantMap{{"voice", "x"}, {"info", order(5006, 7)}}),
         .receipts = {"5006/100"}, .stored = none, .posted = {"popUp", "banner:2"}, .popUp = "5006"},
        {.name = "new bid tapped", .payload = newBidPush("5007"), .state = 1, .receipts = {"5007/100"}, .stored = none,
         .opened = "detail:5007"},
        {.name = "new bid tapped without a detail", .payload = push(100, "x"), .state = 1, .receipts = {"/100"}, .stored = none},
        {.name = "new bid tapped whose info is text", .payload = push(100, QVariantMap{{"voice", "x"}, {"info", "5020"}}), .state = 1,
         .receipts = {"/100"}, .stored = none},
        {.name = "new bid tapped whose info is a list", .payload = push(100, QVariantMap{{"info", QVariantList{"5021"}}}),
         .state = 1, .receipts = {"/100"}, .stored = none},
        {.name = "new bid tapped whose info names no bid", .payload = newBidPush(QVariant()), .state = 1, .receipts = {"/100"},
         .stored = none},
        {.name = "grab result in the background", .payload = push(101, QVariantMap{{"status", 1}, {"info", order("5008")}}),
         .state = 2, .receipts = {"5008/101"}, .stored = {1, 0, 0}, .opened = "ZQBiddingDetainViewController"},
        {.name = "grab result tapped on a page that handles it",
         .payload = push(101, QVariantMap{{"status", 0}, {"info", order("5009")}}), .state = 1, .pageHandlesTaps = true,
         .receipts = {"5009/101"}, .stored = {1, 0, 0}},
        {.name = "grab result in front", .payload = push(101, QVariantMap{{"status", 1}, {"info", order("5010")}}),
         .receipts = {"5010/101"}, .stored = {1, 0, 0}, .posted = {"banner:4"}},
        {.name = "contact reminder tapped",
         .payload = push(102, QVariantMap{{"info", QVariantMap{{"bidId", "5011"}, {"orderId", "o-2"}}}}), .state = 1,
         .receipts = {"5011/102"}, .stored = {0, 1, 0}, .opened = "ZQBiddingCountDownViewController"},
        {.name = "system notice in front",
         .payload = push(103, QVariantMap{{"info", QVariantMap{{"type", 1}, {"value", "维护通知"}}}}, {{"id", 77}}),
         .receipts = {"77/103"}, .stored = {0, 0, 1}, .posted = {"banner:8"}},
        {.name = "system notice without an id, tapped",
         .payload = push(103, QVariantMap{{"info", QVariantMap{{"type", 2}, {"value", "通知"}}}}), .state = 1,
         .receipts = {"/103"}, .stored = {0, 0, 1}, .opened = "ZQBidSystemInfoViewController"},
        {.name = "a tap with no current page", .payload = push(101, QVariantMap{{"status", 1}, {"info", order("5012")}}),
         .state = 1, .noCurrentPage = true, .receipts = {"5012/101"}, .stored = {1, 0, 0}},
        {.name = "an awkward id is sent as it is", .payload = newBidPush("a b&c=d/e+f"), .state = 1,
         .receipts = {"a b&c=d/e+f/100"}, .stored = none, .opened = "detail:a b&c=d/e+f"},
    };

    // Banners are recorded with their content type and pop-ups as "popUp", in posting order; the
    // Observation objects keep both observers alive for the whole test.
    QStringList posted;
    kit::Observation banners = kit::NotificationCenter::defaultCenter().observe("MessageBarShow", [&](const kit::Notification &n) {
        posted << QStringLiteral("banner:%1").arg(n.objectAs<ZQMessageBarModel>()->contentType());
    });
    kit::Observation popUps = kit::NotificationCenter::defaultCenter().observe(
        ZQBiddingAlertWindowWrapper::kShowBidWindowNotification, [&](const kit::Notification &) { posted << "popUp"; });
    // The server's receipt list grows across rows, so the expected list grows with it; a row with
    // no expected receipts adds nothing.
    QStringList allReceipts;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto page = showPage();
        page->allowsPopUp = row.pageAllowsPopUp;
        page->handlesTaps = row.pageHandlesTaps;
        // Removing the provider leaves the router with no current page; it is restored at the end
        // of each row.
        if (row.noCurrentPage) ZQBiddingTools::setCurrentPageProvider(nullptr);
        manager->userSetting()->setUserServiceType(row.mode);
        posted.clear();
        const QList<int> before = storedCounts();

        ZQBiddingHandlePushManager::sharedManager()->didReceivePush(row.payload, row.state);
        // A card comes up at once; its banner (and the list refresh that starts) waits for the
        // card's frame.
        if (!row.popUp.isNull()) {
            EXPECT_EQ(posted, QStringList{"popUp"});
        }

        allReceipts << row.receipts;
        // Waits up to 5000 ms for the server to catch up with every receipt expected so far.
        // Example: after the three ignored rows and the first new bid, allReceipts is
        // {"5001/100"}, and mid(0) compares the whole list.
        EXPECT_TRUE(kit::test::waitFor([&] { return receipts().size() >= allReceipts.size(); }, 5000));
        EXPECT_EQ(receipts().mid(allReceipts.size() - row.receipts.size()), row.receipts);
        QList<int> added = storedCounts();
        // Subtracts the counts taken before the call, so that each row sees only what it added.
        for (int k = 0; k < 3; ++k) added[k] -= before.at(k);
        EXPECT_EQ(added, row.stored);
        EXPECT_EQ(posted, row.posted);
        EXPECT_EQ(popUpShows() ? card()->bidID() : QString(), row.popUp);
        EXPECT_EQ(popUpShows(), !row.popUp.isNull());
        QString opened;
        if (auto *top = qobject_cast<OpenedPage *>(nav->topPage()))
            opened = top->name == "detail" ? "detail:" + top->context.value("bidId").toString() : top->name;
        EXPECT_EQ(opened, row.opened);
        if (row.pageHandlesTaps) {
            EXPECT_EQ(page->handled.size(), 1);
        }

        // Closes any pop-up and puts back the provider, which returns the navigation stack's top
        // page, so that each row starts from the same ground.
        if (mediator()) mediator()->shutDownWindow();
        ZQBiddingTools::setCurrentPageProvider([this]() -> kit::Page * { return nav ? nav->topPage() : nullptr; });
    }
    EXPECT_EQ(receipts(), allReceipts) << "no receipt for an ignored payload, one for each other";
    EXPECT_TRUE(ZQBiddingHandlePushManager::sharedManager()->decorationRobWraper()) << "kept from the first new bid";

    // What a stored message holds.
    const QVariantMap grabbed = manager->messageHistory()->getMessageHistory(101)->last().toMap();
    // The stored time is the payload's pushTime, and the orderId comes from order()'s default.
    EXPECT_EQ(grabbed.value("time"), "2026-03-01 10:00:00");
    EXPECT_EQ(grabbed.value("success"), 1);
    EXPECT_EQ(grabbed.value("orderId"), "o-1");
    EXPECT_TRUE(grabbed.value("message").toString().startsWith("抢单成功！\n搬家服务"));
    const QVariantMap notice = manager->messageHistory()->getMessageHistory(103)->last().toMap();
    EXPECT_EQ(notice, (QVariantMap{{"time", "2026-03-01 10:00:00"}, {"message", "维护通知"}, {"url", ""}}));
}

// New bids of one turn wait for their cards' frame with what their receipts and banner need,
// never the payloads: a burst of large pushes holds no payload, sends every receipt in order
// and shows the newest banner, whose tap still opens its bid.
TEST_F(PushRouter, ABurstOfNewBidsWaitsWithoutItsPayloads)
{
    auto page = showPage();
    // 1 << 20 characters. Qt's implicit sharing means each payload shares this one buffer, rather
    // than copying it.
    const QString bulk(1 << 20, QChar(u'x')); // carried by each payload, read by nobody
    QStringList posted;
    std::shared_ptr<ZQMessageBarModel> shown;
    kit::Observation banners = kit::NotificationCenter::defaultCenter().observe("MessageBarShow", [&](const kit::Notification &n) {
        shown = n.objectAs<ZQMessageBarModel>();
        posted << shown->content();
    });
    QStringList sent;
    for (int i = 0; i < 20; ++i) {
        // Ids run from 6000 to 6019; all have four digits, so sorting the received receipts as
        // text puts them in numeric order, the order of sent.
        QVariantMap payload = newBidPush(QString::number(6000 + i));
        QVariantMap extMap = payload.value("extMap").toMap();
        QVariantMap detail = extMap.value("detail").toMap();
        detail.insert("bulk", bulk);
        extMap.insert("detail", detail);
        payload.insert("extMap", extMap);
        ZQBiddingHandlePushManager::sharedManager()->didReceivePush(payload, 0);
        sent << QStringLiteral("%1/100").arg(6000 + i);
    }
    // isDetached is true only while bulk alone refers to its buffer, so any payload still held
    // after the calls would fail this.
    EXPECT_TRUE(bulk.isDetached()) << "a waiting receipt or banner holds a payload";

    EXPECT_TRUE(kit::test::waitFor([&] { return receipts().size() >= sent.size(); }, 5000));
    QStringList received = receipts();
    received.sort(); // several connections: the server may take them in another order
    EXPECT_EQ(received, sent);
    // Twenty new bids in one turn post a single banner.
    ASSERT_EQ(posted.size(), 1) << "the newest banner only";
    EXPECT_TRUE(posted.first().startsWith(QStringLiteral("新订单！搬家服务")));
    // Tapping the one banner must open the newest bid's detail, 6019.
    ZQBiddingHandlePushManager::sharedManager()->jumpToControllerWithModel(shown, page.get());
    auto *opened = qobject_cast<OpenedPage *>(nav->topPage());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->context.value("bidId").toString(), "6019");
    if (mediator()) mediator()->shutDownWindow();
}

TEST_F(PushRouter, AnInstalledRouterTakesTheShellsNotificationsAndBannerTaps)
{
    auto page = showPage();
    // A contact reminder whose info has no bidId, passed with state 2, opens the countdown page;
    // its receipt is "/102".
    PushRouting::shared()->didReceivePush(push(102, QVariantMap{{"info", QVariantMap{{"orderId", "o-9"}}}}), 2);
    EXPECT_EQ(qobject_cast<OpenedPage *>(nav->topPage())->name, "ZQBiddingCountDownViewController");
    EXPECT_TRUE(kit::test::waitFor([&] { return receipts() == QStringList{"/102"}; }, 5000));

    // Returns to the root so the next top page can only come from the banner tap.
    nav->popToRootPage(false);
    // A tapped banner of a grab result opens the list through the router.
    MessageBarTapRouter::shared()->jumpToControllerWithModel(banner(ZQPushTypeDetain, "抢单成功"), page.get());
    EXPECT_EQ(qobject_cast<OpenedPage *>(nav->topPage())->name, "ZQBiddingDetainViewController");
}

} // namespace
