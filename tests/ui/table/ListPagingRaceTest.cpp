/*
 * Runs a list source against a local HTTP server that holds every request until the test answers
 * it. It checks which page is asked, and which rows and paging survive, when refresh, load-more
 * and cancel overlap. PagedCall turns a page number into a URL on the server, and HttpListSource
 * makes every data source a PagedCall. pageAsked reads the page query of the nth request, and
 * answer releases one held request and waits until the page hears more. firstPage leaves three
 * rows and clears what the page heard.
 */
#include "ui/RecordingListPage.h"
#include "ui/TestComponents.h"
#include "ui/UiFixture.h"

#include "foundation/network/OVBaseRequest.h"
#include "kit/net/HttpTransport.h"
#include "support/HttpTestServer.h"
#include "support/ProcessEvents.h"

#include <QUrlQuery>

using namespace uitest;

namespace {

// A list call as the list sources make theirs: the page's address on the request, then start().
class PagedCall : public OVListDataSource {
public:
    using OVListDataSource::OVListDataSource;
    // The page number goes into the query before start(), and pageAsked reads it back from the
    // server's log.
    void getPageWithNumber(qint64 page) override
    {
        request()->setRequestURL(base + QStringLiteral("/list?page=%1").arg(page));
        start();
    }
    // All PagedCalls share this base. The fixture sets it after its server has started, so each
    // test's calls reach that test's server.
    inline static QString base;
};

// The test list source over real HTTP.
class HttpListSource : public ListSource {
public:
    using ListSource::ListSource;
    std::shared_ptr<OVListDataSource> createDataSource() override { return kit::make<PagedCall>(dataSourceDelegate()); }
};

// Status "0" with the rows under result.data; the tests use other bodies to make an answer fail.
QByteArray raceEnvelope(const QVariantList &rows)
{
    return kit::json::write(QVariantMap{{"status", "0"}, {"msg", ""}, {"result", QVariantMap{{"data", rows}}}});
}

// Every request is held until the test answers it; time (time-outs included) is the manual
// clock's, so nothing ends on its own.
class ListPagingRaceTest : public UiTest {
protected:
    ListPagingRaceTest()
    {
        registerTestComponents();
        // Every request is held, so nothing finishes until respond is called for its index.
        server.setHandler([](const kit::test::TestHttpRequest &) { return kit::test::TestHttpResponse::held(); });
        EXPECT_TRUE(server.start());
        PagedCall::base = server.url(QString());
        source = kit::make<HttpListSource>(&page);
    }
    // Delivers pending events, such as cancellations and late replies, before the members are
    // destroyed.
    ~ListPagingRaceTest() override { kit::test::drainEvents(); }

    // The page the request `index` asked for, once it arrived.
    QString pageAsked(int index)
    {
        EXPECT_TRUE(kit::test::waitFor([&] { return server.requestCount() > index; }));
        // After a failed wait this returns an empty text, so the comparison fails instead of
        // indexing past the request list.
        if (server.requestCount() <= index) return {};
        return QUrlQuery(QString::fromLatin1(server.requests().at(index).query)).queryItemValue("page");
    }
    void answer(int index, const QByteArray &body)
    {
        // Taking the heard count first lets the wait confirm that this answer reached the page. A
        // failed ASSERT only leaves this helper.
        const qsizetype heard = page.heard.size();
        ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() > index; }));
        ASSERT_TRUE(server.respond(index, kit::test::TestHttpResponse::json(body)));
        EXPECT_TRUE(kit::test::waitFor([&] { return page.heard.size() > heard; }));
    }
    // Takes in a first page of three rows "0" to "2".
    void firstPage()
    {
        source->refreshDataSource();
        EXPECT_EQ(pageAsked(0), "1");
        answer(0, raceEnvelope(rowsFrom(0, 3)));
        page.heard.clear();
    }

    kit::test::ScopedService<kit::HttpTransport> transport{std::make_shared<kit::HttpTransport>()};
    kit::test::HttpTestServer server;
    RecordingListPage page;
    std::shared_ptr<HttpListSource> source;
};

TEST_F(ListPagingRaceTest, ARefreshWhileALoadMoreRunsCancelsItAndShowsTheFirstPage)
{
    firstPage();
    source->loadMoreDataSource();
    EXPECT_EQ(pageAsked(1), "2");
    // That this second load-more asks nothing is confirmed below: the count stays at three (first
    // page, load-more, refresh).
    source->loadMoreDataSource(); // the footer again while it loads: nothing more is asked
    source->refreshDataSource();  // a pull while the footer loads
    EXPECT_EQ(pageAsked(2), "1") << "the refresh asks for the first page";
    // One held connection is closed, namely the load-more's.
    EXPECT_TRUE(kit::test::waitFor([&] { return server.disconnectedHeldCount() == 1; }))
        << "the load more is cancelled";
    EXPECT_EQ(server.requestCount(), 3);

    answer(2, raceEnvelope(rowsFrom(10, 3)));
    EXPECT_EQ(source->ids(), (QStringList{"10", "11", "12"}));
    // The refresh replaced the rows and set the paging to 2. No finishLoadMore is heard for the
    // cancelled call.
    EXPECT_EQ(source->pageNumber(), 2);
    EXPECT_EQ(page.heard, (QStringList{"startLoadMore", "startRefresh", "finishRefresh"}));

    source->loadMoreDataSource();
    // The next load-more builds on the refreshed paging.
    EXPECT_EQ(pageAsked(3), "2");
}

TEST_F(ListPagingRaceTest, ARefreshWhileARefreshRunsKeepsThePagingOfTheRowsShown)
{
    firstPage();
    source->loadMoreDataSource();
    answer(1, raceEnvelope(rowsFrom(3, 3)));
    source->refreshDataSource();
    EXPECT_EQ(pageAsked(2), "1");
    // Request 2 is never answered; only request 3 gets a reply.
    source->refreshDataSource(); // the second ends the first
    EXPECT_EQ(pageAsked(3), "1");
    answer(3, R"({"status":"1","msg":"服务器忙"})");
    EXPECT_EQ(source->ids().size(), 6) << "the rows shown stay";
    // Pages 1 and 2 gave six rows and page number 3. The failed refresh leaves both as they were.
    EXPECT_EQ(source->pageNumber(), 3) << "and so does their paging";
    source->loadMoreDataSource();
    EXPECT_EQ(pageAsked(4), "3");
}

TEST_F(ListPagingRaceTest, ARejectedAnswerLeavesTheRowsAndTheirPaging)
{
    firstPage();
    source->refreshDataSource();
    EXPECT_EQ(pageAsked(1), "1");
    // A result without a data list counts as an error with code 0, and the page ends its header
    // with refreshError.
    answer(1, R"({"status":"0","msg":"","result":{}})"); // no row list
    EXPECT_EQ(page.heard, (QStringList{"startRefresh", "hasError 0", "refreshError 0"})) << "the page ends its header";
    EXPECT_EQ(source->ids(), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(source->pageNumber(), 2);

    source->loadMoreDataSource();
    EXPECT_EQ(pageAsked(2), "2");
    answer(2, raceEnvelope(rowsFrom(3, 3)));
    // The next load-more asks for page 2, not page 1, so rows 0 to 2 are not fetched again.
    EXPECT_EQ(source->ids(), (QStringList{"0", "1", "2", "3", "4", "5"})) << "no row twice";
}

TEST_F(ListPagingRaceTest, ACallCancelledAndStartedOverReportsOnlyAsTheNewCall)
{
    firstPage();
    source->loadMoreDataSource();
    EXPECT_EQ(pageAsked(1), "2");
    // cancel is followed at once by a refresh, before the cancellation is delivered; drainEvents
    // then delivers it.
    source->cancel();
    source->refreshDataSource(); // before the cancellation was heard
    EXPECT_EQ(pageAsked(2), "1");
    kit::test::drainEvents();
    answer(2, raceEnvelope(rowsFrom(20, 3)));
    EXPECT_EQ(source->ids(), (QStringList{"20", "21", "22"}));
    EXPECT_EQ(source->pageNumber(), 2);
    // The delivered cancellation adds nothing to what the page heard. Only the refresh finishes.
    EXPECT_EQ(page.heard, (QStringList{"startLoadMore", "startRefresh", "finishRefresh"}));
}

} // namespace
