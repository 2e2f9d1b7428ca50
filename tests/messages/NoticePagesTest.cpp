/*
 * Drives the notice list page against a local HTTP server. The handler answers each request with
 * the next queued result object wrapped in a status-0 envelope, or with an empty result once the
 * queue is empty. The fixture points the business base URL at that server, installs a new HTTP
 * transport, gives the request cache an empty storage path and initialises the database for user
 * 10001. Tests queue answers, open the list with openList, which waits until the data source's
 * request stops executing, then check row counts, the refresh footer, the header state and the
 * empty view. A last test checks the text notice page's title fallback and its scrolling.
 */
#include "messages/MessagesFixture.h"

#include "messages/notices/ZQBidSystemInfoModel.h"
#include "messages/notices/ZQBidSystemInfoViewController.h"
#include "messages/notices/ZQBidTextDetailViewController.h"

#include "ui/empty/ZQEmptyIndicatorView.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/network/OVBaseRequest.h"
#include "foundation/network/OVListDataSource.h"

#include "foundation/network/OVRequestCache.h"
#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "kit/net/HttpTransport.h"
#include "kit/ui/table/RefreshControl.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/ScrollView.h"
#include "support/HttpTestServer.h"
#include "support/Screenshots.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The ends of the notice list that the sandbox's fixed 23 notices do not reach (exact
// multiples of 10, an answer without "data"), against a server the test scripts, and the text
// notice page.
using namespace messagestest;

namespace {

// Builds count rows numbered from `from`. Ids start at 100 + from, sysType cycles 1, 2, 3, and the
// day field is 28 - i, zero-padded, so later rows are older. For example, noticeRows(0, 20) gives
// ids 100 to 119 with days 28 down to 09.
QJsonArray noticeRows(int from, int count)
{
    QJsonArray rows;
    for (int i = from; i < from + count; ++i)
        rows.append(QJsonObject{{"sysId", QString::number(100 + i)}, {"title", QStringLiteral("通知%1").arg(i)},
                                {"content", "内容"}, {"time", QStringLiteral("2026-04-%1 10:00:00").arg(28 - i, 2, 10, QLatin1Char('0'))},
                                {"sysType", i % 3 + 1}, {"url", ""}});
    return rows;
}

class NoticeEnds : public MessagesTest {
protected:
    NoticeEnds()
    {
        server.setHandler([this](const kit::test::TestHttpRequest &) {
            // Each request consumes one queued answer, in order. Once the queue runs out, the
            // result is an empty object.
            const QJsonObject envelope{{"status", "0"}, {"msg", ""}, {"result", answers.isEmpty() ? QJsonObject() : answers.takeFirst()}};
            return kit::test::TestHttpResponse::json(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
        });
        EXPECT_TRUE(server.start());
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        settings->businessBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        // The settings are held in an optional so they can be installed after the server's port is
        // known. Once emplaced, they stay installed for the fixture's lifetime.
        scopedServers.emplace(settings);
        OVRequestCache::sharedCache()->setStoragePath(QString());
        ZQBidDBManager::shareDBManager()->dbConfigWithUser(QStringLiteral("10001"));
        ZQBidDBManager::shareDBManager()->initDefault();
    }
    std::shared_ptr<ZQBidSystemInfoViewController> openList()
    {
        auto page = kit::make<ZQBidSystemInfoViewController>();
        open(page);
        settle(page.get());
        return page;
    }
    static void settle(ZQBidSystemInfoViewController *page)
    {
        // The data source is read once here. The wait ends when its request is no longer
        // executing, and the drain then lets the page apply the response.
        const auto call = page->tableViewSource()->dataSource();
        kit::test::waitFor([&] { return !call->request()->isExecuting(); });
        kit::test::drainEvents();
    }
    // Only section 0 is counted.
    static int rows(ZQBidSystemInfoViewController *page) { return page->tableView()->numberOfRows(0); }
    static bool emptyShown(ZQBidSystemInfoViewController *page)
    {
        // If no empty view exists at all, it counts as not shown.
        auto *empty = page->view()->findChild<ZQEmptyIndicatorView *>();
        return empty && empty->isVisible();
    }

    QList<QJsonObject> answers;
    kit::test::HttpTestServer server;
    kit::test::ScopedService<kit::HttpTransport> scopedTransport{std::make_shared<kit::HttpTransport>()};
    std::optional<kit::test::ScopedService<ServerSettings>> scopedServers;
};

} // namespace

TEST_F(NoticeEnds, ExactlyTwentyStoredNoticesEndWithTheFooterSayingAllIsLoaded)
{
    // With auto-increment on, one answer of 20 rows is served ten at a time: 10 rows, then 20,
    // then an empty third page that ends the list.
    manager->globalSetting()->setSupportAutoIncr(true);
    answers << QJsonObject{{"data", noticeRows(0, 20)}};
    auto page = openList();
    ASSERT_EQ(rows(page.get()), 10);
    ASSERT_TRUE(page->refreshFooter());
    // Only one answer is queued, so any later request would get an empty result.
    page->refreshViewBeginLoadMore();
    kit::test::drainEvents();
    EXPECT_EQ(rows(page.get()), 20);
    ASSERT_TRUE(page->refreshFooter());
    // The third stored page is empty: the list ends instead of loading for ever.
    page->refreshViewBeginLoadMore();
    kit::test::drainEvents();
    EXPECT_EQ(rows(page.get()), 20);
    ASSERT_TRUE(page->refreshFooter());
    EXPECT_EQ(page->refreshFooter()->state(), kit::RefreshState::NoMoreData);
    EXPECT_EQ(page->refreshFooter()->currentTitle(), "已经全部加载完毕");
}

TEST_F(NoticeEnds, EmptyOrMissingListsEndWithTheEmptyView)
{
    // Each case queues its own answer, opens a new list and pops it afterwards, so neither answers
    // nor pages carry over. In both modes the expected end is zero rows, the empty view, no footer
    // and an idle header.
    struct Case {
        const char *name;
        bool incremental;
        QJsonObject answer;
    } const cases[] = {
        {"page mode, empty page", false, QJsonObject{{"data", QJsonArray()}, {"other", QJsonObject{{"pageCount", 0}}}}},
        {"page mode, no data", false, QJsonObject{{"other", QJsonObject{{"pageCount", 3}}}}},
        {"incremental, nothing stored", true, QJsonObject{{"data", QJsonArray()}}},
        {"incremental, no data", true, QJsonObject()},
    };
    for (const Case &c : cases) {
        // The mode must be set before openList, because the first load already follows it.
        manager->globalSetting()->setSupportAutoIncr(c.incremental);
        answers << c.answer;
        auto page = openList();
        EXPECT_EQ(rows(page.get()), 0) << c.name;
        EXPECT_TRUE(emptyShown(page.get())) << c.name;
        EXPECT_FALSE(page->refreshFooter()) << c.name;
        EXPECT_EQ(page->refreshHeader()->state(), kit::RefreshState::Idle) << c.name;
        nav->popPage(false);
    }
}

TEST_F(NoticeEnds, PageModeOffersMoreByThePageCount)
{
    struct Case {
        const char *name;
        QJsonObject other;
        bool more;
    } const cases[] = {
        {"one page", QJsonObject{{"pageCount", 1}}, false},
        {"three pages", QJsonObject{{"pageCount", 3}}, true},
        {"no count", QJsonObject(), true},
    };
    for (const Case &c : cases) {
        // Ten rows in page mode offer more unless pageCount says there is a single page. For
        // example, pageCount 1 gives NoMoreData, pageCount 3 leaves more on offer, and a missing
        // count also leaves more on offer.
        answers << QJsonObject{{"data", noticeRows(0, 10)}, {"other", c.other}};
        auto page = openList();
        EXPECT_EQ(rows(page.get()), 10) << c.name;
        ASSERT_TRUE(page->refreshFooter()) << c.name;
        EXPECT_EQ(page->refreshFooter()->state() != kit::RefreshState::NoMoreData, c.more) << c.name;
        // Popping each list keeps the next case's page on top for openList.
        nav->popPage(false);
    }
}

TEST_F(NoticeEnds, TheTextPageScrollsALongNotice)
{
    auto notice = kit::make<ZQBidSystemInfoModel>();
    // The sentence is repeated 60 times, so the content is far taller than the window.
    notice->setDic(QVariantMap{{"sysId", "1"}, {"title", "系统维护公告"}, {"time", "2026-04-01 10:00:00"},
                               {"content", QStringLiteral("维护期间抢单服务暂停，请提前安排好服务。").repeated(60)},
                               {"sysType", "2"}, {"url", ""}});
    // An empty title and the literal "<null>" both fall back to the default page title.
    for (const char *title : {"", "<null>"}) {
        auto page = kit::make<ZQBidTextDetailViewController>(notice);
        page->setTextTitle(QString::fromLatin1(title));
        open(page);
        EXPECT_EQ(page->title(), "系统通知") << title;
        nav->popPage(false);
    }
    auto page = kit::make<ZQBidTextDetailViewController>(notice);
    page->setTextTitle(QStringLiteral("活动消息"));
    open(page);
    kit::test::drainEvents();
    EXPECT_EQ(page->title(), "活动消息");
    EXPECT_EQ(page->timeLabel()->text(), "2026-04-01 10:00:00");
    // The box holds the whole text, and the page scrolls to its end.
    EXPECT_GT(page->contentView()->height(), page->view()->height());
    // The scroll content reaches at least the bottom of the content box, and a positive maximum
    // offset shows the end can be scrolled to.
    EXPECT_GE(page->scrollView()->contentSize().height(), page->contentView()->y() + page->contentView()->height());
    EXPECT_GT(page->scrollView()->maximumContentOffset().y(), 0);
    // The screenshot is taken only when one is asked for, after the long page has laid out.
    kit::test::screenshotIfAsked(&window);
}
