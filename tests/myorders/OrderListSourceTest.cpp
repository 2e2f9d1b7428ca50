/*
 * Tests the order list sources behind the waiting, in-service and finished tabs, in plain mode and
 * in incremental mode. Plain mode makes a paged server request per step; incremental mode makes
 * one time-stamped sync and then reads pages of ten from the local database. SourceEvents records
 * every delegate callback as a word. OrderListSource starts a refresh or load more, waits for an
 * ending word, and takes the words, so each step's events are compared on their own. The sandbox
 * fixtures check request paths, paging, failures and orders moving between tabs. OrderListAnswers
 * instead serves scripted "result" bodies from a local HTTP test server, to feed answers the
 * sandbox cannot give.
 */
#include "myorders/MyOrdersFixture.h"

#include "myorders/list/ZQBidFinishOrderViewSource.h"
#include "myorders/list/ZQBidServiceOrderViewSource.h"
#include "myorders/list/ZQBidWaitOrderViewSource.h"
#include "myorders/rows/ZQOrderModel.h"

#include "ui/cells/ZQBaseCell.h"

#include "foundation/account/ZQBiddingUser.h"
#include "foundation/network/OVBaseRequest.h"
#include "foundation/network/OVListDataSource.h"
#include "foundation/network/OVNetworkTag.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/Values.h"
#include "support/HttpTestServer.h"
#include "support/ScopedService.h"
#include "support/StoreWriteLock.h"

using namespace orderstest;

namespace {

// What a list source told its page, in order.
class SourceEvents : public ZQBaseTableViewSourceDelegate {
public:
    // Each callback appends one fixed word to heard, so a test compares the exact order of events;
    // tableSourceHasError adds "error" apart from the refresh or load-more failure word that
    // follows it.
    void tableSourceDidStartRefresh(ZQBaseTableViewSource *) override { heard << "start refresh"; }
    void tableSourceDidStartLoadMore(ZQBaseTableViewSource *) override { heard << "start load more"; }
    void tableSourceDidFinishRefresh(ZQBaseTableViewSource *) override { heard << "refreshed"; }
    void tableSourceDidFinishLoadMore(ZQBaseTableViewSource *) override { heard << "loaded more"; }
    void tableSourceHasError(ZQBaseTableViewSource *, const kit::Error &) override { heard << "error"; }
    void tableSourceRefreshError(ZQBaseTableViewSource *, const kit::Error &) override { heard << "refresh failed"; }
    void tableSourceLoadMoreError(ZQBaseTableViewSource *, const kit::Error &) override { heard << "load more failed"; }
    // Hands back the recorded words and leaves heard empty, so the ending word of one step cannot
    // satisfy the wait for the next.
    QStringList take() { return std::exchange(heard, {}); }
    QStringList heard;
};

// True once any of the four finishing words is present; "error" alone does not end a step, because
// the failure word comes after it.
bool ended(const QStringList &heard)
{
    for (const char *end : {"refreshed", "loaded more", "refresh failed", "load more failed"})
        if (heard.contains(QLatin1String(end))) return true;
    return false;
}

// Treats every model in modelArray as a ZQOrderModel and returns the order ids in list order.
QStringList orderIdsOf(const ZQBaseTableViewSource &source)
{
    QStringList ids;
    for (const auto &m : source.modelArray()) ids << std::static_pointer_cast<ZQOrderModel>(m)->orderId();
    return ids;
}

// Same walk as orderIdsOf, collecting each row's orderState.
QList<qint64> statesOf(const ZQBaseTableViewSource &source)
{
    QList<qint64> states;
    for (const auto &m : source.modelArray()) states << std::static_pointer_cast<ZQOrderModel>(m)->orderState();
    return states;
}

// Builds the concrete tab source with events as its delegate and returns it as the base type, so a
// TabCase can hold any tab's maker in one std::function.
template <class Source>
std::shared_ptr<ZQBidMyOrderViewSource> sourceFor(SourceEvents *events)
{
    return kit::make<Source>(events);
}

class OrderListSource : public SandboxOrdersTest {
protected:
    void SetUp() override
    {
        SandboxOrdersTest::SetUp();
        // The sandbox stamps changes with its own clock: incremental time stamps follow it.
        time.clock->setNow(QDateTime::currentDateTimeUtc());
    }
    // Refreshes (or loads more) and waits until the page hears the end; what it heard.
    QStringList refresh(ZQBidMyOrderViewSource &source)
    {
        source.refreshDataSource();
        return waitForEnd();
    }
    QStringList loadMore(ZQBidMyOrderViewSource &source)
    {
        source.loadMoreDataSource();
        time.runDue(); // the incremental mode reads the database on the next turn
        return waitForEnd();
    }
    QStringList waitForEnd()
    {
        // The words heard before the ending word are included in the result, in the order they
        // arrived.
        kit::test::waitFor([&] { return ended(events.heard); });
        return events.take();
    }

    SourceEvents events;
};

// --- plain mode ---

struct TabCase {
    // Used by PrintTo and as the instantiated test's name suffix.
    const char *name;
    std::function<std::shared_ptr<ZQBidMyOrderViewSource>(SourceEvents *)> make;
    // The orderState query value the tab's requests must carry.
    int state;
    // Rows after three pages, e.g. 28 for waiting: 10 + 10 + 8.
    int total;
    // States allowed in the tab's rows; the finished tab shows both 31 and 32.
    QList<qint64> rowStates;
};

// Lets gtest print the case by its name instead of dumping the struct's bytes.
void PrintTo(const TabCase &c, std::ostream *os) { *os << c.name; }

class PlainTabs : public OrderListSource, public ::testing::WithParamInterface<TabCase> {};

// Uses the demo account, whose tabs each have three pages: ten rows, then twenty, then the tab's
// total, with no further load once page 3 is in.
TEST_P(PlainTabs, PagesOfTheTabStateUntilThePageCount)
{
    const TabCase &c = GetParam();
    signInDemo();
    auto source = c.make(&events);

    EXPECT_EQ(refresh(*source), (QStringList{"start refresh", "refreshed"}));
    EXPECT_EQ(source->modelArray().size(), 10);
    EXPECT_TRUE(source->canLoadMore());
    EXPECT_EQ(loadMore(*source), (QStringList{"start load more", "loaded more"}));
    EXPECT_EQ(source->modelArray().size(), 20);
    EXPECT_TRUE(source->canLoadMore());
    EXPECT_EQ(loadMore(*source), (QStringList{"start load more", "loaded more"}));
    EXPECT_EQ(source->modelArray().size(), c.total);
    EXPECT_FALSE(source->canLoadMore()) << "page 3 of 3 is the last";

    const QString state = QString::number(c.state);
    // One request per step, with pageNum counting 1, 2, 3.
    EXPECT_EQ(orderListRequests(), (QStringList{"/app/order/orderlist?orderState=" + state + "&pageNum=1",
                                                "/app/order/orderlist?orderState=" + state + "&pageNum=2",
                                                "/app/order/orderlist?orderState=" + state + "&pageNum=3"}));
    for (qint64 s : statesOf(*source)) EXPECT_TRUE(c.rowStates.contains(s)) << s;
    // Every row has a model of its kind and its place in the list.
    EXPECT_EQ(source->modelArray().first()->cellType(), ZQCellBgTypeFirst);
    // Cell type follows position: the first row, a row such as index 12 inside the list, and the
    // last row each get their own background type.
    EXPECT_EQ(source->modelArray().at(12)->cellType(), ZQCellBgTypeMiddle);
    EXPECT_EQ(source->modelArray().last()->cellType(), ZQCellBgTypeLast);
    // removeDuplicates returns how many entries it dropped, so 0 means no order id appears on two
    // pages.
    EXPECT_EQ(orderIdsOf(*source).removeDuplicates(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tabs, PlainTabs,
                         ::testing::Values(TabCase{"waiting", sourceFor<ZQBidWaitOrderViewSource>, 1, 28, {1}},
                                           TabCase{"inService", sourceFor<ZQBidServiceOrderViewSource>, 2, 23, {2}},
                                           TabCase{"finished", sourceFor<ZQBidFinishOrderViewSource>, 3, 25, {31, 32}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OrderListSource, APageCountThatShrankEndsThePaging)
{
    // 25 waiting orders at ten per page give a page count of 3 (10, 10, 5).
    QList<int> states(25, 1);
    const QStringList ids = merchantWithOrders(states); // three pages
    auto source = sourceFor<ZQBidWaitOrderViewSource>(&events);
    refresh(*source);
    loadMore(*source);
    ASSERT_EQ(source->modelArray().size(), 20);
    ASSERT_TRUE(source->canLoadMore());

    // Service starts for ten of them meanwhile: two pages are left, and page 3 is empty.
    for (int i = 0; i < 10; ++i) moveOrder(ids.at(i), 2);
    // After ten move, 15 wait, so the count is 2; page 3 adds nothing, and the 20 rows already
    // shown stay as they were.
    EXPECT_EQ(loadMore(*source), (QStringList{"start load more", "loaded more"}));
    EXPECT_EQ(source->modelArray().size(), 20);
    EXPECT_FALSE(source->canLoadMore()) << "page 3 is past the count of 2: no page 4";
}

TEST_F(OrderListSource, AnEmptyTabAndASinglePageOfferNoMore)
{
    // Three waiting orders fill one page; the finished tab has no orders, so both its models and
    // its rows stay empty.
    merchantWithOrders({1, 1, 1});
    auto waiting = sourceFor<ZQBidWaitOrderViewSource>(&events);
    EXPECT_EQ(refresh(*waiting), (QStringList{"start refresh", "refreshed"}));
    EXPECT_EQ(waiting->modelArray().size(), 3);
    EXPECT_FALSE(waiting->canLoadMore());

    auto finished = sourceFor<ZQBidFinishOrderViewSource>(&events);
    EXPECT_EQ(refresh(*finished), (QStringList{"start refresh", "refreshed"}));
    EXPECT_TRUE(finished->modelArray().isEmpty());
    EXPECT_TRUE(finished->rows().isEmpty());
    EXPECT_FALSE(finished->canLoadMore());
}

struct FailureCase {
    const char *name;
    // Passed with value to sandbox().injectFault for the orderlist path.
    const char *kind;
    const char *value;
    QStringList heard; // after the failed refresh
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

class PlainFailures : public OrderListSource, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PlainFailures, KeepTheRowsAndThePagingAndEndThePageControls)
{
    const FailureCase &c = GetParam();
    signInDemo();
    auto source = sourceFor<ZQBidWaitOrderViewSource>(&events);
    refresh(*source);
    loadMore(*source);
    const QStringList shown = orderIdsOf(*source);
    ASSERT_EQ(shown.size(), 20);

    // A count of zero would mean no fault was installed and the refresh below would simply
    // succeed.
    ASSERT_GT(sandbox().injectFault(c.kind, c.value, "/app/order/orderlist"), 0);
    EXPECT_EQ(refresh(*source), c.heard);
    EXPECT_EQ(orderIdsOf(*source), shown);
    // The failed refresh put the paging back: the next load more continues after row 20.
    EXPECT_EQ(source->pageNumber(), 3);
    EXPECT_TRUE(source->canLoadMore());
    loadMore(*source);
    EXPECT_EQ(source->modelArray().size(), 28);
    EXPECT_EQ(orderListRequests().last(), "/app/order/orderlist?orderState=1&pageNum=3");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlainFailures,
    ::testing::Values(FailureCase{"serverError", "http", "500", {"start refresh", "error", "refresh failed"}},
                      FailureCase{"businessRefusal", "status", "1", {"start refresh", "error", "refresh failed"}},
                      // The standard reaction (the re-login) takes it; the page still ends its header.
                      FailureCase{"expiredSignIn", "expired", "", {"start refresh", "refresh failed"}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- incremental mode ---

struct StoredCase {
    // Waiting orders the sandbox holds; two orders of other tabs are added to them.
    int stored;
    // Row counts after the refresh and after each load more.
    QList<int> pages; // rows after the refresh and each load more
    QList<bool> more; // canLoadMore() after each
};

class IncrementalPages : public OrderListSource, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(IncrementalPages, ComeFromTheDatabaseInTens)
{
    const StoredCase &c = GetParam();
    QList<int> states(c.stored, 1);
    states << 2 << 31; // other tabs' orders arrive in the same answer
    merchantWithOrders(states);
    setIncremental(true);
    auto source = sourceFor<ZQBidWaitOrderViewSource>(&events);

    EXPECT_EQ(refresh(*source), (QStringList{"start refresh", "refreshed"}));
    // Records size and canLoadMore after the refresh, then after each load more, to compare with
    // c.pages and c.more in one go.
    QList<int> pages{int(source->modelArray().size())};
    QList<bool> more{source->canLoadMore()};
    for (int i = 1; i < c.pages.size(); ++i) {
        // No request: the database page ends like a refresh (the tag of the last request).
        EXPECT_EQ(loadMore(*source), QStringList{"refreshed"});
        pages << int(source->modelArray().size());
        more << source->canLoadMore();
    }
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(more, c.more);
    // Only one request for every step: the time-stamped orderList sync. Its answer also carries
    // the other tabs' orders, yet statesOf below sees only state 1.
    EXPECT_EQ(orderListRequests(), QStringList{"/app/order/orderList?timestamp=0001-01-01 00:00:00 +0000"});
    EXPECT_EQ(statesOf(*source), QList<qint64>(c.stored, 1));
}

INSTANTIATE_TEST_SUITE_P(Stored, IncrementalPages,
                         ::testing::Values(StoredCase{25, {10, 20, 25}, {true, true, false}},
                                           StoredCase{20, {10, 20, 20}, {true, true, true}},
                                           StoredCase{0, {0}, {false}}),
                         [](const auto &info) { return "stored" + std::to_string(info.param.stored); });

// The parameter chooses incremental (true) or plain (false) mode.
class MovingOrders : public OrderListSource, public ::testing::WithParamInterface<bool> {};

TEST_P(MovingOrders, AnOrderMovesBetweenTabsAfterARefresh)
{
    const bool incremental = GetParam();
    const QStringList ids = merchantWithOrders({1, 1, 2});
    setIncremental(incremental);
    auto waiting = sourceFor<ZQBidWaitOrderViewSource>(&events);
    auto serving = sourceFor<ZQBidServiceOrderViewSource>(&events);
    refresh(*waiting);
    refresh(*serving);
    ASSERT_TRUE(orderIdsOf(*waiting).contains(ids[0]));
    ASSERT_EQ(orderIdsOf(*serving), QStringList{ids[2]});
    // Read after both first refreshes, so it is the time stamp the second sync must send.
    const QDateTime firstSync = manager->userHistory()->currentUser()->userOrderListFreshTimestamp();

    // Moves the sandbox clock on so the move below is stamped after the first sync.
    time.clock->setNow(QDateTime::currentDateTimeUtc());
    moveOrder(ids[0], 2);
    // Clears the request log so orderListRequests().first() is the second sync, not one from the
    // first refreshes.
    sandbox().clearRequests();
    // Taken just before the second sync starts, as the lower bound for the new time stamp.
    const QDateTime secondSent = QDateTime::currentDateTimeUtc();
    refresh(*waiting);
    EXPECT_FALSE(orderIdsOf(*waiting).contains(ids[0]));
    refresh(*serving);
    EXPECT_TRUE(orderIdsOf(*serving).contains(ids[0]));
    // The serving tab now holds ids[2] and the moved ids[0].
    EXPECT_EQ(serving->modelArray().size(), 2);

    if (incremental) {
        // The second sync asked for what changed since the first reached the sandbox, and the
        // time stamp moved to when the last one did (by the sandbox's clock, less the margin for
        // a server whose clock runs ahead of the one that stamps rows).
        const QString since = ZQBiddingURLProxy::timestampText(firstSync);
        EXPECT_EQ(orderListRequests().first(), "/app/order/orderList?timestamp=" + since);
        EXPECT_GE(manager->userHistory()->currentUser()->userOrderListFreshTimestamp(),
                  secondSent.addSecs(-OVBaseRequest::kServerClocksMargin - 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MovingOrders, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "incremental" : "plain"; });

TEST_F(OrderListSource, AFailedSyncKeepsTheRowsAndTheTimeStamp)
{
    merchantWithOrders({1, 1});
    setIncremental(true);
    auto source = sourceFor<ZQBidWaitOrderViewSource>(&events);
    refresh(*source);
    ASSERT_EQ(source->modelArray().size(), 2);
    const QDateTime synced = manager->userHistory()->currentUser()->userOrderListFreshTimestamp();

    // Ten minutes later, a successful sync would move the time stamp, so equality below shows the
    // failed one did not.
    time.clock->setNow(synced.addSecs(600));
    // The fault targets the incremental endpoint orderList, not the plain orderlist path.
    ASSERT_GT(sandbox().injectFault("http", "500", "/app/order/orderList"), 0);
    EXPECT_EQ(refresh(*source), (QStringList{"start refresh", "error", "refresh failed"}));
    EXPECT_EQ(source->modelArray().size(), 2);
    EXPECT_EQ(manager->userHistory()->currentUser()->userOrderListFreshTimestamp(), synced)
        << "what changed meanwhile is asked for again next time";
}

// An order moved to "in service" whose sync cannot be stored (another process holds the
// database's write lock) is not lost: the sync fails, the rows and the time stamp stay, and the
// next sync brings it. With no database open the tab fails the same way (it is not emptied).
TEST_F(OrderListSource, ASyncWhoseOrdersCannotBeStoredFailsAndIsAskedForAgain)
{
    const QStringList ids = merchantWithOrders({1, 1});
    setIncremental(true);
    auto waiting = sourceFor<ZQBidWaitOrderViewSource>(&events);
    auto serving = sourceFor<ZQBidServiceOrderViewSource>(&events);
    refresh(*waiting);
    ASSERT_EQ(orderIdsOf(*waiting).size(), 2);
    const QDateTime synced = manager->userHistory()->currentUser()->userOrderListFreshTimestamp();

    // One second ahead of real time, so the move is stamped after synced.
    time.clock->setNow(QDateTime::currentDateTimeUtc().addSecs(1));
    moveOrder(ids[0], 2);
    {
        // The lock is held only inside this block and is released when it ends.
        kit::test::StoreWriteLock lock(ZQBidDBManager::shareDBManager()->databasePath());
        ASSERT_TRUE(lock.held()) << qPrintable(lock.why());
        EXPECT_EQ(refresh(*waiting), (QStringList{"start refresh", "error", "refresh failed"}));
        EXPECT_EQ(orderIdsOf(*waiting).size(), 2);
        EXPECT_EQ(manager->userHistory()->currentUser()->userOrderListFreshTimestamp(), synced);
    }
    {
        // Swaps in a fresh ZQBidDBManager with no database open, until the block ends.
        kit::test::ScopedService<ZQBidDBManager> noDatabase(std::make_shared<ZQBidDBManager>());
        EXPECT_EQ(refresh(*waiting), (QStringList{"start refresh", "error", "refresh failed"}));
        EXPECT_EQ(orderIdsOf(*waiting).size(), 2) << "the tab is not emptied";
        EXPECT_EQ(manager->userHistory()->currentUser()->userOrderListFreshTimestamp(), synced);
    }

    sandbox().clearRequests();
    // The first sync since synced: it asks for changes since then and stores the moved order, so
    // serving shows ids[0] and waiting then shows only ids[1].
    EXPECT_EQ(refresh(*serving), (QStringList{"start refresh", "refreshed"}));
    EXPECT_EQ(orderListRequests(), QStringList{"/app/order/orderList?timestamp=" + ZQBiddingURLProxy::timestampText(synced)});
    EXPECT_EQ(orderIdsOf(*serving), QStringList{ids[0]}) << "the order that moved to in service";
    refresh(*waiting);
    EXPECT_EQ(orderIdsOf(*waiting), QStringList{ids[1]});
}

// --- answers the source cannot show, without the sandbox ---

class OrderListAnswers : public MyOrdersTest {
protected:
    // Starts the test server, points businessBase at its port, clears the push gateway and signs
    // in. scopedServers is an optional so it can be filled once the port is known.
    OrderListAnswers()
    {
        EXPECT_TRUE(server.start());
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        settings->businessBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        settings->pushGateway.clear();
        scopedServers.emplace(settings);
        OVRequestCache::sharedCache()->setStoragePath(QString());
        signIn(QStringLiteral("u1"));
    }
    // The next answers' "result", in turn.
    void answer(QList<QByteArray> results)
    {
        // Answer number r.index takes that entry of results, and later answers repeat the last
        // one. Each result is wrapped in an envelope with status "0".
        server.setHandler([results](const kit::test::TestHttpRequest &r) {
            const QByteArray result = results.value(r.index, results.last());
            return kit::test::TestHttpResponse::json(R"({"status":"0","msg":"","result":)" + result + "}");
        });
    }
    QStringList call(const std::function<void()> &start)
    {
        start();
        kit::test::waitFor([&] { return ended(events.heard); });
        return events.take();
    }
    // page(10, 3) gives ten waiting rows with ids "100" to "109", displayType "1", and
    // other.pageCount 3.
    static QByteArray page(int rows, int pageCount)
    {
        QJsonArray data;
        for (int i = 0; i < rows; ++i)
            data.append(QJsonObject{{"orderId", QString::number(100 + i)}, {"displayType", "1"}, {"orderState", 1}});
        return QJsonDocument(QJsonObject{{"data", data}, {"other", QJsonObject{{"pageCount", pageCount}}}})
            .toJson(QJsonDocument::Compact);
    }

    kit::test::HttpTestServer server;
    kit::test::ScopedService<kit::HttpTransport> scopedTransport{std::make_shared<kit::HttpTransport>()};
    std::optional<kit::test::ScopedService<ServerSettings>> scopedServers;
    SourceEvents events;
};

TEST_F(OrderListAnswers, AnAnswerWithoutRowsChangesNothingAndEndsAsAFailure)
{
    auto source = sourceFor<ZQBidWaitOrderViewSource>(&events);
    // The first answer is a good page of ten; the second has no data; the third has data as an
    // object instead of a list.
    answer({page(10, 3), R"({"other":{"pageCount":3}})", R"({"data":{"rows":[]}})"});
    call([&] { source->refreshDataSource(); });
    ASSERT_EQ(source->modelArray().size(), 10);

    // The second refresh gets the answer without data. It fails, keeps the ten rows and keeps
    // pageNumber at 2, the page after the one loaded.
    EXPECT_EQ(call([&] { source->refreshDataSource(); }), (QStringList{"start refresh", "error", "refresh failed"}));
    EXPECT_EQ(source->modelArray().size(), 10);
    EXPECT_EQ(source->pageNumber(), 2) << "paging as before the refresh";
    // Load more gets the third answer and fails too; load more stays possible, and no dialog is
    // shown for either failure.
    EXPECT_EQ(call([&] { source->loadMoreDataSource(); }),
              (QStringList{"start load more", "error", "load more failed"}));
    EXPECT_EQ(source->modelArray().size(), 10);
    EXPECT_TRUE(source->canLoadMore());
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(OrderListAnswers, AMissingPageCountEndsThePaging)
{
    auto source = sourceFor<ZQBidWaitOrderViewSource>(&events);
    // Without other.pageCount, the one row is shown and paging ends.
    answer({R"({"data":[{"orderId":"1","displayType":"1"}]})"});
    call([&] { source->refreshDataSource(); });
    EXPECT_EQ(source->modelArray().size(), 1);
    EXPECT_FALSE(source->canLoadMore());
}

TEST_F(OrderListAnswers, ARefreshFreesTheRowsItReplacesAfterTheFrame)
{
    auto source = sourceFor<ZQBidWaitOrderViewSource>(&events);
    // Drives the source directly through its data source, with no network. The refresh tag makes
    // each finished answer replace the rows.
    OVDataSource *ds = source->dataSource().get();
    ds->setNetworkTag(EZQNetworkRefreshTag);
    const auto take = [&](const QString &orderId) {
        ds->setData(QVariantMap{{"data", QVariantList{QVariantMap{{"orderId", orderId}, {"displayType", "1"}}}}});
        source->dataSourceDidFinish(ds);
    };
    take("1");
    // Runs the posted events, so the work the first take left for after the frame is done before
    // the old model is watched.
    kit::test::drainEvents();
    // A weak_ptr watches the model without keeping it alive, so expired() shows when the source
    // lets it go.
    const std::weak_ptr<ZQBaseModel> replaced = source->modelArray().first();

    take("2");
    EXPECT_EQ(orderIdsOf(*source), QStringList{"2"}) << "the new rows show at once";
    EXPECT_FALSE(replaced.expired()) << "the old rows are freed after the frame, not on its way";
    kit::test::drainEvents();
    EXPECT_TRUE(replaced.expired());
}

struct KindCase {
    QVariant displayType;
    // Expected identifier() stem in each tab; an empty servingStem likewise means the row is
    // dropped.
    const char *waitingStem; // empty: the row is dropped
    const char *servingStem;
};

TEST_F(OrderListAnswers, RowsGetTheModelOfTheirKindInEachTab)
{
    auto waiting = sourceFor<ZQBidWaitOrderViewSource>(&events);
    auto serving = sourceFor<ZQBidServiceOrderViewSource>(&events);
    // Kinds come as strings or numbers; "07" and 7 give the same model in both tabs. 8, 0, text
    // outside the kinds and a null value produce neither rows nor models.
    const KindCase cases[] = {
        {"1", "ZQWaitOrder", "ZQServiceOrder"},
        {3, "ZQWaitIACOrder", "ZQServiceIACOrder"},
        {"07", "ZQWaitCommonOrder", "ZQWaitCommonOrder"},
        {7, "ZQWaitCommonOrder", "ZQWaitCommonOrder"},
        {"6F", "ZQWaitWashCleanOrder", "ZQServiceWashCleanOrder"},
        {8, "", ""},
        {0, "", ""},
        {"装修", "", ""},
        {QVariant(), "", ""},
    };
    for (const KindCase &c : cases) {
        const QVariantList rows{QVariantMap{{"orderId", "1"}, {"displayType", c.displayType}}};
        // Each row is parsed by both tabs, which can map one kind to different models.
        for (const auto &[source, stem] : {std::pair{waiting, c.waitingStem}, std::pair{serving, c.servingStem}}) {
            const auto parsed = source->parseOrderCellModelArray(rows);
            ASSERT_TRUE(parsed.has_value());
            // An empty stem string marks a kind the tab drops.
            if (!*stem) {
                EXPECT_TRUE(parsed->rows.isEmpty() && parsed->models.isEmpty())
                    << kit::describe(c.displayType).toStdString();
                continue;
            }
            ASSERT_EQ(parsed->models.size(), 1) << kit::describe(c.displayType).toStdString();
            EXPECT_EQ(parsed->models.first()->identifier(), stem);
            EXPECT_EQ(std::static_pointer_cast<ZQOrderModel>(parsed->models.first())->orderId(), "1");
        }
    }
    // A null result that is not a list gives no value at all, unlike a list whose rows are all
    // dropped.
    EXPECT_FALSE(waiting->parseOrderCellModelArray(QVariant()).has_value());
}

} // namespace
