/*
 * Drives a ListPage through refreshes, load more, failed calls, banners and row actions, and
 * checks what its header, footer, loading, error and empty views and its table show. Every test
 * first calls ListPageTest::open, which registers the test components, signs in as "u9", makes the
 * page with kit::make and shows it. A refresh or load more puts a request on page->call(); the
 * test then answers it with rows or fails it with an error and reads the page again.
 * ListPageStates folds that reading into one Shows value, so each Step row states one picture
 * while loading and one after the answer.
 */
#include "ui/ListPageSupport.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/empty/ZQEmptyRefreshView.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/net/NetError.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/ActivityIndicator.h"
#include "kit/ui/views/Label.h"
#include "support/AnimationFactor.h"
#include "support/ProcessEvents.h"

using namespace uitest;

namespace {

class ListPageTest : public PageTest {
protected:
    // Must run before any helper below, since page stays null until it does; each call makes and
    // shows a fresh page, dropping the one before.
    void open(ListPage::Options options = {})
    {
        registerTestComponents();
        signIn("u9");
        page = kit::make<ListPage>(std::move(options));
        show(page);
    }
    // These four read only visibility: a view that is not hidden counts as shown, whatever its
    // frame.
    bool loadingShown() { return !page->emptyRefreshView()->isHidden(); }
    bool errorShown() { return !page->emtpyErrorRefreshView()->isHidden(); }
    bool emptyShown() { return !page->emptyIndicatorView()->isHidden(); }
    bool headerRefreshing() { return page->refreshHeader()->isRefreshing(); }

    std::shared_ptr<ListPage> page;
};

// What the page shows at one moment. The footer: none, offering more, or saying there is no more.
enum Footer { NoFooter, More, NoMore };
// One snapshot of the page; the defaulted == compares all seven fields, so a step fails on any
// single difference.
struct Shows {
    bool loading = false;
    bool error = false;
    bool empty = false;
    Footer footer = NoFooter;
    bool headerRefreshing = false;
    bool footerRefreshing = false;
    int rows = 0;
    bool operator==(const Shows &) const = default;
};

// Lets gtest print a mismatched snapshot; the footer goes out as its enum number, 0 none, 1 more,
// 2 no more.
std::ostream &operator<<(std::ostream &os, const Shows &s)
{
    return os << "{loading " << s.loading << ", error " << s.error << ", empty " << s.empty << ", footer " << s.footer
              << ", header refreshing " << s.headerRefreshing << ", footer refreshing " << s.footerRefreshing << ", rows "
              << s.rows << "}";
}

// Pull drags the header down; LoadMore begins the footer's own refresh.
enum class Start { Pull, LoadMore };
// One row of the state table: how the page is opened and filled, how loading starts, the expected
// picture while loading, the answer, and the expected picture after it.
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

// Names each instantiated step in test output by its name field.
void PrintTo(const Step &s, std::ostream *os) { *os << s.name; }

class ListPageStates : public ListPageTest, public ::testing::WithParamInterface<Step> {
protected:
    // A null footer reads as NoFooter, a footer in NoMoreData as NoMore and any other state as
    // More; footerRefreshing is false whenever there is no footer, and rows counts section 0 only.
    Shows shows()
    {
        kit::LoadMoreFooter *footer = page->refreshFooter();
        const Footer f = !footer ? NoFooter : footer->state() == kit::RefreshState::NoMoreData ? NoMore : More;
        return {loadingShown(), errorShown(), emptyShown(), f, headerRefreshing(), footer && footer->isRefreshing(),
                page->tableView()->numberOfRows(0)};
    }
};

// For example LoadMoreFullPage: 3 rows, the footer starts refreshing (More, footer refreshing, 3
// rows), 3 more rows arrive, and the page shows 6 rows with the footer still offering more because
// 3 is a full page.
TEST_P(ListPageStates, HeaderFooterAndEmptyViewsFollowTheSource)
{
    const Step &s = GetParam();
    ListPage::Options options;
    options.needEmptyErrorRefresh = s.errorPlaceholder;
    open(options);
    // With 0 the page is opened empty and no first page is loaded.
    if (s.rowsBefore > 0) page->loadRows(s.rowsBefore);

    // Every LoadMore step starts from 3 rows, a full page, which is when the page has a footer to
    // begin refreshing.
    if (s.start == Start::Pull) page->dragToRefresh();
    else page->refreshFooter()->beginRefreshing();
    EXPECT_EQ(shows(), s.whileLoading) << "while loading";

    // Answered rows are made from 10 onward; -1 takes the failure path with the step's error
    // instead.
    if (s.answerRows >= 0) page->call()->answer(rowsFrom(10, s.answerRows));
    else page->call()->fail(s.error);
    EXPECT_EQ(shows(), s.after) << "after the answer";
}

// An app error with code 1234 and its own text, which the page is expected to show as given.
const kit::Error kBusiness = appError(1234, "服务器忙");
// Made before main installs the app's integration, so without kit's description of the code.
const kit::Error kNoNetworkError{kit::kNetworkErrorDomain, kit::NetError::NotConnected, {}, {}};

// loading, error, empty, footer, header refreshing, footer refreshing, rows
INSTANTIATE_TEST_SUITE_P(
    Steps, ListPageStates,
    ::testing::Values(
        Step{"EmptyListLoadsThenShowsTheEmptyView", false, 0, Start::Pull, {true, false, false, NoFooter, true, false, 0}, 0,
             {}, {false, false, true, NoFooter, false, false, 0}},
        Step{"EmptyListLoadsAFullPage", false, 0, Start::Pull, {true, false, false, NoFooter, true, false, 0}, 3, {},
             {false, false, false, More, false, false, 3}},
        Step{"RefreshWithRowsRemovesTheFooterThenOffersAFreshOne", false, 3, Start::Pull,
             {false, false, false, NoFooter, true, false, 3}, 3, {}, {false, false, false, More, false, false, 3}},
        Step{"RefreshBringsTheLastPageAndTheFooterSaysSo", false, 3, Start::Pull,
             {false, false, false, NoFooter, true, false, 3}, 2, {}, {false, false, false, NoMore, false, false, 2}},
        Step{"LoadMoreFullPage", false, 3, Start::LoadMore, {false, false, false, More, false, true, 3}, 3, {},
             {false, false, false, More, false, false, 6}},
        Step{"LoadMoreLastPageLeavesTheFooterSayingSo", false, 3, Start::LoadMore,
             {false, false, false, More, false, true, 3}, 1, {}, {false, false, false, NoMore, false, false, 4}},
        Step{"RefreshFailsWithRowsVisible", false, 3, Start::Pull, {false, false, false, NoFooter, true, false, 3}, -1,
             kBusiness, {false, false, false, More, false, false, 3}},
        Step{"RefreshFailsWithRowsVisibleOnTheLastPage", false, 2, Start::Pull,
             {false, false, false, NoFooter, true, false, 2}, -1, kBusiness, {false, false, false, NoMore, false, false, 2}},
        Step{"RefreshFailsEmptyWithTheErrorPlaceholder", true, 0, Start::Pull, {true, false, false, NoFooter, true, false, 0},
             -1, kBusiness, {false, true, false, NoFooter, false, false, 0}},
        // A failed call never says "nothing here": the failure, also where a page has no error
        // placeholder of its own, and for failures that an alert (or nothing, after "稍后再说")
        // answers as well.
        Step{"RefreshFailsEmptyShowsTheFailureNotTheEmptyView", false, 0, Start::Pull,
             {true, false, false, NoFooter, true, false, 0}, -1, kBusiness, {false, true, false, NoFooter, false, false, 0}},
        Step{"NoNetworkEmptyShowsTheFailure", false, 0, Start::Pull, {true, false, false, NoFooter, true, false, 0}, -1,
             kNoNetworkError, {false, true, false, NoFooter, false, false, 0}},
        Step{"UpdateRequiredEmptyShowsTheFailure", false, 0, Start::Pull, {true, false, false, NoFooter, true, false, 0},
             -1, appError(ErrorCodeUpdate, "app不是最新版本"), {false, true, false, NoFooter, false, false, 0}},
        Step{"NoNetworkEndsTheHeaderAndThePlaceholder", true, 0, Start::Pull, {true, false, false, NoFooter, true, false, 0},
             -1, kNoNetworkError, {false, true, false, NoFooter, false, false, 0}},
        Step{"UpdateRequiredEndsTheHeader", false, 3, Start::Pull, {false, false, false, NoFooter, true, false, 3}, -1,
             appError(ErrorCodeUpdate, ""), {false, false, false, More, false, false, 3}},
        Step{"ExpiredSignInEndsTheFooter", false, 3, Start::LoadMore, {false, false, false, More, false, true, 3}, -1,
             appError(ErrorCodeExpired, ""), {false, false, false, More, false, false, 3}},
        Step{"LoadMoreFailsAndIsOfferedAgain", false, 3, Start::LoadMore, {false, false, false, More, false, true, 3}, -1,
             kBusiness, {false, false, false, More, false, false, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

// A failure is told once, in its own words: in the error placeholder when there is nothing to
// keep; over rows that stay, by the source's alert when the source answers it itself (network
// trouble; an update put off answers nothing more), else by a passing notice (taps go through
// it to the rows). The same after a failed load more.
TEST_F(ListPageTest, AFailureIsToldOnceInItsOwnWords)
{
    // The text both network cases show in the placeholder, in place of the error's own message.
    const QString noNetwork = QStringLiteral("网络连接异常，请检查网络设置");
    const struct {
        const char *name;
        kit::Error error;
        QString text;         // in the error placeholder
        QStringList overRows; // what tells it over rows that stay
    } cases[] = {
        {"business", kBusiness, "服务器忙", {"notice 服务器忙"}},
        {"server", appError(500, "服务器内部错误"), "服务器内部错误", {"notice 服务器内部错误"}},
        {"no network", appError(ErrorCodeNoNetwork, "网络连接失败"), noNetwork, {"alert " + noNetwork}},
        {"other network", {kit::kNetworkErrorDomain, kit::NetError::TimedOut, "timed out", {}}, noNetwork,
         {"alert " + noNetwork + "!"}},
        {"update put off", appError(ErrorCodeUpdate, "app不是最新版本"), "app不是最新版本", {}}, // nothing more
        {"store", {ZQBidDBErrorDomain, ZQBidDBErrorWriteFailed, "数据保存失败，请稍后重试", {}}, "数据保存失败，请稍后重试",
         {"notice 数据保存失败，请稍后重试"}},
        {"no words", appError(7, ""), "未知错误", {"notice 未知错误"}},
    };
    // Default options, so the page has no error placeholder option set; the cases still expect the
    // placeholder shown on failure.
    open();
    StandardErrorReaction::setUpdateAlertShown(true); // "稍后再说" was chosen: no alert says it
    // A shared_ptr holding null with a deleter runs that deleter when it goes out of scope, so the
    // update flag is reset even when an ASSERT ends the test early.
    const std::shared_ptr<void> putBack(nullptr, [](void *) { StandardErrorReaction::setUpdateAlertShown(false); });
    // What the failure just told over the rows: its alert, then its notice.
    const auto toldOverRows = [&](qsizetype alertsBefore) {
        // Alerts are read only from the index taken just before the failure, so earlier cases'
        // alerts are not counted again.
        QStringList told;
        for (qsizetype i = alertsBefore; i < dialogs->shown.size(); ++i)
            told << QStringLiteral("alert ") + dialogs->shown[i].message;
        // Each notice over the page must let mouse events through to the rows beneath.
        for (const kit::Hud *notice : kit::Hud::huds(page->view())) {
            told << QStringLiteral("notice ") + notice->text();
            EXPECT_TRUE(notice->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
        // Three seconds of the test clock plus draining events must remove every notice, so none
        // carries into the next phase or case.
        time.advance(3);
        kit::test::drainEvents();
        EXPECT_TRUE(kit::Hud::huds(page->view()).isEmpty()) << "a passing notice";
        return told;
    };
    // Each case runs three phases on one page: a failure on an empty list, a failed refresh over 3
    // rows, and a failed load more over the same 3 rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list is empty here, so the failure has nothing to keep and goes to the placeholder.
        page->refreshWithoutDrag();
        page->call()->fail(c.error);
        EXPECT_TRUE(errorShown());
        EXPECT_EQ(page->emtpyErrorRefreshView()->label()->text(), c.text);
        EXPECT_TRUE(kit::Hud::huds(page->view()).isEmpty()) << "nothing over an empty list";

        // The alert count is taken after the rows load and before the drag, so only this refresh's
        // failure is read.
        page->loadRows(3);
        qsizetype alerts = dialogs->shown.size();
        page->dragToRefresh();
        page->call()->fail(c.error);
        // The 3 rows stay and the placeholder stays hidden; the failure is told only over the
        // rows.
        EXPECT_EQ(page->tableView()->numberOfRows(0), 3);
        EXPECT_FALSE(errorShown());
        EXPECT_EQ(toldOverRows(alerts), c.overRows) << "a failed refresh";

        alerts = dialogs->shown.size();
        // 3 rows is a full page, so the footer exists and can start a load more.
        page->refreshFooter()->beginRefreshing();
        page->call()->fail(c.error);
        EXPECT_EQ(page->tableView()->numberOfRows(0), 3);
        EXPECT_EQ(toldOverRows(alerts), c.overRows) << "a failed load more";

        // An empty answer puts the page back to no rows; without it the next case's first phase
        // would fail over rows instead of into the placeholder.
        page->refreshWithoutDrag();
        page->call()->answer({}); // back to an empty list for the next case
    }
}

// The footer under the last row is a control: a tap loads more, as its title offers; after the
// last page it stays and says so, and a tap there loads nothing.
TEST_F(ListPageTest, TheFooterIsATappableControlThatSaysWhenAllIsLoaded)
{
    open();
    page->loadRows(3);
    kit::TableView *table = page->tableView();
    // Scrolling to the end and laying out brings the footer into the table's visible area before
    // its frame is read.
    table->setContentOffset(table->maximumContentOffset());
    kit::layoutIfNeeded(page->view());
    kit::LoadMoreFooter *footer = page->refreshFooter();
    ASSERT_NE(footer, nullptr);
    ASSERT_EQ(footer->state(), kit::RefreshState::Idle);
    EXPECT_EQ(footer->currentTitle(), "点击或上拉加载更多");
    const QRectF inTable = footer->frame();
    EXPECT_GE(inTable.top(), 0);
    // Half a point of slack allows for fractional layout at the table's bottom edge.
    EXPECT_LE(inTable.bottom(), table->height() + 0.5) << "in sight at the end of the list";

    look();
    kit::test::tap(table, inTable.center());
    // Two requests in all: the one behind the first 3 rows, then the tap's load more, asking with
    // the load-more tag for page 2.
    ASSERT_EQ(page->call()->requested.size(), 2);
    EXPECT_EQ(page->call()->requested.last(), (QPair<qint64, qint64>{EZQNetworkLoadMoreTag, 2}));
    EXPECT_TRUE(page->refreshFooter()->isRefreshing());
    // One row is less than a full page of 3, so the footer switches to its no-more state.
    page->call()->answer(rowsFrom(3, 1)); // the last page

    // The row count changed, so the end is scrolled to and laid out again before the footer is
    // read.
    table->setContentOffset(table->maximumContentOffset());
    kit::layoutIfNeeded(page->view());
    footer = page->refreshFooter();
    ASSERT_NE(footer, nullptr) << "the footer stays at the end";
    EXPECT_EQ(footer->state(), kit::RefreshState::NoMoreData);
    EXPECT_EQ(footer->currentTitle(), "已经全部加载完毕");
    EXPECT_TRUE(footer->isVisible());
    EXPECT_LE(footer->frame().bottom(), table->height() + 0.5);
    kit::test::tap(table, footer->frame().center());
    // Still two requests: tapping the footer in its no-more state starts nothing.
    EXPECT_EQ(page->call()->requested.size(), 2) << "nothing more to load";
}

// A reload with fewer rows than the offset had scrolled past shows rows, never an empty screen
// or a gap under the header, also when the reload comes while the header's scroll to the top
// is still on its way.
TEST_F(ListPageTest, AReloadKeepsTheOffsetInsideTheNewRows)
{
    open();
    page->loadRows(3);
    // Nine load mores of 3 rows each on top of the first 3 give the 30 rows asserted below.
    for (int first = 3; first < 30; first += 3) {
        page->refreshViewBeginLoadMore();
        page->call()->answer(rowsFrom(first, 3));
    }
    kit::TableView *table = page->tableView();
    ASSERT_EQ(table->numberOfRows(0), 30);
    const auto scrollToEnd = [&] {
        table->setContentOffset(table->maximumContentOffset());
        kit::layoutIfNeeded(page->view());
        // Past 1000 the offset lies well beyond what 3 rows can fill, so a reload to 3 rows must
        // pull it back.
        ASSERT_GT(table->contentOffset().y(), 1000);
    };
    const auto showsRows = [&](const char *when) {
        kit::layoutIfNeeded(page->view());
        EXPECT_GE(table->contentOffset().y(), table->minimumContentOffset().y()) << when;
        EXPECT_LE(table->contentOffset().y(), table->maximumContentOffset().y()) << when;
        EXPECT_FALSE(table->visibleCells().isEmpty()) << when;
    };

    scrollToEnd();
    // The first reload goes without the header: the 30 rows are replaced by 3.
    page->refreshWithoutDrag(); // back on the page: page 1 again
    page->call()->answer(rowsFrom(0, 3));
    showsRows("a refresh without the header");

    // The list is brought back to 30 rows so the second reload starts from the same deep offset.
    for (int first = 3; first < 30; first += 3) {
        page->refreshViewBeginLoadMore();
        page->call()->answer(rowsFrom(first, 3));
    }
    scrollToEnd();
    // Animations run at full length on the test clock, so the header's scroll to the top takes
    // time.
    kit::test::AnimationFactor animated(1.0);
    page->dragToRefresh(); // a banner's refresh: the header scrolls to the top
    time.advance(0.05);
    // The answer lands 0.05 s into the header's scroll, before it has finished.
    page->call()->answer(rowsFrom(0, 3)); // answered on the way
    // One second lets the scroll and the header's end finish before the offset is checked.
    time.advance(1);
    showsRows("a refresh with the header");
    EXPECT_EQ(table->contentOffset().y(), table->minimumContentOffset().y()) << "at the top, no gap";
    EXPECT_EQ(page->refreshHeader()->state(), kit::RefreshState::Idle);
}

TEST_F(ListPageTest, FooterTitlesCarryOverToEveryNewFooter)
{
    open();
    page->loadRows(3);
    kit::LoadMoreFooter *first = page->refreshFooter();
    // A title set on this footer only; the drag below removes the footer, and the answer must give
    // a new one that carries the title over.
    first->setTitle("再加载一些", kit::RefreshState::Idle);
    page->dragToRefresh();
    EXPECT_EQ(page->refreshFooter(), nullptr);
    page->call()->answer(rowsFrom(0, 3));
    ASSERT_NE(page->refreshFooter(), nullptr);
    EXPECT_EQ(page->refreshFooter()->title(kit::RefreshState::Idle), "再加载一些");
    // States given no title of their own keep the page's standard titles.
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
        // Earlier reports and events are dropped so only this page's refreshes are counted.
        reporters->lines.clear();
        takeEvents();
        page->refreshWithoutDrag();
        EXPECT_FALSE(headerRefreshing()) << "no header animation";
        // Refreshing without a drag writes this report line only when the page is a grab list, and
        // records no event either way.
        EXPECT_EQ(reporters->lines.contains("event ZQBidLPDownRefreshBtn ZQBidLPDownRefreshBtn"), grabList);
        EXPECT_TRUE(takeEvents().isEmpty());

        // The first request is answered so the drag below starts a fresh one.
        page->call()->answer({});
        page->dragToRefresh();
        EXPECT_TRUE(headerRefreshing());
        const QList<QVariantMap> events = takeEvents();
        ASSERT_EQ(events.size(), 1);
        // The drag records exactly one event, with co "302" and sa the signed-in user.
        EXPECT_EQ(events.at(0).value("co"), "302");
        EXPECT_EQ(events.at(0).value("sa"), "u9");
        // One request per refresh: the one without a drag and the drag.
        EXPECT_EQ(page->call()->requested.size(), 2);
    }
}

TEST_F(ListPageTest, ABannerMovesTheTableDownAndBackIn0Point2Seconds)
{
    open();
    page->loadRows(3);
    // Full-length animations on the test clock, so the table can be caught midway.
    kit::test::AnimationFactor animated(1.0);
    post("MessageBarShow", banner(ZQPushTypeDetain, "抢单成功"));
    ZQBiddingMessageBar *bar = page->messageBar();
    ASSERT_NE(bar, nullptr);
    // After 0.1 of the 0.2 seconds the table's top sits strictly between 0 and the banner's 45.
    time.advance(0.1);
    const double midway = page->tableView()->frame().top();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 45);
    time.advance(0.1);
    EXPECT_EQ(page->tableView()->frame().top(), 45);
    EXPECT_EQ(bar->frame().top(), 0);
    // The table's top moves down while its bottom stays at the view's bottom, so it shrinks rather
    // than shifts.
    EXPECT_EQ(page->tableView()->frame().bottom(), page->view()->height()) << "the table's bottom stays";

    // Hiding takes the same 0.2 seconds, after which the banner sits fully above the view.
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
    // Drops the events from showing the banner, so only the tap's event is counted.
    takeEvents();
    kit::test::tapCenter(page->messageBar());
    EXPECT_EQ(page->tableView()->frame().top(), 0) << "the tap hid the banner";
    ASSERT_EQ(router->jumps.size(), 1);
    // The router receives the same payload the banner was shown with.
    EXPECT_EQ(router->jumps.at(0).first, grabResult);
    const QList<QVariantMap> events = takeEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.at(0).value("co"), "301");
}

TEST_F(ListPageTest, RowsReportTheirActionsToThePage)
{
    open();
    page->loadRows(2);
    // Row 1 of section 0 is cast to RowCell, the cell the test components register for these rows.
    auto *cell = static_cast<RowCell *>(page->tableView()->cellForRow({0, 1}));
    ASSERT_NE(cell, nullptr);
    cell->grab();
    // The cell's grab reaches the page as one action with the grab tag.
    EXPECT_EQ(page->actions, QList<qint32>{ZQCellActionTagGrab});
    // The page's answer for a row's height matches the height the table laid out for it.
    EXPECT_EQ(page->heightForRow(page->tableView(), {0, 1}), page->tableView()->rectForRow({0, 1}).height());
}

} // namespace
