/*
 * Tests the two local message lists: kind 101 in ZQBiddingDetainViewController and kind 102 in
 * ZQBiddingCountDownViewController, as the banner cases at the end pair them. Each test stores
 * messages with store(kind, map), opens a list by class name, then checks the rows, the clear
 * button, the empty indicator, the kind's unread counter and the notifications a NotificationLog
 * caught. Taps go through didSelectRow or a link cell's button, and the orders they open are read
 * back from shell->details. Clearing runs through cleanData and the fixture's dialog recorder,
 * whose tap index picks the button.
 */
#include "messages/MessagesFixture.h"

#include "messages/local/LocalMessageTableViewSource.h"
#include "messages/local/ZQBiddingCountDownViewController.h"
#include "messages/local/ZQBiddingDetainViewController.h"
#include "messages/local/ZQMessagePlainCell.h"
#include "messages/local/ZQMessageSkipDetailCell.h"

#include "ui/empty/ZQEmptyIndicatorView.h"

#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"
#include "support/Screenshots.h"

using namespace messagestest;

namespace {

// Builds a stored grab result with a fixed time; `success` decides the row shape: in the tests
// below 1 makes a link row, 0 a plain row, and 2 or 5 no row at all.
QVariantMap grabResult(int success, const QString &orderId, const QString &text)
{
    return {{"time", "2020-01-01 10:00"}, {"message", text}, {"success", success}, {"orderId", orderId}};
}

class LocalLists : public MessagesTest {
protected:
    // Opens the list page named `name` through the fixture's openByName, typed as the list
    // controller both lists are opened as.
    std::shared_ptr<LocalMessageListViewController> openList(const char *name)
    {
        return openByName<LocalMessageListViewController>(QLatin1String(name));
    }
    // The clear button is the navigation item's right item, so its presence alone tells whether
    // clearing is offered.
    static bool hasCleanButton(LocalMessageListViewController *page) { return page->navigationItem()->rightItem() != nullptr; }
    static bool emptyShown(LocalMessageListViewController *page)
    {
        // The indicator is searched among all descendants of the page's view; one that exists but
        // is hidden counts as not shown.
        auto *empty = page->view()->findChild<ZQEmptyIndicatorView *>();
        return empty && empty->isVisible();
    }
    // Maps each cell, in row order, to "link" for a skip-detail cell and "plain" for any other, so
    // row shapes are checked without their texts.
    QStringList rowKinds(LocalMessageListViewController *page)
    {
        QStringList out;
        for (ZQBaseCell *cell : cells(page->tableView()))
            out << (qobject_cast<ZQMessageSkipDetailCell *>(cell) ? "link" : "plain");
        return out;
    }
};

} // namespace

TEST_F(LocalLists, OpenedEmptyShowsNoMessagesWithoutClearButtonOrCountNotification)
{
    // Each pass opens one list with a fresh log and pops it without animation, so the next list
    // opens on the same stack.
    for (const char *name : {"ZQBiddingDetainViewController", "ZQBiddingCountDownViewController"}) {
        NotificationLog log;
        auto page = openList(name);
        ASSERT_TRUE(page) << name;
        EXPECT_FALSE(hasCleanButton(page.get())) << name;
        EXPECT_TRUE(emptyShown(page.get())) << name;
        EXPECT_TRUE(log.names.isEmpty()) << name;
        nav->popPage(false);
    }
}

TEST_F(LocalLists, GrabResultsMakeLinkPlainOrNoRowsAndOpeningMarksThemRead)
{
    // Stored in order O-1 to O-4; shown newest first they are O-4 (link), O-3 (plain), O-2 (no
    // row), O-1 (link), which gives the three rows below.
    for (const auto &m : {grabResult(1, "O-1", "a"), grabResult(2, "O-2", "b"), grabResult(0, "O-3", "c"), grabResult(1, "O-4", "d")})
        store(101, m);
    ASSERT_EQ(manager->userSetting()->userNewMessageDetainCount(), 4);
    NotificationLog log;
    auto page = openList("ZQBiddingDetainViewController");
    EXPECT_EQ(page->title(), "抢单结果提醒");
    EXPECT_EQ(rowKinds(page.get()), (QStringList{"link", "plain", "link"})); // newest first; "success" 2 makes no row
    EXPECT_EQ(page->tableView()->numberOfRows(0), 3);
    EXPECT_TRUE(hasCleanButton(page.get()));
    EXPECT_FALSE(emptyShown(page.get()));
    // Opening marks the kind read: the counter goes from 4 to 0 with exactly one notification.
    EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 0);
    EXPECT_EQ(log.names, QStringList{"userNewDetainMessageCountChanged"});
    // A row opens the order of its own message, also below a message that made no row.
    page->didSelectRow(page->tableView(), {0, 2});
    ASSERT_EQ(shell->details.size(), 1);
    // Each entry of shell->details is a page the app opened; the cast reads the context it was
    // opened with.
    EXPECT_EQ(dynamic_cast<OpenedPage *>(shell->details[0].get())->context.value("orderId").toString(), "O-1");
    kit::test::screenshotIfAsked(&window);
}

// Whether a list holds messages is decided by the stored messages of its kind, not by its rows:
// grab results that all make no row are still marked read and can be cleared, so the kind's
// badge does not stay for good.
TEST_F(LocalLists, StoredMessagesThatMakeNoRowAreMarkedReadAndCanBeCleared)
{
    // Both success values make no row, so the kind holds two messages yet the table is empty.
    store(101, grabResult(2, "O-1", "a"));
    store(101, grabResult(5, "O-2", "b"));
    ASSERT_EQ(manager->userSetting()->userNewMessageDetainCount(), 2);
    NotificationLog log;
    auto page = openList("ZQBiddingDetainViewController");
    EXPECT_EQ(page->tableView()->numberOfRows(0), 0);
    EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 0);
    EXPECT_EQ(log.names, QStringList{"userNewDetainMessageCountChanged"});
    EXPECT_FALSE(emptyShown(page.get())) << "the kind holds messages";
    ASSERT_TRUE(hasCleanButton(page.get()));

    // Clearing only opens a dialog; tap(0) confirms, after which the stored history of kind 101 is
    // empty (a missing history counts as empty through value_or).
    page->cleanData();
    ASSERT_TRUE(dialogs->tap(0)); // 确定
    EXPECT_TRUE(manager->messageHistory()->getMessageHistory(101).value_or(QVariantList()).isEmpty());
    EXPECT_TRUE(emptyShown(page.get()));
    EXPECT_FALSE(hasCleanButton(page.get()));
}

TEST_F(LocalLists, RowsAndLinksOpenTheirOrderThroughTheRoot)
{
    // Newest first, row 0 is the failed O-9 (plain) and row 1 the O-1 link; kind 102 gets a
    // reminder with an empty orderId for the second half.
    store(101, grabResult(1, "O-1", "成功"));
    store(101, grabResult(0, "O-9", "失败"));
    store(102, {{"time", "2020-01-01 10:00"}, {"message", "请联系客户"}, {"orderId", ""}});
    auto page = openList("ZQBiddingDetainViewController");
    look();
    // A tap on the plain row of a failed grab opens its order too, as does the link.
    page->didSelectRow(page->tableView(), {0, 0});
    click(qobject_cast<ZQMessageSkipDetailCell *>(cells(page->tableView()).value(1))->skipDetailButton());
    ASSERT_EQ(shell->details.size(), 2);
    QStringList opened;
    for (const auto &d : shell->details) {
        auto *o = dynamic_cast<OpenedPage *>(d.get());
        ASSERT_TRUE(o);
        // Every opened order carries detailType 2, whether opened by a row tap or by the link.
        EXPECT_EQ(o->context.value("detailType").toLongLong(), 2);
        opened << o->context.value("orderId").toString();
    }
    // Order of opening: the row tap first (O-9), then the link (O-1).
    EXPECT_EQ(opened, (QStringList{"O-9", "O-1"}));
    nav->popPage(false);

    // A link without an order opens nothing.
    auto reminders = openList("ZQBiddingCountDownViewController");
    look();
    // A reminder with an empty orderId still shows as a link cell with the order button.
    auto *link = qobject_cast<ZQMessageSkipDetailCell *>(cells(reminders->tableView()).value(0));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->skipDetailButton()->title(), "查看订单");
    click(link->skipDetailButton());
    // Still two: the link with an empty order opened no page.
    EXPECT_EQ(shell->details.size(), 2);
}

TEST_F(LocalLists, ClearingAsksFirstThenEmptiesTheListAndTheStoredKind)
{
    store(102, {{"time", "2020-01-01 10:00"}, {"message", "请联系客户"}, {"orderId", "O-1"}});
    store(102, {{"time", "2020-01-01 11:00"}, {"message", "再次提醒"}, {"orderId", "O-1"}});
    manager->userSetting()->setUserNewMessageCountDownCount(0);
    auto page = openList("ZQBiddingCountDownViewController");
    // The log starts after opening, so it catches only what clearing posts.
    NotificationLog log;
    page->cleanData();
    ASSERT_EQ(dialogs->open().size(), 1);
    EXPECT_EQ(dialogs->open()[0]->message, "确定要清空全部消息吗？");
    EXPECT_EQ(dialogs->open()[0]->buttons, (QStringList{"确定", "取消"}));
    // Cancelling keeps both rows and both stored messages.
    ASSERT_TRUE(dialogs->tap(1)); // 取消
    EXPECT_EQ(page->tableView()->numberOfRows(0), 2);
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(102)->size(), 2);

    page->cleanData();
    ASSERT_TRUE(dialogs->tap(0)); // 确定
    EXPECT_EQ(page->tableView()->numberOfRows(0), 0);
    EXPECT_TRUE(manager->messageHistory()->getMessageHistory(102).value_or(QVariantList()).isEmpty());
    EXPECT_FALSE(hasCleanButton(page.get()));
    EXPECT_TRUE(emptyShown(page.get()));
    // Clearing posts only the clear notification, no counter change.
    EXPECT_EQ(log.names, QStringList{"userMessageClearNotification"});
    kit::test::screenshotIfAsked(&window);
}

TEST_F(LocalLists, AMessageArrivingWhileOpenShowsAtOnceAndKeepsTheKindRead)
{
    auto page = openList("ZQBiddingDetainViewController");
    ASSERT_TRUE(emptyShown(page.get()));
    // Stored while the list is open: after the events drain the row shows, and the counter stays 0
    // because the open list marks it read.
    store(101, grabResult(1, "O-1", "第一条"));
    kit::test::drainEvents();
    EXPECT_EQ(page->tableView()->numberOfRows(0), 1);
    EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 0);
    // The list opened empty now offers the clear button and hides "暂无消息".
    EXPECT_TRUE(hasCleanButton(page.get()));
    EXPECT_FALSE(emptyShown(page.get()));
    store(101, grabResult(0, "O-2", "第二条"));
    kit::test::drainEvents();
    // The failed grab (success 0) makes a plain cell and, being newest, sits at index 0.
    auto *top = qobject_cast<ZQMessagePlainCell *>(cells(page->tableView()).value(0));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->messageLabel()->text(), "第二条");
}

TEST_F(LocalLists, BannersOfOtherKindsReturnToThePreviousPage)
{
    struct Case {
        const char *page;
        qint64 serviceMask, restMask;
        // `pops` are banner kinds handled by leaving the page; `stays` is the page's own kind,
        // handled in place; the masks are the page's supported banner types per service type.
        QList<qint64> pops; // push types
        qint64 stays;
    } const cases[] = {
        {"ZQBiddingDetainViewController", 25, 27, {103, 102}, 101},
        {"ZQBiddingCountDownViewController", 28, 30, {103, 101}, 102},
    };
    for (const Case &c : cases) {
        auto page = openList(c.page);
        setServiceType(ZQUserServiceTypeService);
        EXPECT_EQ(page->supportMessageBarType(), c.serviceMask) << c.page;
        setServiceType(ZQUserServiceTypeRelax);
        EXPECT_EQ(page->supportMessageBarType(), c.restMask) << c.page;
        // A banner of the page's own kind is handled and keeps the page on top.
        EXPECT_TRUE(page->handlePushMessageModel(banner(c.stays, "x"))) << c.page;
        EXPECT_EQ(top(), page.get()) << c.page;
        // Push type 100 is handled by neither list.
        EXPECT_FALSE(page->handlePushMessageModel(banner(100, "x"))) << c.page;
        for (qint64 type : c.pops) {
            // A previous pass left the page, so it is pushed back and each type starts with the
            // list on top.
            if (top() != page.get()) nav->pushPage(page, false);
            EXPECT_TRUE(page->handlePushMessageModel(banner(type, "x"))) << c.page << type;
            kit::test::drainEvents();
            EXPECT_NE(top(), page.get()) << c.page << type;
        }
    }
}
