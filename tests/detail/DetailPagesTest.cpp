/*
 * Each test sets the "result" that the loopback server answers for a path in answers, then opens a
 * page with open() and reloads it with reappear() after changing that answer. It then checks the
 * table, the bottom bar, the usage records, the statistics reports, the HUDs and the dialogs the
 * page left behind. requests collects every path and query in order; tests clear it, or count from
 * a size taken beforehand, so that they see only the requests that follow. The take helpers drain
 * the records queued so far, so a test calls them first to drop what opening the page logged.
 */
#include "detail/DetailFixture.h"

#include "detail/components/service/ZQBiddingBidPriceModel.h"
#include "detail/pages/ZQBiddingBottomView.h"

#include "grab/rob/ZQBiddingRobOrderWrapper.h"
#include "grab/rob/ZQRobOrderDataSource.h"

#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/empty/ZQEmptyRefreshView.h"

#include "foundation/BidsInSight.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/NavigationItem.h"

// The factory, the bid page with its grab bar and the order page's actions, against a business
// server on loopback that answers what each test sets.
using namespace detailtest;

namespace {

// Builds a "bottom_view_area" for the bid page's bar. bar("15", "30", "0") gives price 15,
// original price 30 and bid state "0". An invalid state leaves the key out, which the "no state"
// rows rely on.
QVariantMap bar(const QString &price, const QString &original, const QVariant &state)
{
    QVariantMap b{{"previlage", price}, {"originFee", original}};
    if (state.isValid()) b.insert("bidState", state);
    return b;
}
// A bid detail "result" with one time_fee_area row in "data" and `other` as the extras, from which
// the bid page takes its bar and its logged bid.
QVariantMap bidAnswer(const QVariantMap &other)
{
    return {{"data", QVariantList{area("time_fee_area", {{"name", "发布信息"}, {"orderFee", "15"}})}}, {"other", other}};
}

using DetailPages = DetailTest;

// Type 1 makes a bid page and type 2 an order page, whether given a context or an id. Types 0 and
// 3, and -1 through PageFactory, make none.
TEST_F(DetailPages, TheFactoryMakesABidOrAnOrderPageByContextOrId)
{
    using Factory = ZQBiddingDetailViewControllerFactory;
    const auto ctx = context({{"orderId", "660001"}});
    struct Row {
        const char *name;
        std::shared_ptr<ZQDetailBaseViewController> page;
        // A row with no class name expects a null page.
        const char *className; // null: none
    };
    const Row rows[] = {
        {"bid by context", Factory::createDetailViewControllerByDetailType(1, ctx), "ZQBiddingBidDetailViewController"},
        {"order by context", Factory::createDetailViewControllerByDetailType(2, ctx), "ZQBiddingOrderDetailViewController"},
        {"bid by id", Factory::createDetailViewControllerByDetailType(1, QStringLiteral("8801")), "ZQBiddingBidDetailViewController"},
        {"order by id", Factory::createDetailViewControllerByDetailType(2, QStringLiteral("6601")), "ZQBiddingOrderDetailViewController"},
        {"type 0", Factory::createDetailViewControllerByDetailType(0, ctx), nullptr},
        {"type 3", Factory::createDetailViewControllerByDetailType(3, QStringLiteral("1")), nullptr},
        {"through PageFactory", std::dynamic_pointer_cast<ZQDetailBaseViewController>(PageFactory::createDetail(2, ctx)),
         "ZQBiddingOrderDetailViewController"},
        {"unknown through PageFactory", std::dynamic_pointer_cast<ZQDetailBaseViewController>(PageFactory::createDetail(-1, ctx)),
         nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.className) {
            EXPECT_FALSE(row.page);
            continue;
        }
        ASSERT_TRUE(row.page);
        EXPECT_STREQ(row.page->metaObject()->className(), row.className);
        EXPECT_TRUE(row.page->inherits("ZQDetailBaseViewController")) << "what the root page checks";
    }
    // The page opened by context keeps that very context object. The bid page opened by id holds
    // the id in orderID and has no context.
    EXPECT_EQ(rows[0].page->context(), ctx);
    EXPECT_EQ(rows[2].page->orderID(), "8801");
    EXPECT_FALSE(rows[2].page->context());
    EXPECT_FALSE(rows[0].page->needShowAlertWindow());
    // The bid page (row 0) does not let the pop-up cover it; the order page (row 1) does.
    EXPECT_TRUE(rows[1].page->needShowAlertWindow()) << "only the order page lets the pop-up cover it";
}

TEST_F(DetailPages, TheBidPageLoadsOnEveryAppearanceAndKeepsOneGrabBarOfTheNewestAnswer)
{
    // The id holds a space, "+", "/" and "&", so the request must encode it as "88%2001%2B%2F%26".
    answers["/api/getBidDetail"] = bidAnswer({{"log", QVariantMap{{"bidID", "88 01+/&"}}}, {"bottom_view_area", bar("15", "30", "0")}});
    auto page = open(kit::make<ZQBiddingBidDetailViewController>(context({{"bidId", "88 01+/&"}, {"userState", "1"}})));
    EXPECT_EQ(requests.last(), "/api/getBidDetail?bidId=88%2001%2B%2F%26") << "the id is percent-encoded";
    EXPECT_EQ(page->title(), "详情");
    // A bottom inset of 70 against a bar 60 high leaves the last row clear of the bar.
    EXPECT_EQ(page->tableView()->contentInset().bottom, 70);
    EXPECT_EQ(page->supportMessageBarType(), 30);
    ZQBiddingBottomView *bottom = page->bottomView();
    ASSERT_TRUE(bottom);
    // The bar is pinned to the bottom of the page's view, full width and 60 high.
    EXPECT_EQ(bottom->frame(), QRectF(0, page->view()->height() - 60, page->view()->width(), 60));
    EXPECT_EQ(bottom->priceLabel()->text(), "15");
    EXPECT_EQ(bottom->originalPriceLabel()->attributedText().text(), "30");
    EXPECT_TRUE(bottom->originalPriceLabel()->attributedText().runs().first().attributes.strikeThrough);
    EXPECT_TRUE(bottom->bidButton()->isEnabled());
    EXPECT_EQ(bottom->bidButton()->currentTitle(), "抢单");
    EXPECT_EQ(bottom->bidButton()->backgroundColor(), QColor(225, 47, 55));

    struct Row {
        const char *name;
        QVariantMap other;
        QString price, original, title;
        bool enabled;
    };
    // Each row reloads the page with new extras. The "open again" rows come after disabling rows
    // to show that the button turns back on. In these rows the original price is empty where it
    // equals the price and shown where it differs.
    const Row rows[] = {
        {"taken", {{"bottom_view_area", bar("30", "30", "1")}}, "30", "", "已抢完", false},
        {"open again", {{"bottom_view_area", bar("20", "25", "0")}}, "20", "25", "抢单", true},
        {"no state", {{"bottom_view_area", bar("20", "20", QVariant())}}, "20", "", "已抢完", false},
        {"open again", {{"bottom_view_area", bar("20", "25", "0")}}, "20", "25", "抢单", true},
        {"a log only: no state, no price", {{"log", QVariantMap{{"bidID", "9"}}}}, "", "", "已抢完", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        answers["/api/getBidDetail"] = bidAnswer(row.other);
        ASSERT_TRUE(reappear(page.get()));
        EXPECT_EQ(page->bottomView(), bottom) << "one bar, configured again";
        EXPECT_EQ(page->view()->findChildren<ZQBiddingBottomView *>().size(), 1);
        EXPECT_EQ(bottom->priceLabel()->text(), row.price);
        EXPECT_EQ(bottom->originalPriceLabel()->attributedText().text(), row.original);
        EXPECT_EQ(bottom->bidButton()->currentTitle(), row.title);
        EXPECT_EQ(bottom->bidButton()->isEnabled(), row.enabled);
        EXPECT_EQ(bottom->bidButton()->backgroundColor(), row.enabled ? QColor(225, 47, 55) : QColor(201, 201, 201));
    }
    // One load on opening plus one for each of the five reappearances.
    EXPECT_EQ(requests.size(), 6) << "a load per appearance";
}

// A bid page tells the bid it was opened for in sight at each appearance, while the window is in
// sight; an order page tells none.
TEST_F(DetailPages, TheBidPageTellsItsBidInSightAsItAppears)
{
    // Records every bid id the pages report as in sight while it lives; its life member drives the
    // application state.
    testhooks::BidsInSight inSight;
    answers["/api/getBidDetail"] = bidAnswer({{"log", QVariantMap{{"bidID", "8801"}}}});
    open(kit::make<ZQBiddingBidDetailViewController>(context({{"bidId", "8801"}})));
    EXPECT_EQ(inSight.ids, QStringList{"8801"});
    // A bid page made by id reports its id too.
    const auto byId =
        open(ZQBiddingDetailViewControllerFactory::createDetailViewControllerByDetailType(1, QStringLiteral("8802")));
    EXPECT_EQ(inSight.ids, (QStringList{"8801", "8802"}));
    // Pushing the order page adds no id.
    open(ZQBiddingDetailViewControllerFactory::createDetailViewControllerByDetailType(2, QStringLiteral("6601")));
    EXPECT_EQ(inSight.ids.size(), 2) << "an order is no bid on offer";

    // While the application is in the background, the reload on reappearing reports nothing.
    inSight.life.moveTo(kit::ApplicationState::Background);
    nav->popPage(false);
    ASSERT_TRUE(reappear(byId.get()));
    EXPECT_EQ(inSight.ids.size(), 2) << "not while the window is away";
    // Back to active, the next appearance reports 8802 again, so that id shows up twice.
    inSight.life.moveTo(kit::ApplicationState::Active);
    ASSERT_TRUE(reappear(byId.get()));
    EXPECT_EQ(inSight.ids, (QStringList{"8801", "8802", "8802"}));
}

// The bar follows its rule from the first answer on: extras with only a "log" say nothing of an
// open bid, so the button is the grey, disabled "已抢完", and a tap grabs nothing.
TEST_F(DetailPages, ABarWhoseFirstExtrasHoldOnlyALogCannotGrab)
{
    // The extras hold only a log, with no bar, so the bar has no state and no price.
    answers["/api/getBidDetail"] = bidAnswer({{"log", QVariantMap{{"bidID", "8801"}}}});
    auto page = open(kit::make<ZQBiddingBidDetailViewController>(context({{"bidId", "8801"}})));
    ZQBiddingBottomView *bottom = page->bottomView();
    ASSERT_TRUE(bottom);
    EXPECT_FALSE(bottom->bidButton()->isEnabled());
    EXPECT_EQ(bottom->bidButton()->currentTitle(), "已抢完");
    EXPECT_EQ(bottom->bidButton()->backgroundColor(), QColor(201, 201, 201));
    EXPECT_TRUE(bottom->priceLabel()->text().isEmpty());
    // Cleared so that any request a tap sends would show.
    requests.clear();
    click(bottom->bidButton());
    kit::test::drainEvents();
    EXPECT_FALSE(page->robWrapper());
    EXPECT_TRUE(requests.isEmpty());
}

// A bid withdrawn before its detail opens: the server refuses the load with its reason, which
// the page shows where the loading spinner was (the lists' failure view), never
// "正在接收新订单..." for ever; the back button leaves.
TEST_F(DetailPages, ABidWithdrawnBeforeItsDetailOpensSaysWhyAndLetsTheMerchantBack)
{
    // Every path now answers status "1" with a message, so the first load fails.
    server.setHandler([this](const kit::test::TestHttpRequest &r) {
        requests.append(QString::fromUtf8(r.target));
        return kit::test::TestHttpResponse::json(R"({"status":"1","msg":"订单不存在","result":{}})");
    });
    auto page = open(kit::make<ZQBiddingBidDetailViewController>(context({{"bidId", "8801"}})));
    EXPECT_FALSE(page->emptyRefreshView()->isVisible()) << "no longer loading";
    ZQEmptyErrorRefreshView *error = page->emtpyErrorRefreshView();
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->label()->text(), "订单不存在");
    EXPECT_FALSE(page->bottomView()) << "nothing to grab";

    ASSERT_EQ(nav->topPage(), page.get());
    // The back button of the navigation item pops the page.
    page->navigationItem()->leftItem()->trigger();
    kit::test::drainEvents();
    EXPECT_NE(nav->topPage(), page.get());
}

TEST_F(DetailPages, AGrabTakesTheNewestLoggedBidAndRefusesWithoutOne)
{
    // Each row builds a page, loads it once for each entry in others and expects the grab to use
    // bidId with userState. An empty bidId expects a refusal.
    struct Row {
        const char *name;
        std::function<std::shared_ptr<ZQBiddingBidDetailViewController>()> page;
        QList<QVariantMap> others; // the extras of each load
        QString bidId;             // empty: no grab
        qint64 userState;
    };
    // The five rows cover these cases. With logs 2 and then 3 the grab takes 3, and user state "1"
    // gives 1. A later answer without a log keeps 2. With no log at all the grab takes the
    // context's bid 4. A log without a bidID on a page opened by id takes 5. With an empty bidID
    // and no bid in the context there is no id, so the grab is refused.
    const Row rows[] = {
        {"newest log", [] { return kit::make<ZQBiddingBidDetailViewController>(context({{"bidId", "1"}, {"userState", "1"}})); },
         {{{"log", QVariantMap{{"bidID", "2"}}}}, {{"log", QVariantMap{{"bidID", "3"}}}}}, "3", 1},
        {"an answer without a log keeps the last one",
         [] { return kit::make<ZQBiddingBidDetailViewController>(context({{"bidId", "1"}})); },
         {{{"log", QVariantMap{{"bidID", "2"}}}}, {{"bottom_view_area", bar("1", "1", "0")}}}, "2", 0},
        {"no log: the context's bid (a pushed bid has no user state)",
         [] { return kit::make<ZQBiddingBidDetailViewController>(context({{"bidId", "4"}})); },
         {{{"bottom_view_area", bar("1", "1", "0")}}}, "4", 0},
        {"opened by id", [] { return kit::make<ZQBiddingBidDetailViewController>(QStringLiteral("5")); },
         {{{"log", QVariantMap{{"other", "x"}}}}}, "5", 0},
        {"no id anywhere", [] { return kit::make<ZQBiddingBidDetailViewController>(context({{"userState", "0"}})); },
         {{{"log", QVariantMap{{"bidID", ""}}}}}, "", 0},
    };
    // The grab endpoint answers status 4, and the wrapper then shows "您已抢过此单!".
    answers["/app/order/bidding"] = {{"data", QVariantMap{{"status", 4}}}};
    // The signed-in user id shows up as the event's sa field.
    signIn(QStringLiteral("10001"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto page = row.page();
        answers["/api/getBidDetail"] = bidAnswer(row.others.first());
        open(page);
        for (qsizetype i = 1; i < row.others.size(); ++i) {
            answers["/api/getBidDetail"] = bidAnswer(row.others.at(i));
            ASSERT_TRUE(reappear(page.get()));
        }
        // Drops the records, reports, requests and dialogs left by the loads, so that only the
        // grab's remain.
        takeEvents();
        takeReports();
        requests.clear();
        dialogs->shown.clear();
        page->robBidAction();
        if (row.bidId.isEmpty()) {
            EXPECT_FALSE(page->robWrapper());
            EXPECT_TRUE(takeActionEvents().isEmpty());
            const QList<kit::Hud *> huds = kit::Hud::huds(kit::Hud::keyWindowView());
            ASSERT_EQ(huds.size(), 1);
            EXPECT_EQ(huds.first()->text(), "订单信息有误，请稍后再试");
            nav->popToRootPage(false);
            continue;
        }
        const auto wrapper = page->robWrapper();
        // Taps while a grab runs are reported as statistics but make no new wrapper, event or
        // request, so there are two reports, one event and one bidding request.
        page->robBidAction(); // a second tap while the grab is under way: only counted
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(page->robWrapper(), wrapper);
        EXPECT_EQ(wrapper->bidId(), row.bidId);
        EXPECT_EQ(wrapper->robSource(), 2);
        EXPECT_EQ(wrapper->userState(), row.userState);
        EXPECT_EQ(wrapper->controller(), page.get());
        EXPECT_EQ(takeReports(), (QStringList{"ZQBidDPRobBtn", "ZQBidDPRobBtn"}));
        const QList<QVariantMap> events = takeActionEvents();
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.first().value(ZQLogKey::co), "306");
        EXPECT_EQ(events.first().value(ZQLogKey::sa), "10001");
        EXPECT_EQ(events.first().value(ZQLogKey::s1), row.bidId);
        EXPECT_EQ(events.first().value(ZQLogKey::modelState), QString::number(row.userState));
        EXPECT_EQ(events.first().value(ZQLogKey::grabOrderStyle), "2");
        const QList<kit::Hud *> overlays = kit::Hud::huds(kit::Hud::keyWindowView());
        ASSERT_EQ(overlays.size(), 1);
        EXPECT_EQ(overlays.first()->text(), "正在抢单...");
        // Waits for the grab's own request to finish before the outcome is checked.
        ASSERT_TRUE(kit::test::waitFor([&] { return !wrapper->dataSource()->request()->isExecuting(); }));
        kit::test::drainEvents();
        ASSERT_EQ(dialogs->shown.size(), 1) << "the wrapper shows the outcome";
        EXPECT_EQ(dialogs->shown.first().message, "您已抢过此单!");
        EXPECT_EQ(requests.filter("/app/order/bidding").size(), 1);
        // The "正在抢单..." HUD is gone once the outcome is shown.
        EXPECT_TRUE(kit::Hud::huds(kit::Hud::keyWindowView()).isEmpty());
        nav->popToRootPage(false);
    }
}

TEST_F(DetailPages, TheOrderPageLogsItsActionsAndOpensTheReturnPageOfTheState)
{
    // The order page gets an empty detail; only its actions are under test.
    answers["/app/order/orderdetail"] = {{"data", QVariantList()}};
    auto page = open(kit::make<ZQBiddingOrderDetailViewController>(context({{"orderId", "660007"}, {"orderState", 2}})));
    EXPECT_EQ(page->title(), "抢单详情");
    // Makes a price model for order 660007 whose refundState is `state`, or has none when `state`
    // is invalid.
    auto priceWith = [](const QVariant &state) {
        auto model = kit::make<ZQBiddingBidPriceModel>();
        QVariantMap fields;
        if (state.isValid()) fields.insert("refundState", state);
        model->setDic(fields);
        model->fillModelWithDic(model->dic());
        model->setOrderID(QStringLiteral("660007"));
        return std::static_pointer_cast<ZQBaseModel>(model);
    };
    struct Row {
        QVariant state;
        const char *page; // null: none
        QVariantMap context;
    };
    // Each refund state maps to the return page and context it opens. -1 and 4 open nothing, and
    // the string "1" acts as 1. States 2 and 3 both open the status page, with addEvidence "1" and
    // "0".
    const Row rows[] = {
        {-1, nullptr, {}},
        {0, "ZQBidCancelNotStartViewController", {{"orderId", "660007"}}},
        {"1", "ZQBidCancelOrderViewController", {{"orderId", "660007"}}},
        {2, "ZQBidCancelStatusViewController", {{"orderId", "660007"}, {"addEvidence", "1"}}},
        {3, "ZQBidCancelStatusViewController", {{"orderId", "660007"}, {"addEvidence", "0"}}},
        {4, nullptr, {}},
        {QVariant(), "ZQBidCancelNotStartViewController", {{"orderId", "660007"}}}, // missing counts as 0
    };
    takeEvents();
    for (const Row &row : rows) {
        SCOPED_TRACE(kit::describe(row.state).toStdString());
        page->ActionFromView(nullptr, ZQCellActionTagCancelOrder, priceWith(row.state));
        const QList<QVariantMap> events = takeActionEvents();
        // Event 320 is logged even for the states that open no page.
        ASSERT_EQ(events.size(), 1) << "logged whatever the state";
        EXPECT_EQ(events.first().value(ZQLogKey::co), "320");
        EXPECT_EQ(events.first().value(ZQLogKey::OrderId), "660007");
        auto *opened = qobject_cast<OpenedPage *>(nav->topPage());
        if (!row.page) {
            EXPECT_EQ(nav->topPage(), page.get());
            continue;
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->name, row.page);
        EXPECT_EQ(opened->context, row.context);
        // Back on the order page, which loads again: its answer is waited for, or it could come
        // in the middle of a later page's load and be taken for that one's.
        const int before = int(requests.size());
        // Popping back makes the order page load again.
        nav->popPage(false);
        EXPECT_TRUE(waitForLoad(page.get(), before));
    }

    // The call: event 322 with the context's order state; nothing without a model or for
    // another tag.
    page->ActionFromView(nullptr, ZQCellActionTagCallPhone, priceWith(1));
    // A null model, an empty std::any and another tag each log nothing, so only the first call
    // counts.
    page->ActionFromView(nullptr, ZQCellActionTagCallPhone, std::shared_ptr<ZQBaseModel>());
    page->ActionFromView(nullptr, ZQCellActionTagCallPhone, std::any());
    page->ActionFromView(nullptr, ZQCellActionTagGrab, priceWith(1));
    const QList<QVariantMap> events = takeActionEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().value(ZQLogKey::co), "322");
    EXPECT_EQ(events.first().value(ZQLogKey::OrderId), "660007");
    // serviceState "2" comes from the context's orderState 2, not from the model.
    EXPECT_EQ(events.first().value(ZQLogKey::serviceState), "2");
    EXPECT_EQ(events.first().value(ZQLogKey::callStyle), "1");

    // Opened by id (from a message list): no context, order state 0, both actions work.
    auto byId = open(kit::make<ZQBiddingOrderDetailViewController>(QStringLiteral("660008")));
    // A page opened by id puts the id in the query.
    EXPECT_EQ(requests.last(), "/app/order/orderdetail?orderId=660008");
    byId->ActionFromView(nullptr, ZQCellActionTagCallPhone, priceWith(1));
    byId->ActionFromView(nullptr, ZQCellActionTagCancelOrder, priceWith(1));
    const QList<QVariantMap> byIdEvents = takeActionEvents();
    ASSERT_EQ(byIdEvents.size(), 2);
    // The first record is the call's; without a context the order state is 0.
    EXPECT_EQ(byIdEvents.first().value(ZQLogKey::serviceState), "0");
    EXPECT_EQ(byIdEvents.first().value(ZQLogKey::OrderId), "660008");
    // refundState 1 opens the cancel order page, just as in the context-opened case.
    EXPECT_EQ(qobject_cast<OpenedPage *>(nav->topPage())->name, "ZQBidCancelOrderViewController");
}

} // namespace
