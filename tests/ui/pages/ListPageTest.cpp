#include "ui/ListPageSupport.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/empty/ZQEmptyRefreshView.h"

#include "foundation/network/ErrorDomain.h"
#include "kit/net/NetError.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/views/ActivityIndicator.h"
#include "support/AnimationFactor.h"

using namespace uitest;

namespace {

class ListPageTest : public PageTest {
protected:
    void open(ListPage::Options options = {})
    {
        registerTestComponents();
        signIn("u9");
        page = kit::make<ListPage>(std::move(options));
        show(page);
    }
    bool loadingShown() { return !page->emptyRefreshView()->isHidden(); }
    bool errorShown() { return !page->emtpyErrorRefreshView()->isHidden(); }
    bool emptyShown() { return !page->emptyIndicatorView()->isHidden(); }
    bool headerRefreshing() { return page->refreshHeader()->isRefreshing(); }

    std::shared_ptr<ListPage> page;
};

// What the page shows at one moment.
struct Shows {
    bool loading = false;
    bool error = false;
    bool empty = false;
    bool footer = false;
    bool headerRefreshing = false;
    bool footerRefreshing = false;
    int rows = 0;
    bool operator==(const Shows &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Shows &s)
{
    return os << "{loading " << s.loading << ", error " << s.error << ", empty " << s.empty << ", footer " << s.footer
              << ", header refreshing " << s.headerRefreshing << ", footer refreshing " << s.footerRefreshing << ", rows "
              << s.rows << "}";
}

enum class Start { Pull, LoadMore };
struct Step {
    const char *name;
    bool errorPlaceholder;
    int rowsBefore; // a first page of this many rows (3 is full: more can load)
    Start start;
    Shows whileLoading;
    int answerRows; // -1: the call fails with `error`
    kit::Error error;
    Shows after;
};

void PrintTo(const Step &s, std::ostream *os) { *os << s.name; }

class ListPageStates : public ListPageTest, public ::testing::WithParamInterface<Step> {
protected:
    Shows shows()
    {
        kit::LoadMoreFooter *footer = page->refreshFooter();
        return {loadingShown(), errorShown(), emptyShown(), footer != nullptr, headerRefreshing(),
                footer && footer->isRefreshing(), page->tableView()->numberOfRows(0)};
    }
};

TEST_P(ListPageStates, HeaderFooterAndEmptyViewsFollowTheSource)
{
    const Step &s = GetParam();
    ListPage::Options options;
    options.needEmptyErrorRefresh = s.errorPlaceholder;
    open(options);
    if (s.rowsBefore > 0) page->loadRows(s.rowsBefore);

    if (s.start == Start::Pull) page->dragToRefresh();
    else page->refreshFooter()->beginRefreshing();
    EXPECT_EQ(shows(), s.whileLoading) << "while loading";

    if (s.answerRows >= 0) page->call()->answer(rowsFrom(10, s.answerRows));
    else page->call()->fail(s.error);
    EXPECT_EQ(shows(), s.after) << "after the answer";
}

const kit::Error kBusiness = appError(1234, "服务器忙");
// Made before main installs the app's integration, so without kit's description of the code.
const kit::Error kNoNetworkError{kit::kNetworkErrorDomain, kit::NetError::NotConnected, {}, {}};

// loading, error, empty, footer, header refreshing, footer refreshing, rows
INSTANTIATE_TEST_SUITE_P(
    Steps, ListPageStates,
    ::testing::Values(
        Step{"EmptyListLoadsThenShowsTheEmptyView", false, 0, Start::Pull, {true, false, false, false, true, false, 0}, 0, {},
             {false, false, true, false, false, false, 0}},
        Step{"EmptyListLoadsAFullPage", false, 0, Start::Pull, {true, false, false, false, true, false, 0}, 3, {},
             {false, false, false, true, false, false, 3}},
        Step{"RefreshWithRowsRemovesTheFooterThenOffersAFreshOne", false, 3, Start::Pull,
             {false, false, false, false, true, false, 3}, 3, {}, {false, false, false, true, false, false, 3}},
        Step{"RefreshBringsTheLastPage", false, 3, Start::Pull, {false, false, false, false, true, false, 3}, 2, {},
             {false, false, false, false, false, false, 2}},
        Step{"LoadMoreFullPage", false, 3, Start::LoadMore, {false, false, false, true, false, true, 3}, 3, {},
             {false, false, false, true, false, false, 6}},
        Step{"LoadMoreLastPageRemovesTheFooter", false, 3, Start::LoadMore, {false, false, false, true, false, true, 3}, 1, {},
             {false, false, false, false, false, false, 4}},
        Step{"RefreshFailsWithRowsVisible", false, 3, Start::Pull, {false, false, false, false, true, false, 3}, -1,
             kBusiness, {false, false, false, true, false, false, 3}},
        Step{"RefreshFailsWithRowsVisibleOnTheLastPage", false, 2, Start::Pull, {false, false, false, false, true, false, 2},
             -1, kBusiness, {false, false, false, false, false, false, 2}},
        Step{"RefreshFailsEmptyWithTheErrorPlaceholder", true, 0, Start::Pull, {true, false, false, false, true, false, 0},
             -1, kBusiness, {false, true, false, false, false, false, 0}},
        Step{"RefreshFailsEmptyWithTheEmptyView", false, 0, Start::Pull, {true, false, false, false, true, false, 0}, -1,
             kBusiness, {false, false, true, false, false, false, 0}},
        // Failures that the source answers with an alert or a re-login end everything too.
        Step{"NoNetworkEndsTheHeaderAndThePlaceholder", true, 0, Start::Pull, {true, false, false, false, true, false, 0},
             -1, kNoNetworkError, {false, true, false, false, false, false, 0}},
        Step{"UpdateRequiredEndsTheHeader", false, 3, Start::Pull, {false, false, false, false, true, false, 3}, -1,
             appError(ErrorCodeUpdate, ""), {false, false, false, true, false, false, 3}},
        Step{"ExpiredSignInEndsTheFooter", false, 3, Start::LoadMore, {false, false, false, true, false, true, 3}, -1,
             appError(ErrorCodeExpired, ""), {false, false, false, true, false, false, 3}},
        Step{"LoadMoreFailsAndIsOfferedAgain", false, 3, Start::LoadMore, {false, false, false, true, false, true, 3}, -1,
             kBusiness, {false, false, false, true, false, false, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListPageTest, FooterTitlesCarryOverToEveryNewFooter)
{
    open();
    page->loadRows(3);
    kit::LoadMoreFooter *first = page->refreshFooter();
    first->setTitle("再加载一些", kit::RefreshState::Idle);
    page->dragToRefresh();
    EXPECT_EQ(page->refreshFooter(), nullptr);
    page->call()->answer(rowsFrom(0, 3));
    ASSERT_NE(page->refreshFooter(), nullptr);
    EXPECT_EQ(page->refreshFooter()->title(kit::RefreshState::Idle), "再加载一些");
    EXPECT_EQ(page->refreshFooter()->title(kit::RefreshState::NoMoreData), "已经全部加载完毕");
    EXPECT_EQ(page->refreshHeader()->title(kit::RefreshState::Refreshing), "正在接收订单...");
}

TEST_F(ListPageTest, RefreshesReportWhatTheirPageAsks)
{
    for (bool grabList : {false, true}) {
        SCOPED_TRACE(grabList);
        ListPage::Options options;
        options.grabList = grabList;
        open(options);
        reporters->lines.clear();
        takeEvents();
        page->refreshWithoutDrag();
        EXPECT_FALSE(headerRefreshing()) << "no header animation";
        EXPECT_EQ(reporters->lines.contains("event ZQBidLPDownRefreshBtn ZQBidLPDownRefreshBtn"), grabList);
        EXPECT_TRUE(takeEvents().isEmpty());

        page->call()->answer({});
        page->dragToRefresh();
        EXPECT_TRUE(headerRefreshing());
        const QList<QVariantMap> events = takeEvents();
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.at(0).value("co"), "302");
        EXPECT_EQ(events.at(0).value("sa"), "u9");
        EXPECT_EQ(page->call()->requested.size(), 2);
    }
}

TEST_F(ListPageTest, ABannerMovesTheTableDownAndBackIn0Point2Seconds)
{
    open();
    page->loadRows(3);
    kit::test::AnimationFactor animated(1.0);
    post("MessageBarShow", banner(ZQPushTypeDetain, "抢单成功"));
    ZQBiddingMessageBar *bar = page->messageBar();
    ASSERT_NE(bar, nullptr);
    time.advance(0.1);
    const double midway = page->tableView()->frame().top();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 45);
    time.advance(0.1);
    EXPECT_EQ(page->tableView()->frame().top(), 45);
    EXPECT_EQ(bar->frame().top(), 0);
    EXPECT_EQ(page->tableView()->frame().bottom(), page->view()->height()) << "the table's bottom stays";

    post("MessageBarHide", banner(ZQPushTypeSystem, ""));
    time.advance(0.2);
    EXPECT_EQ(page->tableView()->frame().top(), 0);
    EXPECT_EQ(bar->frame().bottom(), 0);
}

TEST_F(ListPageTest, TappingTheShownBannerHidesItAndOpensItsPage)
{
    open();
    page->loadRows(3);
    const auto grabResult = banner(ZQPushTypeDetain, "抢单成功");
    post("MessageBarShow", grabResult);
    takeEvents();
    kit::test::tapCenter(page->messageBar());
    EXPECT_EQ(page->tableView()->frame().top(), 0) << "the tap hid the banner";
    ASSERT_EQ(router->jumps.size(), 1);
    EXPECT_EQ(router->jumps.at(0).first, grabResult);
    const QList<QVariantMap> events = takeEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.at(0).value("co"), "301");
}

TEST_F(ListPageTest, RowsReportTheirActionsToThePage)
{
    open();
    page->loadRows(2);
    auto *cell = static_cast<RowCell *>(page->tableView()->cellForRow({0, 1}));
    ASSERT_NE(cell, nullptr);
    cell->grab();
    EXPECT_EQ(page->actions, QList<qint32>{ZQCellActionTagGrab});
    EXPECT_EQ(page->heightForRow(page->tableView(), {0, 1}), page->tableView()->rectForRow({0, 1}).height());
}

} // namespace
