/*
 * Runs the notice list against the list sandbox in page mode and incremental mode. The tests check
 * row counts after each load, the list queries the sandbox received, and the stored fresh
 * timestamp, called the mark. NoticeSandbox registers the message pages plus an OpenedPage
 * recorder for the web page, opens the list over a plain root page and expects settle to succeed.
 * titles reads each row's model from the table source. Tests switch modes with setIncremental,
 * move the sandbox clock, inject faults and lock or replace the database to exercise failed syncs,
 * then inspect the pages that selecting a row pushes.
 */
#include "messages/MessagesFixture.h"
#include "ui/ListSandbox.h"

#include "messages/notices/ZQBidSystemInfoCell.h"
#include "messages/notices/ZQBidSystemInfoViewController.h"
#include "messages/notices/ZQBidTextDetailViewController.h"

#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/empty/ZQEmptyIndicatorView.h"

#include "foundation/account/ZQBiddingUser.h"
#include "foundation/network/OVBaseRequest.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/ScrollView.h"
#include "support/ScopedService.h"
#include "support/Screenshots.h"
#include "support/StoreWriteLock.h"

// The notice list against the sandbox (23 notices, newest first; every fifth a web notice) in
// both modes, and the notice pages it opens.
using namespace messagestest;

namespace {

class NoticeSandbox : public listsandbox::ListSandboxTest {
protected:
    NoticeSandbox()
    {
        registerMessages();
        PageFactory::add(QStringLiteral("ZQBidH5ViewController"), [](const std::shared_ptr<ZQContext> &context) {
            return kit::make<OpenedPage>(QStringLiteral("ZQBidH5ViewController"), context ? context->contextDic() : QVariantMap());
        });
    }
    // Clearing the factory keeps these registrations from reaching the next test.
    ~NoticeSandbox() override { PageFactory::clear(); }

    std::shared_ptr<ZQBidSystemInfoViewController> openList()
    {
        auto page = kit::make<ZQBidSystemInfoViewController>();
        if (!nav) show(kit::make<ZQBaseViewController>());
        nav->pushPage(page, false);
        // settle reports whether the list settled. A failure is recorded, but the page is still
        // returned so the test can go on to inspect it.
        EXPECT_TRUE(settle(page.get()));
        return page;
    }
    static QStringList titles(ZQBidSystemInfoViewController *page)
    {
        QStringList out;
        for (int row = 0; row < rows(page); ++row) {
            // A row whose model is not a ZQBidSystemInfoModel yields an empty title, so indices in
            // the result still match row indices.
            const auto model = std::dynamic_pointer_cast<ZQBidSystemInfoModel>(page->tableViewSource()->modelAt({0, row}));
            out << (model ? model->title() : QString());
        }
        return out;
    }
};

} // namespace

TEST_F(NoticeSandbox, PageModeLoadsPagesUntilThePageCount)
{
    setIncremental(false);
    // Opening the list must clear this unread count of 4 back to 0.
    manager->userSetting()->setUserNewMessageSystemCount(4);
    auto page = openList();
    EXPECT_EQ(page->title(), "通知资讯");
    EXPECT_EQ(manager->userSetting()->userNewMessageSystemCount(), 0);
    // Each step gives the rows after that load and whether the footer still offers more. 23
    // notices paged by ten give 10, 20, then 23 with nothing more.
    const struct {
        int rows;
        bool more;
    } steps[] = {{10, true}, {20, true}, {23, false}};
    for (const auto &s : steps) {
        // The first step is the initial load. Every later step loads more before checking.
        if (&s != &steps[0]) loadMore(page.get());
        EXPECT_EQ(rows(page.get()), s.rows);
        EXPECT_EQ(footerOffered(page.get()), s.more) << s.rows;
    }
    EXPECT_EQ(titles(page.get()).first(), "系统维护公告第23号");
    QStringList pages;
    // Page mode sends one request per page, with pageNum 1, 2 and 3.
    for (const QJsonObject &q : queriesTo("/app/sysNotice/list")) pages << q.value("pageNum").toString();
    EXPECT_EQ(pages, (QStringList{"1", "2", "3"}));
    kit::test::screenshotIfAsked(&window);
}

TEST_F(NoticeSandbox, IncrementalModeStoresTheDeltaAndPagesTheStoredNotices)
{
    setIncremental(true);
    // before and after bracket the open, so the mark can be checked against the real clock.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    auto page = openList();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    const QList<QJsonObject> first = queriesTo("/app/sysNotice/list");
    ASSERT_EQ(first.size(), 1);
    // The first incremental sync asks from the minimum timestamp and sends no pageNum.
    EXPECT_EQ(first[0].value("timestamp").toString(), "0001-01-01 00:00:00 +0000");
    EXPECT_FALSE(first[0].contains("pageNum"));
    // The mark is when the sandbox read the call, by its clock (the real one, whole seconds, less
    // the margin for a server whose clock runs ahead of the one that stamps rows), once the
    // notices are stored.
    const qint64 margin = OVBaseRequest::kServerClocksMargin;
    const QDateTime mark = manager->userHistory()->currentUser()->userSysInfoListFreshTimestamp();
    // The bounds are the bracketing times shifted back by the margin. The lower one allows two
    // more seconds for the whole-second mark.
    EXPECT_GE(mark, before.addSecs(-margin - 2));
    EXPECT_LE(mark, after.addSecs(-margin));
    const struct {
        int rows;
        bool more;
    } steps[] = {{10, true}, {20, true}, {23, false}};
    for (const auto &s : steps) {
        if (&s != &steps[0]) loadMore(page.get());
        EXPECT_EQ(rows(page.get()), s.rows);
        EXPECT_EQ(footerOffered(page.get()), s.more) << s.rows;
    }
    EXPECT_EQ(queriesTo("/app/sysNotice/list").size(), 1) << "load more reads the database";

    // The next refresh asks from the mark; from an earlier one, the notices sent again replace
    // the stored ones.
    time.advance(3600);
    page->dragToRefresh();
    settle(page.get());
    const QList<QJsonObject> all = queriesTo("/app/sysNotice/list");
    ASSERT_EQ(all.size(), 2);
    // The second query asks from the stored mark, written in the proxy's timestamp text form.
    EXPECT_EQ(all[1].value("timestamp").toString(), ZQBiddingURLProxy::timestampText(mark));
    // Rewinding the mark to an earlier time makes the sandbox send the already stored notices
    // again.
    manager->userHistory()->updateUserInfo(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
                                           QStringLiteral("userSysInfoListFreshTimestamp"));
    page->dragToRefresh();
    settle(page.get());
    ASSERT_EQ(queriesTo("/app/sysNotice/list").last().value("timestamp").toString(), "2026-01-01 00:00:00 +0000");
    EXPECT_EQ(rows(page.get()), 10);
    // The stored query still returns 3 objects, so the resent notices replaced the stored ones
    // instead of being added beside them.
    EXPECT_EQ(ZQBidDBManager::shareDBManager()->objectsForModel(ZQBidDBModelSysInfo, 3, 10)->size(), 3) << "not doubled";
}

TEST_F(NoticeSandbox, AFailedRefreshKeepsRowsStoredNoticesAndTheMark)
{
    for (const bool incremental : {false, true}) {
        setIncremental(incremental);
        auto page = openList();
        ASSERT_EQ(rows(page.get()), 10);
        const QDateTime mark = manager->userHistory()->currentUser()->userSysInfoListFreshTimestamp();
        // The fault answers the list path with status 7. A nonzero return means it was installed.
        ASSERT_NE(sandbox->injectFault("status", "7", "/app/sysNotice/list", 1, "服务繁忙"), 0);
        // The clock moves on, so a sync that succeeded would move the mark. The check below shows
        // the failed one left it.
        time.advance(60);
        page->dragToRefresh();
        settle(page.get());
        EXPECT_EQ(rows(page.get()), 10) << incremental;
        EXPECT_EQ(page->refreshHeader()->state(), kit::RefreshState::Idle) << incremental;
        EXPECT_EQ(manager->userHistory()->currentUser()->userSysInfoListFreshTimestamp(), mark) << incremental;
        // Clearing the faults and popping the page lets the next mode start from a new list.
        sandbox->clearFaults();
        nav->popPage(false);
    }
}

// Notices that cannot be stored (another process holds the database's write lock) fail the sync
// and show why, not "还没有通知哦~"; the mark stays, so the next sync asks for them again.
TEST_F(NoticeSandbox, ASyncWhoseNoticesCannotBeStoredFailsAndIsAskedForAgain)
{
    setIncremental(true);
    const QDateTime before = manager->userHistory()->currentUser()->userSysInfoListFreshTimestamp();
    std::shared_ptr<ZQBidSystemInfoViewController> page;
    {
        // The lock is held only inside this block. While it is held, the incremental sync cannot
        // store what it receives.
        kit::test::StoreWriteLock lock(ZQBidDBManager::shareDBManager()->databasePath());
        ASSERT_TRUE(lock.held()) << qPrintable(lock.why());
        page = openList();
        EXPECT_EQ(rows(page.get()), 0);
        // The error view is shown instead of the empty indicator.
        EXPECT_TRUE(page->emptyIndicatorView()->isHidden());
        EXPECT_FALSE(page->emtpyErrorRefreshView()->isHidden());
        EXPECT_EQ(page->emtpyErrorRefreshView()->label()->text(), "数据保存失败，请稍后重试");
        EXPECT_EQ(manager->userHistory()->currentUser()->userSysInfoListFreshTimestamp(), before);
    }
    {
        // For this block the service is a newly constructed manager, never configured for a user.
        // The refresh therefore fails to open local data.
        kit::test::ScopedService<ZQBidDBManager> noDatabase(std::make_shared<ZQBidDBManager>());
        page->refreshWithoutDrag();
        settle(page.get());
        EXPECT_EQ(page->emtpyErrorRefreshView()->label()->text(), "本地数据无法打开，请重新登录");
        EXPECT_TRUE(page->emptyIndicatorView()->isHidden());
    }
    // With the lock released and the configured manager back, this sync succeeds and fills the
    // first ten rows.
    page->refreshWithoutDrag();
    settle(page.get());
    EXPECT_EQ(rows(page.get()), 10);
    EXPECT_TRUE(page->emtpyErrorRefreshView()->isHidden());
    const QList<QJsonObject> asked = queriesTo("/app/sysNotice/list");
    ASSERT_EQ(asked.size(), 3);
    // The third query repeats the first one's timestamp, because neither failure moved the mark.
    EXPECT_EQ(asked[2].value("timestamp"), asked[0].value("timestamp")) << "asked again from the old mark";
}

TEST_F(NoticeSandbox, ANoticeOpensTheTextOrTheWebPage)
{
    setIncremental(false);
    auto page = openList();
    // Rows (newest first): notice 23 (index 0) a text activity notice, notice 20 (index 3) a web one.
    page->didSelectRow(page->tableView(), {0, 0});
    kit::test::drainEvents();
    auto *text = dynamic_cast<ZQBidTextDetailViewController *>(top());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->title(), "系统通知");
    EXPECT_EQ(text->titleLabel()->text(), titles(page.get())[0]);
    EXPECT_FALSE(text->textLabel()->text().isEmpty());
    kit::test::screenshotIfAsked(&window, "text");
    nav->popPage(false);

    page->didSelectRow(page->tableView(), {0, 3});
    kit::test::drainEvents();
    auto *web = dynamic_cast<OpenedPage *>(top());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->name, "ZQBidH5ViewController");
    // The web page is opened by class name, with the activity title and a link under the sandbox's
    // static pages.
    EXPECT_EQ(web->context.value("h5title").toString(), "活动消息");
    EXPECT_TRUE(web->context.value("requestUrl").toString().startsWith(sandbox->staticPages().toString()));
    EXPECT_TRUE(web->context.value("requestUrl").toString().endsWith("introduction.html"));
}
