#include "BidListPageFixture.h"

#include "bidlist/cells/BidCategoryCell.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/empty/ZQEmptyErrorRefreshView.h"

#include "foundation/BidsInSight.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/InputFence.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/table/RefreshControl.h"
#include "kit/ui/views/Label.h"
#include "support/WindowInput.h"

using namespace bidlisttest;

namespace {

QVariantList mixedRows(int count, int firstId = 1)
{
    QVariantList list;
    for (int i = 0; i < count; ++i) list << fullRow(i % 7 + 1, QString::number(firstId + i), i % 3 == 2 ? 1 : 0);
    return list;
}

// Both pages, told apart by the mode they pass on and their few texts.
struct BidListMode {
    const char *name;
    bool rest;
    QString warning;
    double emptyCentreY; // on the 667-point screen
};

class BidListPages : public BidListPageTest, public ::testing::WithParamInterface<BidListMode> {
protected:
    std::shared_ptr<BidListPage> openPage()
    {
        if (GetParam().rest) return open<ZQBiddingRelaxStateViewController>();
        return open<ZQBiddingServiceStateViewController>();
    }
    // The page with 15 rows, in its first page and a load more.
    std::shared_ptr<BidListPage> openFifteenRows()
    {
        rows = mixedRows(15);
        auto page = openPage();
        waitForList(page.get());
        page->refreshViewBeginLoadMore();
        waitForList(page.get(), 2);
        return page;
    }
};

TEST_P(BidListPages, EveryAppearanceWarnsWithoutPermissionAndRefreshes)
{
    const BidListMode &m = GetParam();
    permission->kinds = kit::NotificationSettings::Badge | kit::NotificationSettings::Alert; // no sound
    rows = mixedRows(12);
    auto page = openPage();
    waitForList(page.get());
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown.at(0).title, "提示");
    EXPECT_EQ(dialogs->shown.at(0).message, m.warning);
    EXPECT_EQ(dialogs->shown.at(0).buttons, QStringList{"确定"});
    EXPECT_TRUE(reporters->lines.contains("event ZQBidLPDownRefreshBtn ZQBidLPDownRefreshBtn"));
    EXPECT_TRUE(reporters->lines.contains("event ZQBidLPAutoDownRefreshBtn ZQBidLPAutoDownRefreshBtn"));
    const QString firstQuery = QString::fromLatin1(requestsTo("/api/getBids").at(0).query);
    EXPECT_EQ(firstQuery, "bidId=-1&pushId=-1&bidState=-1");
    EXPECT_EQ(page->tableView()->numberOfRows(0), 10);
    EXPECT_FALSE(page->refreshHeader()->isRefreshing()) << "no header animation on appearance";

    // Away and back: warned and refreshed again.
    nav->pushPage(kit::make<DetailStandIn>(0, QVariantMap()), false);
    nav->popPage(false);
    waitForList(page.get(), 2);
    EXPECT_EQ(dialogs->shown.size(), 2);

    permission->kinds = kit::NotificationSettings::AllKinds;
    nav->pushPage(kit::make<DetailStandIn>(0, QVariantMap()), false);
    nav->popPage(false);
    waitForList(page.get(), 3);
    EXPECT_EQ(dialogs->shown.size(), 2) << "no warning with every kind allowed";
}

TEST_P(BidListPages, ARowTapOpensTheBidDetailWithThePagesMode)
{
    const BidListMode &m = GetParam();
    rows = mixedRows(3, 880001); // the third is taken
    auto page = openPage();
    waitForList(page.get());
    look();
    takeEvents();
    reporters->lines.clear();

    const QRectF row = page->tableView()->rectForRow({0, 2});
    kit::test::tap(page->tableView(), QPointF(40, row.top() + 30)); // on the title, beside no button
    auto *detail = dynamic_cast<DetailStandIn *>(nav->topPage());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->type, 1);
    EXPECT_EQ(detail->context, (QVariantMap{{"bidId", "880003"}, {"userState", m.rest ? "1" : "0"}}));
    EXPECT_TRUE(reporters->lines.contains("event ZQBidToDPEnrobable ZQBidToDPEnrobable"));
    const QList<QVariantMap> events = takeEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.at(0).value(ZQLogKey::co), "307");
    EXPECT_EQ(events.at(0).value(ZQLogKey::sa), "10001");
    EXPECT_EQ(events.at(0).value(ZQLogKey::s1), "880003");
    EXPECT_EQ(events.at(0).value(ZQLogKey::grabOrderState), "1");
}

TEST_P(BidListPages, AGrabFromARowGoesToTheGrabRequestWithSourceOneAndTheMode)
{
    const BidListMode &m = GetParam();
    rows = mixedRows(2, 880001);
    auto page = openPage();
    waitForList(page.get());
    look();
    takeEvents();
    reporters->lines.clear();

    auto *cell = static_cast<BidCategoryCell *>(page->tableView()->cellForRow({0, 0}));
    ASSERT_NE(cell, nullptr);
    kit::test::tapCenter(cell->card().grabIcon());
    const auto grabbing = page->robBidWrapper();
    kit::test::tapCenter(cell->card().grabIcon()); // a second tap while the grab is under way does nothing
    EXPECT_EQ(page->robBidWrapper(), grabbing);
    ASSERT_EQ(kit::Hud::huds(kit::Hud::keyWindowView()).size(), 1);
    EXPECT_EQ(kit::Hud::huds(kit::Hud::keyWindowView()).first()->text(), "正在抢单...");
    const QList<QVariantMap> events = takeEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.at(0).value(ZQLogKey::co), "303");
    EXPECT_EQ(events.at(0).value(ZQLogKey::modelState), m.rest ? "1" : "0");
    EXPECT_EQ(events.at(0).value(ZQLogKey::grabOrderStyle), "1");
    EXPECT_EQ(events.at(0).value(ZQLogKey::s1), "880001");
    ASSERT_NE(page->robBidWrapper(), nullptr);

    ASSERT_TRUE(kit::test::waitFor([&] { return !requestsTo("/app/order/bidding").isEmpty(); }));
    const auto grab = requestsTo("/app/order/bidding").at(0);
    EXPECT_EQ(grab.method, "POST");
    EXPECT_EQ(grab.formField("bidId"), "880001");
    EXPECT_EQ(grab.formField("bidSource"), "1");
    EXPECT_EQ(grab.formField("userState"), m.rest ? "1" : "0");
    // Status 2, no balance: the wrapper hides the overlay and says so.
    ASSERT_TRUE(kit::test::waitFor([&] { return !dialogs->shown.isEmpty(); }));
    EXPECT_EQ(dialogs->shown.last().message, "您的余额不足，请充值后再抢单!");
    EXPECT_TRUE(kit::Hud::huds(kit::Hud::keyWindowView()).isEmpty());
    EXPECT_EQ(nav->topPage(), page.get());
    kit::test::drainEvents();
    EXPECT_EQ(requestsTo("/app/order/bidding").size(), 1) << "one grab for the two taps";

    // Answered: the bid may be grabbed again.
    kit::test::tapCenter(cell->card().grabIcon());
    EXPECT_TRUE(kit::test::waitFor([&] { return requestsTo("/app/order/bidding").size() == 2; }));
    EXPECT_TRUE(kit::test::waitFor([&] { return dialogs->shown.size() == 2; }));
}

// A double click's second click lands on a row's "抢单" after the first one's outcome came (the
// list still showing while the outcome page slides in, or under a pop-up card that closed): it
// is no grab. A click of its own is.
TEST_P(BidListPages, TheSecondClickOfADoubleClickIsNoGrab)
{
    rows = mixedRows(2, 880001);
    auto page = openPage();
    waitForList(page.get());
    look();
    takeEvents();
    auto *cell = static_cast<BidCategoryCell *>(page->tableView()->cellForRow({0, 0}));
    ASSERT_NE(cell, nullptr);
    kit::test::secondClickCenter(cell->card().grabIcon());
    EXPECT_TRUE(kit::Hud::huds(kit::Hud::keyWindowView()).isEmpty());
    EXPECT_TRUE(takeEvents().isEmpty());
    EXPECT_FALSE(page->robBidWrapper());

    kit::test::tapCenter(cell->card().grabIcon());
    ASSERT_TRUE(kit::test::waitFor([&] { return !dialogs->shown.isEmpty(); }));
    EXPECT_EQ(requestsTo("/app/order/bidding").size(), 1);
}

TEST_P(BidListPages, AnEmptyListShowsTheIconAndTwoLinesWithoutAButton)
{
    const BidListMode &m = GetParam();
    auto page = openPage();
    waitForList(page.get());
    auto *empty = qobject_cast<ZQEmptyActionIndicatorView *>(page->emptyIndicatorView());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisibleTo(page->view()));
    EXPECT_EQ(empty->icon().name(), "grabresult_icon");
    EXPECT_EQ(empty->label()->text(), "暂无订单数据\n别着急，新订单实时刷新中~");
    EXPECT_FALSE(empty->button()->isVisibleTo(empty));
    EXPECT_EQ(empty->frame().center(), QPointF(375 / 2.0, m.emptyCentreY));
    EXPECT_EQ(page->refreshFooter(), nullptr) << "nothing to load more";
}

// Coming back to the page after scrolling far down: the refresh brings back the rows down to
// those the merchant was looking at, in as many pages as they take, and the bid at the top of
// the screen stands where it stood, also when new bids came above it meanwhile. The header
// ends closed, the list's top where it was. At the end of the list the footer says all is
// loaded; a refresh that fails keeps the rows and tells why for a moment.
TEST_P(BidListPages, BackFromFarDownKeepsThePlaceAndAFailureKeepsTheRows)
{
    rows = mixedRows(35);
    auto page = openPage();
    waitForList(page.get());
    for (int call = 2; call <= 4; ++call) {
        page->refreshViewBeginLoadMore();
        waitForList(page.get(), call);
    }
    kit::TableView *table = page->tableView();
    ASSERT_EQ(table->numberOfRows(0), 35);
    table->setContentOffset(table->maximumContentOffset());
    kit::layoutIfNeeded(page->view());
    ASSERT_NE(page->refreshFooter(), nullptr);
    EXPECT_EQ(page->refreshFooter()->currentTitle(), "已经全部加载完毕");
    EXPECT_TRUE(page->refreshFooter()->isVisible());
    EXPECT_LE(page->refreshFooter()->frame().bottom(), table->height() + 0.5) << "in sight at the end";

    // The merchant looks at the 23rd bid, its row 17 points above the top edge.
    table->scrollToRow({0, 22}, kit::ScrollPosition::Top, false);
    table->setContentOffset(table->contentOffset() + QPointF(0, 17));
    auto topBid = [&]() -> std::pair<QString, double> {
        const double top = table->contentOffset().y();
        for (const kit::IndexPath &row : table->indexPathsForVisibleRows())
            if (table->rectForRow(row).bottom() > top)
                return {rows.value(row.row).toMap().value("bidId").toString(), table->rectForRow(row).top() - top};
        return {};
    };
    const auto [bid, onScreen] = topBid();
    EXPECT_EQ(bid, "23");
    EXPECT_EQ(onScreen, -17);

    nav->pushPage(kit::make<DetailStandIn>(0, QVariantMap()), false);
    rows.prepend(fullRow(1, QStringLiteral("99"), 0)); // a new bid meanwhile, first in the list
    nav->popPage(false);
    // Pages after the first, each after the row before, until past the 23rd bid's page.
    waitForList(page.get(), 8);
    ASSERT_TRUE(kit::test::waitFor([&] { return !page->tableViewSource()->isLoading() && table->numberOfRows(0) > 10; }));
    kit::test::drainEvents();
    const QList<kit::test::TestHttpRequest> calls = requestsTo("/api/getBids");
    ASSERT_EQ(calls.size(), 8) << "one refresh of four pages";
    QStringList after;
    for (const auto &call : calls.mid(4)) after << QUrlQuery(QString::fromLatin1(call.query)).queryItemValue("bidId");
    EXPECT_EQ(after, (QStringList{"-1", "9", "19", "29"}));
    EXPECT_EQ(table->numberOfRows(0), 36);
    kit::layoutIfNeeded(page->view());
    EXPECT_EQ(topBid(), std::make_pair(QStringLiteral("23"), -17.0)) << "the same bid, where it stood";
    EXPECT_EQ(page->refreshHeader()->state(), kit::RefreshState::Idle);
    EXPECT_EQ(table->contentInset().top, 0) << "no header left open";
    EXPECT_EQ(table->minimumContentOffset().y(), 0);

    listStatus = 500;
    nav->pushPage(kit::make<DetailStandIn>(0, QVariantMap()), false);
    nav->popPage(false);
    waitForList(page.get(), 9);
    EXPECT_EQ(table->numberOfRows(0), 36) << "the rows stay";
    EXPECT_EQ(topBid(), std::make_pair(QStringLiteral("23"), -17.0));
    EXPECT_TRUE(page->emptyIndicatorView()->isHidden());
    EXPECT_TRUE(page->emtpyErrorRefreshView()->isHidden());
    const QList<kit::Hud *> notices = kit::Hud::huds(page->view());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first()->text(), "服务器内部错误");
}

// The window coming back into sight (from another desktop, minimised) with the list shown: the
// list refreshes, down to the rows the merchant was looking at, which stay where they stood; a
// bid that came meanwhile shows at the top. Rows tell their bids in sight as they come on
// screen while the list is shown and the window in sight, never while it is not.
TEST_P(BidListPages, TheWindowComingBackRefreshesTheListShownInPlaceAndTellsTheRowsInSight)
{
    testhooks::BidsInSight inSight;
    auto page = openFifteenRows();
    kit::TableView *table = page->tableView();
    ASSERT_EQ(table->numberOfRows(0), 15);
    EXPECT_TRUE(inSight.ids.contains("1"));
    EXPECT_FALSE(inSight.ids.contains("12")) << "below the screen";

    table->scrollToRow({0, 11}, kit::ScrollPosition::Top, false); // the 12th bid at the top
    const auto onScreen = [&] {
        QStringList ids;
        for (const kit::IndexPath &row : table->indexPathsForVisibleRows())
            ids << rows.value(row.row).toMap().value("bidId").toString();
        return ids;
    };
    const QStringList looking = onScreen();
    ASSERT_EQ(looking.value(0), "12");
    EXPECT_TRUE(inSight.ids.contains("12")) << "scrolled into sight";

    inSight.life.moveTo(kit::ApplicationState::Background);
    rows.prepend(fullRow(1, QStringLiteral("99"), 0));
    inSight.ids.clear();
    table->scrollToRow({0, 0}, kit::ScrollPosition::Top, false);
    table->scrollToRow({0, 11}, kit::ScrollPosition::Top, false);
    EXPECT_TRUE(inSight.ids.isEmpty()) << "nothing is in sight while the window is away";

    inSight.life.moveTo(kit::ApplicationState::Inactive);
    waitForList(page.get(), 4);
    ASSERT_TRUE(
        kit::test::waitFor([&] { return !page->tableViewSource()->isLoading() && table->numberOfRows(0) == 16; }));
    kit::test::drainEvents();
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(requestsTo("/api/getBids").last().query)).queryItemValue("bidId"), "9")
        << "the rows down to those in sight, in two pages";
    EXPECT_EQ(onScreen(), looking) << "the same rows, where they stood";
    EXPECT_EQ(inSight.ids, looking) << "the rows in sight once they are in place; the new bid is above them";
    inSight.ids.clear();
    table->setContentOffset(table->minimumContentOffset());
    kit::layoutIfNeeded(page->view());
    EXPECT_EQ(inSight.ids.value(0), "99");

    // Back to the window while a page covers the list: the list waits until it shows.
    nav->pushPage(kit::make<DetailStandIn>(0, QVariantMap()), false);
    inSight.ids.clear();
    inSight.life.moveTo(kit::ApplicationState::Background);
    inSight.life.moveTo(kit::ApplicationState::Active);
    kit::test::drainEvents();
    EXPECT_EQ(requestsTo("/api/getBids").size(), 4);
    EXPECT_TRUE(inSight.ids.isEmpty());
}

// Back in sight, a list whose refresh leaves the rows on screen where they stood takes the
// merchant's click at once: he saw them before he left. One whose refresh moved them (a bid that
// came meanwhile stands above them) holds it half a second, as a card that came by itself does.
TEST_P(BidListPages, BackInSightOnlyRowsThatMovedHoldTheClick)
{
    testhooks::BidsInSight inSight;
    auto page = openFifteenRows();
    kit::TableView *table = page->tableView();
    ASSERT_EQ(table->numberOfRows(0), 15);
    struct Case {
        const char *what;
        int topRow; // the row at the top of the screen
        bool held;
    } cases[] = {
        {"scrolled down: the rows stay where they stood", 11, false},
        {"at the top: the new bid pushes them down", 0, true},
    };
    int newBid = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.topRow > 0) table->scrollToRow({0, c.topRow}, kit::ScrollPosition::Top, false);
        else table->setContentOffset(table->minimumContentOffset());
        kit::layoutIfNeeded(page->view());
        look();
        const QString aimedAt = rows.value(c.topRow).toMap().value("bidId").toString();

        inSight.life.moveTo(kit::ApplicationState::Background);
        rows.prepend(fullRow(1, QString::number(++newBid), 0));
        const qsizetype calls = requestsTo("/api/getBids").size();
        inSight.life.moveTo(kit::ApplicationState::Active);
        // Down to the rows in sight when scrolled (two pages), else the first page.
        const int shown = c.topRow > 0 ? int(rows.size()) : 10;
        waitForList(page.get(), int(calls) + 1);
        ASSERT_TRUE(kit::test::waitFor(
            [&] { return !page->tableViewSource()->isLoading() && table->numberOfRows(0) == shown; }));
        kit::test::drainEvents();

        // On the title of the row at the top of the screen, beside no button.
        const kit::IndexPath top = table->indexPathsForVisibleRows().value(0);
        const QPointF aim(40, table->rectForRow(top).top() - table->contentOffset().y() + 30);
        time.advance(0.1);
        kit::test::windowClick(table, aim);
        if (c.held) {
            EXPECT_EQ(nav->topPage(), page.get()) << "0.1 s after the rows moved";
            time.advance(kit::InputFence::kUnaskedSettleSeconds);
            kit::test::windowClick(table, aim);
        }
        auto *detail = dynamic_cast<DetailStandIn *>(nav->topPage());
        ASSERT_NE(detail, nullptr) << (c.held ? "0.6 s after the rows moved" : "0.1 s after it came back");
        EXPECT_EQ(detail->context.value("bidId"), c.held ? QString::number(newBid) : aimedAt);
        nav->popPage(false); // the list refreshes as it shows again, as far down as before
        ASSERT_TRUE(kit::test::waitFor(
            [&] { return !page->tableViewSource()->isLoading() && table->numberOfRows(0) == (c.topRow > 0 ? rows.size() : 10); }));
        kit::test::drainEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BidListPages,
                         ::testing::Values(BidListMode{"Service", false, ZQBiddingServiceStateViewController::kWarning,
                                                667 / 2.0 - 20},
                                           BidListMode{"Rest", true, ZQBiddingRelaxStateViewController::kWarning, 667 / 2.0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Which banners each page shows and which of them refresh its list (with the header's
// animation and the pull's event "302").
struct BannerCase {
    const char *name;
    bool rest;
    qint64 pushType; // 100 new bid (bit 2), 101 grab result (4), 103 system notice (8)
    bool shown;
    bool refreshes;
};

void PrintTo(const BannerCase &c, std::ostream *os) { *os << c.name; }

class BidListBanners : public BidListPageTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BidListBanners, BannersRefreshTheListsTheyConcern)
{
    const BannerCase &c = GetParam();
    setServiceType(c.rest ? ZQUserServiceTypeRelax : ZQUserServiceTypeService);
    std::shared_ptr<BidListPage> page;
    if (c.rest)
        page = open<ZQBiddingRelaxStateViewController>();
    else
        page = open<ZQBiddingServiceStateViewController>();
    waitForList(page.get());
    takeEvents();
    post("MessageBarShow", banner(c.pushType, "横幅"));
    EXPECT_EQ(page->messageBar() != nullptr, c.shown);
    // The pull is logged at once; the refresh waits for the frame the banner's push has due (a
    // new bid's card).
    QStringList codes;
    for (const QVariantMap &e : takeEvents()) codes << e.value(ZQLogKey::co).toString();
    EXPECT_EQ(codes, c.refreshes ? QStringList{"302"} : QStringList{});
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
    // The frame is out within a few turns of the event loop (more on a slow build).
    EXPECT_EQ(kit::test::spinUntil([&] { return page->refreshHeader()->isRefreshing(); }, c.refreshes ? 1000 : 20),
              c.refreshes);
    waitForList(page.get(), c.refreshes ? 2 : 1);
    EXPECT_EQ(requestsTo("/api/getBids").size(), c.refreshes ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BidListBanners,
                         ::testing::Values(BannerCase{"ServiceSkipsANewBidAndRefreshes", false, 100, false, true},
                                           BannerCase{"ServiceShowsAGrabResultAndRefreshes", false, 101, true, true},
                                           BannerCase{"ServiceShowsANotice", false, 103, true, false},
                                           BannerCase{"RestShowsANewBidAndRefreshes", true, 100, true, true},
                                           BannerCase{"RestShowsAGrabResultAndRefreshes", true, 101, true, true},
                                           BannerCase{"RestShowsANotice", true, 103, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BidListPageTest, ABurstOfNewBidsIsLoggedPushByPushAndRefreshesOnceAfterTheFrameDue)
{
    // Each push is a pull of the list as far as the records go ("302", then the statistics
    // id); the refreshes they start join the one that waits for the card's frame.
    auto page = open<ZQBiddingServiceStateViewController>();
    waitForList(page.get());
    takeEvents();
    reporters->lines.clear();
    for (int i = 0; i < 5; ++i) post("MessageBarShow", banner(100, "横幅"));
    QStringList codes;
    for (const QVariantMap &e : takeEvents()) codes << e.value(ZQLogKey::co).toString();
    EXPECT_EQ(codes, QStringList(5, "302"));
    EXPECT_EQ(reporters->lines.count("event ZQBidLPAutoDownRefreshBtn ZQBidLPAutoDownRefreshBtn"), 5);
    EXPECT_FALSE(page->refreshHeader()->isRefreshing()) << "nothing refreshes before the frame";
    EXPECT_EQ(requestsTo("/api/getBids").size(), 1);
    kit::test::drainEvents();
    EXPECT_TRUE(takeEvents().isEmpty());
    waitForList(page.get(), 2);
    EXPECT_EQ(requestsTo("/api/getBids").size(), 2);

    // The next push after that refreshes again.
    post("MessageBarShow", banner(100, "横幅"));
    waitForList(page.get(), 3);
    EXPECT_EQ(requestsTo("/api/getBids").size(), 3);
}

TEST_F(BidListPageTest, TheRestPageShowsItsNoteAboveTheRows)
{
    rows = mixedRows(3);
    auto page = open<ZQBiddingRelaxStateViewController>();
    waitForList(page.get());
    QWidget *header = page->headerView();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(kit::frameOf(header), QRectF(0, 0, 375, 55));
    const auto labels = header->findChildren<kit::Label *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.at(0)->text(), "休息模式不弹窗播报新订单，如需请切换至服务模式。");
    EXPECT_EQ(kit::frameOf(labels.at(0)), QRectF(10, 10, 355, 45));
    EXPECT_EQ(page->tableView()->rectForRow({0, 0}).top(), 55);
}

} // namespace
