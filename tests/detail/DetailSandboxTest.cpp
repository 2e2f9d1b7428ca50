/*
 * Runs the bid and order detail pages against one sandbox server process that the whole suite
 * shares. SetUpTestSuite starts the process once. Each test's SetUp then fails at once if it did
 * not start, points the app's server settings at the sandbox, signs the demo merchant in with a
 * sandbox session, and clears the sandbox's request log. Tests create bids and orders through the
 * sandbox's control endpoints and open pages with openDetail. They check cells, labels and logged
 * action codes, and read back the requests the sandbox recorded through requestsTo.
 */
#include "detail/DetailFixture.h"

#include "detail/components/service/ZQBiddingBidPriceCell.h"
#include "detail/components/service/ZQBiddingBidPriceModel.h"
#include "detail/components/service/ZQBiddingServiceTypeCell.h"
#include "detail/components/service/ZQBiddingServiceTypeModel.h"
#include "detail/components/supplement/DetailTextView.h"
#include "detail/components/supplement/ZQBiddingSummplymentInfoCell.h"
#include "detail/pages/DetailTypes.h"
#include "detail/pages/ZQBiddingBottomView.h"
#include "detail/pages/ZQOrderDetailViewSource.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"
#include "grab/rob/ZQBiddingRobOrderWrapper.h"
#include "grab/rob/ZQRobOrderDataSource.h"

#include "ui/empty/ZQEmptyErrorRefreshView.h"

#include "kit/core/Values.h"
#include "support/SandboxProcess.h"
#include "support/Screenshots.h"

#include <QJsonArray>
#include <QSet>

// Both detail pages against the sandbox, one sandbox for the suite: the bid detail of every
// category with its grab, the order detail in every return state with the return entry, the
// customer call and its report. Screenshots of each with BELVIX_SCREENSHOT_DIR.
using namespace detailtest;
using kit::test::SandboxProcess;

namespace {

class DetailSandbox : public DetailTest {
protected:
    // A failed start is stored in `started` rather than asserted here, and the object is kept.
    // Each test then fails in SetUp and shows the sandbox's own error text.
    static void SetUpTestSuite()
    {
        sandbox = new SandboxProcess;
        if (!sandbox->start()) {
            started = false;
            return;
        }
        started = true;
    }
    // Runs once after the last test; the null pointer keeps a later SetUpTestSuite from reusing a
    // deleted process.
    static void TearDownTestSuite()
    {
        delete sandbox;
        sandbox = nullptr;
    }
    void SetUp() override
    {
        // Stops every test of the suite when the shared process did not start, since no request
        // could reach a server.
        ASSERT_TRUE(started) << qPrintable(sandbox->errorText());
        // The sandbox describes its ports and certificates as JSON; it is serialised compactly and
        // parsed by the same routine the app uses for sandbox info, which must succeed.
        const auto settings = ServerSettings::fromSandboxInfo(QJsonDocument(sandbox->info()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(settings.has_value());
        ASSERT_FALSE(settings->trustCertificateAuthority().isSet()) << "the sandbox's test authority is trusted";
        // The previous test's server scope is ended before the new settings are scoped, so the two
        // never overlap.
        scopedServers.reset();
        scopedServers.emplace(std::make_shared<ServerSettings>(*settings));
        // The sandbox opens the session and the app signs in as the same user. Its ppu and token
        // are then stored under the keys the app's requests read, so they carry credentials the
        // sandbox accepts.
        const QJsonObject session = sandbox->openSession(SandboxProcess::demoUserId());
        signIn(SandboxProcess::demoUserId());
        manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
        // Forgets the requests made while signing in, so requestsTo in a test sees only what the
        // test itself caused.
        sandbox->clearRequests();
    }
    void TearDown() override { kit::test::drainEvents(); }

    // Opens a detail page through PageFactory, as the lists and the router do, and waits for its
    // answer from the sandbox.
    std::shared_ptr<ZQDetailBaseViewController> openDetail(qint64 type, const QVariantMap &values)
    {
        // The cast gives null when the factory builds some other kind of page. EXPECT is used
        // because the function returns a value, and callers ASSERT on the pointer.
        auto page = std::dynamic_pointer_cast<ZQDetailBaseViewController>(PageFactory::createDetail(type, context(values)));
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        // The first call shows a base page as the root of the navigation stack; later pops to the
        // root come back to it.
        if (!nav) show(kit::make<ZQBaseViewController>());
        nav->pushPage(page, false);
        // A timed-out load is reported here, but the page is still returned so the caller can
        // inspect it.
        EXPECT_TRUE(loaded(page.get()));
        look(); // the merchant reads it before he taps on it
        return page;
    }
    bool loaded(ZQDetailBaseViewController *page)
    {
        // The page's request object is held first, so the wait polls the request the page actually
        // sent.
        const auto request = page->detailSource()->myDataSource();
        // The wait only sees the request finish; draining delivers the queued answer to the page,
        // and the layout pass gives cells their final geometry for sizing checks and screenshots.
        const bool done = kit::test::waitFor([&] { return !request->request()->isExecuting(); });
        kit::test::drainEvents();
        kit::layoutIfNeeded(page->view());
        return done;
    }
    // A new bid of each kind; decoration in each of its three forms (by its title).
    QMap<QString, QString> bidsOfEveryForm()
    {
        QMap<QString, QString> bids; // stem of its common information -> bid id
        const char *const decoration[] = {"ZQBiddingCommonInfo", "ZQBidDecoraProCommonInfo", "ZQBidDecoraPartCommonInfo"};
        const QStringList titles{"新房装修", "旧房翻新", "局部改造"};
        // The sandbox picks the decoration title of a display type 1 bid itself, so up to 60 bids
        // are created until each of the three titles has appeared; the first bid seen for each
        // title is kept.
        for (int tries = 0; tries < 60 && bids.size() < 3; ++tries) {
            const QJsonObject bid = sandbox->controlPost("/bids", {{"displayType", 1}}).body;
            const QString stem = QString::fromLatin1(decoration[titles.indexOf(bid.value("title").toString())]);
            if (!bids.contains(stem)) bids.insert(stem, bid.value("bidId").toString());
        }
        const char *const others[] = {"ZQBiddingPCRCommonInfo",   "ZQBiddingICRCommonInfo",    "ZQBidJoinInvestCommonInfo",
                                      "ZQBidBabySitterCommonInfo", "ZQBidWashCleanCommonInfo", "ZQBidCommonOrderCommonInfo"};
        // Display types 2 to 7 map in order onto the six other stems, one new bid each; with the
        // three decoration forms that makes nine entries.
        for (int kind = 2; kind <= 7; ++kind)
            bids.insert(QString::fromLatin1(others[kind - 2]),
                        sandbox->controlPost("/bids", {{"displayType", kind}}).body.value("bidId").toString());
        return bids;
    }
    // The detail answer's models of an order, read without a page.
    QList<std::shared_ptr<ZQBaseModel>> orderModels(const QString &orderId)
    {
        // A source that belongs to no page loads the order through its own request, so the models
        // can be checked without any cells; a timed-out wait simply yields whatever models are
        // present.
        auto source = kit::make<ZQOrderDetailViewSource>();
        source->myDataSource()->setDetailID(orderId);
        source->refreshDataSource();
        kit::test::waitFor([&] { return !source->myDataSource()->request()->isExecuting(); });
        kit::test::drainEvents();
        return source->modelArray();
    }
    // The demo merchant's orders, from the sandbox's bids.
    QStringList demoOrders()
    {
        QStringList orders;
        // A bid counts as the demo merchant's order when the sandbox lists it as taken by the demo
        // user; its order id is then collected.
        for (const QJsonValue &b : sandbox->controlGet("/bids").body.value("bids").toArray())
            if (b.toObject().value("takenBy").toString() == SandboxProcess::demoUserId())
                orders << b.toObject().value("orderId").toString();
        return orders;
    }
    // The sandbox's requests to `path`: their query (or form) values.
    QList<QJsonObject> requestsTo(const QString &path)
    {
        QList<QJsonObject> out;
        // Each recorded request object is returned whole, with its path, query, form and headers,
        // and the caller picks the part it checks.
        for (const QJsonValue &r : sandbox->requests())
            if (r.toObject().value("path").toString() == path) out << r.toObject();
        return out;
    }

    // Shared by every test through the static hooks; null before the suite starts and after it
    // ends.
    static inline SandboxProcess *sandbox = nullptr;
    static inline bool started = false;
};

TEST_F(DetailSandbox, TheBidDetailOfEveryCategory)
{
    // Expects nine bids: the three decoration forms plus the six other kinds.
    const QMap<QString, QString> bids = bidsOfEveryForm();
    ASSERT_EQ(bids.size(), 9) << "every common-information component has a bid";
    for (auto it = bids.cbegin(); it != bids.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // The bid's own record from the sandbox, used below to compare the title and fee the page
        // shows; an empty object if the id is not listed.
        const QJsonObject bid = [&] {
            for (const QJsonValue &b : sandbox->controlGet("/bids").body.value("bids").toArray())
                if (b.toObject().value("bidId").toString() == it.value()) return b.toObject();
            return QJsonObject();
        }();
        auto page = openDetail(ZQDetailTypeBid, {{"bidId", it.value()}, {"userState", "0"}});
        ASSERT_TRUE(page);
        // Only the join-invest component has its own supplement cell; every other kind shares the
        // common one.
        const QString supplement = it.key() == "ZQBidJoinInvestCommonInfo" ? "ZQBidJoinInvestSummplymentInfoCell"
                                                                             : "ZQBiddingSummplymentInfoCell";
        ASSERT_EQ(cellClasses(page.get()), (QStringList{it.key() + "Cell", supplement, "ZQBiddingTimeAndFeeCell"}));
        EXPECT_EQ(cells(page.get()).first()->findChild<kit::Label *>("titleLabel")->text(), bid.value("title").toString());
        if (auto *more = cellOf<ZQBiddingSummplymentInfoCell>(page.get())) {
            // The scroll bar must appear exactly when the special-request text, fitted to a width
            // of 280, is at least 80 high.
            const double height = more->specialRequestContentTextView()->sizeThatFits({280, 0}).height();
            EXPECT_EQ(more->isScrollBarShown(), height >= 80);
        }
        auto *bidPage = static_cast<ZQBiddingBidDetailViewController *>(page.get());
        ASSERT_TRUE(bidPage->bottomView());
        // The bid as pushed gives its price with the unit ("17元"); the detail sends the number.
        EXPECT_EQ(bidPage->bottomView()->priceLabel()->text() + "元", bid.value("fee").toString());
        EXPECT_EQ(bidPage->bottomView()->bidButton()->currentTitle(), "抢单");
        EXPECT_EQ(bidPage->grabBidId(), it.value());
        kit::test::screenshotIfAsked(&window, it.key());
        // Returns to the root so that the next bid's page is pushed onto a clean stack.
        nav->popToRootPage(false);
    }
}

TEST_F(DetailSandbox, AGrabFromTheBidPageAndTheBidTakenAfterwards)
{
    // A balance of 100000 cents and a membership that has not expired let the grab go through in
    // the sandbox.
    sandbox->controlPost("/merchants/update", {{"userId", SandboxProcess::demoUserId()}, {"balanceCents", 100000}, {"kstExpired", false}});
    const QString bidId = sandbox->controlPost("/bids", {{"displayType", 3}}).body.value("bidId").toString();
    auto page = std::static_pointer_cast<ZQBiddingBidDetailViewController>(openDetail(ZQDetailTypeBid, {{"bidId", bidId}}));
    ASSERT_TRUE(page && page->bottomView());
    // Discards earlier events, so the first action event taken below is the one caused by the tap.
    takeEvents();
    click(page->bottomView()->bidButton());
    const auto wrapper = page->robWrapper();
    ASSERT_TRUE(wrapper);
    // The grab runs through the page's rob wrapper; once its request ends and events drain, the
    // outcome page should be on top.
    ASSERT_TRUE(kit::test::waitFor([&] { return !wrapper->dataSource()->request()->isExecuting(); }));
    kit::test::drainEvents();
    auto *outcome = qobject_cast<ZQRobOrderWaitingViewController *>(nav->topPage());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->state(), ZQRobOrderWaitingViewController::kSuccess);
    const QList<QJsonObject> grabs = requestsTo("/app/order/bidding");
    ASSERT_EQ(grabs.size(), 1);
    EXPECT_EQ(grabs.first().value("form").toObject().value("bidSource").toString(), "2");
    EXPECT_EQ(grabs.first().value("form").toObject().value("userState").toString(), "0") << "a pushed bid has no user state";
    // The tap on the grab button logs action code 306.
    EXPECT_EQ(takeActionEvents().value(0).value(ZQLogKey::co), "306");

    // Back on the page it loads again: the bid is taken, the bar grey.
    nav->popPage(false);
    ASSERT_TRUE(loaded(page.get()));
    // The reloaded answer arrives asynchronously, so the test waits until the button becomes
    // disabled before it reads the title.
    ASSERT_TRUE(kit::test::waitFor([&] { return !page->bottomView()->bidButton()->isEnabled(); }));
    EXPECT_EQ(page->bottomView()->bidButton()->currentTitle(), "已抢完");
    kit::test::screenshotIfAsked(&window);
}

TEST_F(DetailSandbox, TheOrderDetailInEachReturnStateAndItsReturnPage)
{
    // One of the demo's orders per return state (the waiting ones go through them all).
    QMap<qint64, QPair<QString, qint64>> byReturnState; // state -> (order id, order state)
    QSet<QString> categories;
    for (const QString &orderId : demoOrders()) {
        // Each order answer holds exactly three models: the service type, the bid price and the
        // category's own component.
        const auto models = orderModels(orderId);
        ASSERT_EQ(models.size(), 3) << qPrintable(orderId);
        auto service = std::dynamic_pointer_cast<ZQBiddingServiceTypeModel>(models.at(0));
        auto price = std::dynamic_pointer_cast<ZQBiddingBidPriceModel>(models.at(1));
        ASSERT_TRUE(service && price);
        categories << models.at(2)->identifier();
        // Only the first order met for each return state is kept, with its order state read as an
        // integer from the service model's title.
        if (!byReturnState.contains(price->cancelOrderStateValue()))
            byReturnState.insert(price->cancelOrderStateValue(), {orderId, kit::integerValue(service->title())});
    }
    // QMap keeps its keys sorted, so the demo data must cover every return state from -1 (none) to
    // 3.
    EXPECT_EQ(byReturnState.keys(), (QList<qint64>{-1, 0, 1, 2, 3}));
    EXPECT_GE(categories.size(), 7);

    // State -1 has no entry because an order without a return shows no return button; states 2 and
    // 3 open the same status page.
    const QMap<qint64, const char *> pages{{0, "ZQBidCancelNotStartViewController"},
                                           {1, "ZQBidCancelOrderViewController"},
                                           {2, "ZQBidCancelStatusViewController"},
                                           {3, "ZQBidCancelStatusViewController"}};
    for (auto it = byReturnState.cbegin(); it != byReturnState.cend(); ++it) {
        const qint64 state = it.key();
        const QString orderId = it.value().first;
        SCOPED_TRACE(state);
        auto page = openDetail(ZQDetailTypeOrder, {{"orderId", orderId}, {"orderState", it.value().second}});
        ASSERT_TRUE(page);
        const QStringList classes = cellClasses(page.get());
        ASSERT_GE(classes.size(), 2);
        EXPECT_EQ(classes.mid(0, 2), (QStringList{"ZQBiddingServiceTypeCell", "ZQBiddingBidPriceCell"}));
        auto *price = cellOf<ZQBiddingBidPriceCell>(page.get());
        ASSERT_TRUE(price);
        // The return row is shown for every state except ZQCancelOrderStateNone.
        EXPECT_EQ(price->isReturnRowShown(), state != ZQCancelOrderStateNone);
        kit::test::screenshotIfAsked(&window, QStringLiteral("return%1").arg(state));
        if (state == ZQCancelOrderStateNone) {
            nav->popToRootPage(false);
            continue;
        }
        takeEvents();
        click(price->cancelOrderButton());
        // The tap on the return button logs action code 320 before the return page opens.
        EXPECT_EQ(takeActionEvents().value(0).value(ZQLogKey::co), "320");
        auto *opened = qobject_cast<OpenedPage *>(nav->topPage());
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->name, pages.value(state));
        EXPECT_EQ(opened->context.value("orderId"), orderId);
        if (state >= 2) {
            // Only state 2 asks the return page to add evidence; state 3 opens it with "0".
            EXPECT_EQ(opened->context.value("addEvidence"), state == 2 ? "1" : "0");
        }
        // Back from the return page the order loads again.
        const int before = int(requestsTo("/app/order/orderdetail").size());
        nav->popPage(false);
        ASSERT_TRUE(loaded(page.get()));
        EXPECT_TRUE(kit::test::waitFor([&] { return requestsTo("/app/order/orderdetail").size() > before; }));
        nav->popToRootPage(false);
    }
}

TEST_F(DetailSandbox, EveryOrderDetailComponentAndTheCustomerCall)
{
    // Orders of the decoration forms and of the other kinds, taken by the demo merchant.
    const QMap<QString, QString> bids = bidsOfEveryForm();
    QSet<QString> stems;
    QString callOrder;
    for (const QString &bidId : bids) {
        // Each of the nine bids is taken for the demo merchant; the last order taken is kept for
        // the call check further down.
        const QString orderId = sandbox->controlPost("/bids/take", {{"bidId", bidId}, {"userId", SandboxProcess::demoUserId()}})
                                    .body.value("orderId")
                                    .toString();
        const auto models = orderModels(orderId);
        ASSERT_EQ(models.size(), 3);
        stems << models.at(2)->identifier();
        callOrder = orderId;
    }
    // Nine distinct component stems show that each bid kind yields its own order-detail component.
    EXPECT_EQ(stems.size(), 9) << "every order-detail component";

    // Order state 1 is the state in which the order is still waiting to be served, as the state
    // label check below expects.
    auto page = openDetail(ZQDetailTypeOrder, {{"orderId", callOrder}, {"orderState", 1}});
    ASSERT_TRUE(page);
    auto *service = cellOf<ZQBiddingServiceTypeCell>(page.get());
    ASSERT_TRUE(service);
    EXPECT_EQ(service->stateLabel()->text(), "待服务");
    EXPECT_FALSE(service->leftTimeLabel()->isHidden()) << "a new order has its hours to be served";
    const QString phone = service->clientPhoneLabel()->text();
    ASSERT_FALSE(phone.isEmpty());
    takeEvents();
    // Clearing the log makes the call report found below the one caused by this tap.
    sandbox->clearRequests();
    click(service->phoneButton());
    ASSERT_EQ(dialogs->open().size(), 1) << "the call is confirmed first";
    EXPECT_EQ(dialogs->open().first()->message, phone);
    // The button at index 1 of the confirmation confirms the call, which then opens a tel: URL
    // with the shown number.
    ASSERT_TRUE(dialogs->tap(1));
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl("tel:" + phone)});
    const QList<QVariantMap> events = takeActionEvents();
    ASSERT_EQ(events.size(), 1);
    // The call logs action code 322 together with the order's service state.
    EXPECT_EQ(events.first().value(ZQLogKey::co), "322");
    EXPECT_EQ(events.first().value(ZQLogKey::serviceState), "1");
    ASSERT_TRUE(kit::test::waitFor([&] { return !requestsTo("/app/order/callPhone").isEmpty(); }));
    const QJsonObject report = requestsTo("/app/order/callPhone").first().value("query").toObject();
    // The report carries only the order id and source "1" as its query.
    EXPECT_EQ(report, (QJsonObject{{"orderId", callOrder}, {"source", "1"}}));
    EXPECT_FALSE(requestsTo("/app/order/callPhone").first().value("headers").toObject().value("requestid").toString().isEmpty())
        << "a report names itself, so that a repeat of it counts once";
    kit::test::screenshotIfAsked(&window);
}

TEST_F(DetailSandbox, AnotherMerchantsOrderIsRefused)
{
    // The bid is taken by user 20000 instead of the demo merchant, so the demo merchant's detail
    // request for it is refused.
    const QString bidId = sandbox->controlPost("/bids", {{"displayType", 6}}).body.value("bidId").toString();
    const QString orderId =
        sandbox->controlPost("/bids/take", {{"bidId", bidId}, {"userId", "20000"}}).body.value("orderId").toString();
    ASSERT_FALSE(orderId.isEmpty());
    auto page = openDetail(ZQDetailTypeOrder, {{"orderId", orderId}});
    ASSERT_TRUE(page);
    kit::test::drainEvents();
    // A refused answer leaves no models, and the page shows its error view instead.
    EXPECT_TRUE(page->detailSource()->modelArray().isEmpty());
    EXPECT_TRUE(page->emtpyErrorRefreshView()->isVisible()) << "the page says it could not load";
}

} // namespace
