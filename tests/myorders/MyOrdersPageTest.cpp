/*
 * Drives the my-orders page against the shared sandbox through the phone-sized window of PageTest.
 * open() pushes the page over a plain root page and waits for the waiting tab's first load. The
 * tests then tap or drag the three-tab menu and read back several things: which titles are
 * selected, where the horizontal scroll view rests, which tab page has appeared, which order-list
 * requests reached the server, and which "315" usage events were logged. Other tests open rows
 * into detail pages, show empty and failed tabs, reload on a notification, and lay out the message
 * bar.
 */
#include "myorders/MyOrdersFixture.h"

#include "detail/DetailRegistration.h"
#include "detail/pages/ZQBiddingOrderDetailViewController.h"

#include "myorders/pages/OrderTabPage.h"
#include "myorders/pages/ZQBiddingOrderCenterViewController.h"
#include "myorders/rows/ZQOrderModel.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/account/StandardErrorReaction.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"
#include "support/AnimationFactor.h"
#include "support/WindowInput.h"

using namespace orderstest;

namespace {

// Tests sign in, or make a merchant, before open(), because open() waits for the waiting tab to
// end its first load.
class MyOrdersPage : public SandboxOrdersTest {
protected:
    // The main page stands below; the my-orders page is pushed on it, as the main page does.
    void open()
    {
        // The plain root page plays the main page, so the empty tab's button has a page to go back
        // to.
        root = kit::make<DetailStandIn>(QVariantMap());
        show(root);
        // The page is made by class name through the registered factory; the cast gives null if
        // another type comes back, which the assertion stops at.
        page = std::dynamic_pointer_cast<ZQBiddingOrderCenterViewController>(
            PageFactory::create("ZQBiddingOrderCenterViewController"));
        ASSERT_TRUE(page);
        nav->pushPage(page, false);
        waitForRows(page->waitingViewController());
        look();
    }
    // Counts the models in the tab's table source, not the cells on screen.
    static int rows(OrderTabPage *tab) { return int(tab->tableViewSource()->modelArray().size()); }
    static void waitForRows(OrderTabPage *tab)
    {
        // First the refresh header, if the tab has one, must stop refreshing; then rows or the
        // empty indicator must show. A failed load shows neither, so failing tabs are waited on
        // with settle instead.
        kit::test::waitFor([tab] { return !tab->refreshHeader() || !tab->refreshHeader()->isRefreshing(); });
        kit::test::waitFor([tab] { return rows(tab) > 0 || !tab->emptyIndicatorView()->isHidden(); });
    }
    // Tags 1 to 3 are waiting, in service and finished, as the tests below pair them with the
    // three tab pages.
    kit::Button *menuButton(int tag) const { return page->menuView()->button(tag); }
    void tapMenu(int tag) { kit::test::tapCenter(menuButton(tag)); }
    // Which menu titles are white (selected).
    QList<int> selected() const
    {
        // An empty list is possible: mid-swipe no title is selected.
        QList<int> tags;
        for (int tag = 1; tag <= 3; ++tag)
            if (menuButton(tag)->isSelected()) tags << tag;
        return tags;
    }
    // A slow horizontal drag across the list shown, as a mouse would make it.
    void swipe(double dx, int steps = 6)
    {
        // Each of the six moves is dx/6, for example -43.75 for dx = -262.5. The moves are 0.1 s
        // apart, so the release carries no speed and the pages settle by position rather than by
        // flick.
        kit::test::Pointer finger(page->scrollView(), QPointF(60, 120));
        for (int i = 1; i <= steps; ++i) {
            time.advance(0.1); // slowly: no flick
            finger.moveBy(QPointF(dx / steps, 0));
            // With the default 6 steps, the hook runs after the third move, while the finger is
            // still down.
            if (i == steps / 2) midSwipe();
        }
        // The pause before release lets the speed fall to nothing; the second after it lets the
        // paging come to rest.
        time.advance(0.2);
        finger.release();
        time.advance(1);
    }
    std::function<void()> midSwipe = [] {};

    // Empties the event queue, keeping only the serviceState of "315" events. That is the tab
    // shown, "1" to "3".
    QStringList shownEvents()
    {
        QStringList out;
        for (const QVariantMap &e : takeEvents())
            if (e.value(ZQLogKey::co) == "315") out << e.value(ZQLogKey::serviceState).toString();
        return out;
    }

    std::shared_ptr<DetailStandIn> root;
    std::shared_ptr<ZQBiddingOrderCenterViewController> page;
};

// Only the waiting tab loads on open. A tap on tab 3 scrolls two widths, moves the mark and logs
// state "3". A tap on the tab already shown logs nothing. Coming back to a tab logs again but
// sends no request.
TEST_F(MyOrdersPage, TapsKeepMenuAndPagesInStepAndEachTabLoadsWhenFirstShown)
{
    signInDemo();
    open();
    EXPECT_EQ(page->title(), "我的抢单");
    EXPECT_EQ(selected(), QList<int>{1});
    EXPECT_EQ(orderListRequests(), QStringList{"/app/order/orderlist?orderState=1&pageNum=1"})
        << "only the waiting list";
    EXPECT_EQ(rows(page->waitingViewController()), 10);
    EXPECT_EQ(page->waitingViewController()->appearance(), kit::PageAppearance::Appeared);
    EXPECT_EQ(page->serviceViewController()->appearance(), kit::PageAppearance::Disappeared);
    // Drops what opening logged, so that later checks see only the taps.
    takeEvents();
    takeStatistics();

    tapMenu(3); // two pages on
    // The offset is (tag - 1) × width: for tab 3, twice the width.
    EXPECT_EQ(page->scrollView()->contentOffset().x(), 2 * page->scrollView()->width());
    EXPECT_EQ(selected(), QList<int>{3});
    EXPECT_EQ(page->menuView()->indicatorView()->geometry().center().x(), menuButton(3)->geometry().center().x());
    EXPECT_EQ(shownEvents(), QStringList{"3"});
    EXPECT_TRUE(takeStatistics().contains("ZQBidFinishedOLBtn"));
    EXPECT_EQ(page->finishViewController()->appearance(), kit::PageAppearance::Appeared);
    EXPECT_EQ(page->waitingViewController()->appearance(), kit::PageAppearance::Disappeared);
    waitForRows(page->finishViewController());
    EXPECT_EQ(orderListRequests().last(), "/app/order/orderlist?orderState=3&pageNum=1");

    tapMenu(3); // the tab shown: nothing
    EXPECT_TRUE(shownEvents().isEmpty());

    tapMenu(2);
    waitForRows(page->serviceViewController());
    tapMenu(1);
    tapMenu(2);
    // Every change of tab logs its state, including the returns to 1 and 2.
    EXPECT_EQ(shownEvents(), (QStringList{"2", "1", "2"}));
    EXPECT_EQ(selected(), QList<int>{2});
    EXPECT_EQ(orderListRequests(),
              (QStringList{"/app/order/orderlist?orderState=1&pageNum=1", "/app/order/orderlist?orderState=3&pageNum=1",
                           "/app/order/orderlist?orderState=2&pageNum=1"}))
        << "coming back to a tab loads nothing";
}

// Taps on the tabs a quarter second apart, each before the pages came to rest from the one
// before, all act: a tap back to the tab the pages are leaving brings it back.
TEST_F(MyOrdersPage, QuickTapsOnTheTabsAllAct)
{
    signInDemo();
    open();
    // Animations run at factor 1.0 within this scope, so each tap lands while the scroll from the
    // one before is still moving.
    kit::test::AnimationFactor animated(1.0);
    // Each sequence turns back at least once, for example 3, 1, 3 returns to 3 while the pages
    // head for 1.
    for (const QList<int> &taps : {QList<int>{2, 3, 1}, QList<int>{3, 1, 3}, QList<int>{2, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << taps.first() << taps.at(1) << taps.last());
        for (int tag : taps) {
            kit::test::windowClick(menuButton(tag));
            time.advance(0.25);
        }
        // Two seconds are enough for the last animation to end before the offset is read.
        time.advance(2);
        // For 2, 3, 1 the pages rest at offset 0 and only title 1 is selected.
        EXPECT_EQ(page->scrollView()->contentOffset().x(), (taps.last() - 1) * page->scrollView()->width());
        EXPECT_EQ(selected(), QList<int>{taps.last()});
    }
}

TEST_F(MyOrdersPage, SwipesMoveTheMarkAndSettleOnThePageReached)
{
    signInDemo();
    open();
    takeEvents();
    const double width = page->scrollView()->width();

    QList<int> whileSwiping;
    double markWhileSwiping = 0;
    // Layout is forced first, so that the mark's geometry reflects the scroll at mid-drag.
    midSwipe = [&] {
        whileSwiping = selected();
        kit::layoutIfNeeded(page->menuView());
        markWhileSwiping = page->menuView()->indicatorView()->geometry().center().x();
    };
    // A drag of 0.7 of a page to the left passes half a page, so the pages settle on tab 2 at
    // offset width.
    swipe(-width * 0.7);
    EXPECT_TRUE(whileSwiping.isEmpty()) << "no title is white between pages";
    // Mid-drag the mark sits between the centres of titles 1 and 2, following the offset.
    EXPECT_GT(markWhileSwiping, menuButton(1)->geometry().center().x());
    EXPECT_LT(markWhileSwiping, menuButton(2)->geometry().center().x());
    EXPECT_EQ(page->scrollView()->contentOffset().x(), width);
    EXPECT_EQ(selected(), QList<int>{2});
    EXPECT_EQ(shownEvents(), QStringList{"2"});
    EXPECT_EQ(page->serviceViewController()->appearance(), kit::PageAppearance::Appeared);

    // Let go short of half a page: back to the same tab, which is selected and logged again.
    swipe(width * 0.3);
    EXPECT_EQ(page->scrollView()->contentOffset().x(), width);
    EXPECT_EQ(selected(), QList<int>{2});
    EXPECT_EQ(shownEvents(), QStringList{"2"});
}

TEST_F(MyOrdersPage, ARowOpensItsOrderDetailAndOnlyTheTabShownHearsTheTrip)
{
    signInDemo();
    open();
    tapMenu(3);
    OrderTabPage *finished = page->finishViewController();
    waitForRows(finished);
    const auto source = finished->tableViewSource();
    // Looks for a finished row in state 32, so that the state sent to the detail can be told apart
    // from the row's own.
    int row = 0;
    for (; row < source->modelArray().size(); ++row)
        if (std::static_pointer_cast<ZQOrderModel>(source->modelArray()[row])->orderState() == 32) break;
    ASSERT_LT(row, source->modelArray().size());
    // The row is scrolled to the top without animation and laid out, so that cellForRow has a cell
    // to tap.
    finished->tableView()->scrollToRow({0, row}, kit::ScrollPosition::Top, false);
    kit::layoutIfNeeded(finished->tableView());
    // The request count from before the trip, for the check after the pop.
    const int requests = int(orderListRequests().size());

    kit::test::tapCenter(finished->tableView()->cellForRow({0, row}));
    ASSERT_EQ(details.size(), 1);
    // The type the detail factory received was 2.
    EXPECT_EQ(details[0].first, 2);
    EXPECT_EQ(details[0].second.value("orderId"),
              std::static_pointer_cast<ZQOrderModel>(source->modelArray()[row])->orderId());
    EXPECT_EQ(details[0].second.value("orderState"), QStringLiteral("3")) << "the tab's state, not the row's 32";
    // Root, my orders and the detail page.
    ASSERT_EQ(nav->pages().size(), 3);
    EXPECT_EQ(finished->appearance(), kit::PageAppearance::Disappeared);

    nav->popPage(false);
    EXPECT_EQ(finished->appearance(), kit::PageAppearance::Appeared);
    EXPECT_EQ(page->waitingViewController()->appearance(), kit::PageAppearance::Disappeared);
    EXPECT_EQ(orderListRequests().size(), requests) << "tabs load only on their first appearance";
}

TEST_F(MyOrdersPage, ARowOpensTheRealOrderDetailOfItsOrder)
{
    registerDetail(); // over the recording factory: the detail pages the program opens
    signInDemo();
    open();
    OrderTabPage *waiting = page->waitingViewController();
    const QString orderId = std::static_pointer_cast<ZQOrderModel>(waiting->tableViewSource()->modelArray()[0])->orderId();
    // Clears the log, so that only the detail page's requests are counted.
    sandbox().clearRequests();

    kit::test::tapCenter(waiting->tableView()->cellForRow({0, 0}));
    ASSERT_EQ(nav->pages().size(), 3);
    auto *detail = qobject_cast<ZQBiddingOrderDetailViewController *>(nav->topPage());
    ASSERT_TRUE(detail) << nav->topPage()->metaObject()->className();
    EXPECT_EQ(detail->orderId(), orderId);
    // Models in the detail's table mean its call was answered.
    ASSERT_TRUE(kit::test::waitFor([&] { return detail->tableViewSource() && !detail->tableViewSource()->modelArray().isEmpty(); }));
    QStringList asked;
    // Collects the orderId of each order-detail call; exactly one is expected, for the row tapped.
    for (const QJsonValue &r : sandbox().requests())
        if (r.toObject().value("path").toString() == QLatin1String("/app/order/orderdetail"))
            asked << r.toObject().value("query").toObject().value("orderId").toString();
    EXPECT_EQ(asked, QStringList{orderId});
}

TEST_F(MyOrdersPage, AnEmptyTabOffersTheWayBackToTheGrabbableOrders)
{
    // Two waiting orders and none in service, so the in-service tab is empty.
    merchantWithOrders({1, 1});
    open();
    tapMenu(2);
    OrderTabPage *serving = page->serviceViewController();
    waitForRows(serving);
    auto *empty = qobject_cast<ZQEmptyActionIndicatorView *>(serving->emptyIndicatorView());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->label()->text(), "您还没有服务中的订单呢!\n赶快去看看可抢订单吧!");
    EXPECT_EQ(empty->button()->currentTitle(), "查看可抢订单");
    EXPECT_FALSE(empty->upIconView()->image().isNull());
    // No footer, since there are no rows to load more of.
    EXPECT_FALSE(serving->refreshFooter()) << "nothing more to load";

    kit::test::tapCenter(empty->button());
    // The button leaves my orders; the root page is on top again.
    EXPECT_EQ(nav->topPage(), root.get());
}

// A tab whose call failed says so, never "您还没有…的订单呢!": after "稍后再说" on the update
// notice (every call then fails with 2002 and no alert says it again) and after a server error.
TEST_F(MyOrdersPage, ATabWhoseCallFailedShowsTheFailureNotTheEmptyView)
{
    // One waiting and one in-service order, so the retry at the end finds one row in service.
    merchantWithOrders({1, 2});
    StandardErrorReaction::setUpdateAlertShown(true); // "稍后再说" was chosen earlier in this run
    // A shared_ptr holding null with a deleter acts as a scope guard: the flag is reset even if an
    // assertion returns early.
    const std::shared_ptr<void> putBack(nullptr, [](void *) { StandardErrorReaction::setUpdateAlertShown(false); });
    // As the texts below expect, the version fault answers the waiting tab's list call and the 500
    // answers the in-service tab's.
    ASSERT_GT(sandbox().injectFault("version", "9", "/app/order/orderlist", 1), 0);
    ASSERT_GT(sandbox().injectFault("http", "500", "/app/order/orderlist", 1), 0);
    // Waits for loading to end rather than for rows, because a failed tab shows neither rows nor
    // the empty indicator.
    const auto settle = [](OrderTabPage *tab) {
        EXPECT_TRUE(kit::test::waitFor([tab] { return !tab->tableViewSource()->isLoading(); }));
        kit::test::drainEvents();
    };
    open();
    const struct {
        int menu;
        QString text;
    } tabs[] = {{1, "app不是最新版本"}, {2, "服务器内部错误"}};
    for (const auto &t : tabs) {
        // The waiting tab loaded on open; only the in-service tab needs a tap.
        if (t.menu != 1) tapMenu(t.menu);
        OrderTabPage *tab = t.menu == 1 ? page->waitingViewController() : page->serviceViewController();
        settle(tab);
        EXPECT_EQ(rows(tab), 0) << t.menu;
        EXPECT_TRUE(tab->emptyIndicatorView()->isHidden()) << t.menu;
        EXPECT_FALSE(tab->emtpyErrorRefreshView()->isHidden()) << t.menu;
        EXPECT_EQ(tab->emtpyErrorRefreshView()->label()->text(), t.text);
        EXPECT_FALSE(tab->refreshHeader()->isRefreshing());
    }
    // Neither failure raised a dialog.
    EXPECT_TRUE(dialogs->shown.isEmpty());

    // The next pull brings the orders and takes the failure away.
    OrderTabPage *serving = page->serviceViewController();
    // With the faults used up, the reload gets the one in-service order.
    serving->refreshWithoutDrag();
    settle(serving);
    EXPECT_EQ(rows(serving), 1);
    EXPECT_TRUE(serving->emtpyErrorRefreshView()->isHidden());
}

TEST_F(MyOrdersPage, AReturnReloadsTheWaitingTabEvenUnderTheDetail)
{
    signInDemo();
    open();
    tapMenu(2);
    waitForRows(page->serviceViewController());
    // Opens an in-service row, so that a detail page covers my orders.
    kit::test::tapCenter(page->serviceViewController()->tableView()->cellForRow({0, 0}));
    ASSERT_EQ(nav->pages().size(), 3);
    sandbox().clearRequests();

    // Posting this notification is expected to reload page 1 of the waiting tab, although that tab
    // is covered.
    kit::NotificationCenter::defaultCenter().post(QStringLiteral("cancelOrderStatusChanged"));
    // Waits for the first list request, then drains, so that any further request would also be
    // counted.
    kit::test::waitFor([&] { return !orderListRequests().isEmpty(); });
    kit::test::drainEvents();
    EXPECT_EQ(orderListRequests(), QStringList{"/app/order/orderlist?orderState=1&pageNum=1"});
}

TEST_F(MyOrdersPage, ABannerSlidesInBetweenTheMenuAndTheLists)
{
    signInDemo();
    open();
    kit::layoutIfNeeded(page->view());
    const double listsTop = page->scrollView()->geometry().top();
    // Without a banner, the lists start right below the menu.
    EXPECT_EQ(listsTop, ZQBidOrderMenuView::kHeight);

    post(QStringLiteral("MessageBarShow"), banner(103, QStringLiteral("系统通知")));
    ASSERT_TRUE(page->messageBar());
    kit::layoutIfNeeded(page->view());
    // The bar takes 45 points under the menu and pushes the lists down by as much.
    EXPECT_EQ(page->scrollView()->geometry().top(), listsTop + 45);
    EXPECT_EQ(page->messageBar()->geometry().top(), ZQBidOrderMenuView::kHeight);
    EXPECT_TRUE(page->waitingViewController()->messageBar() == nullptr) << "the tabs show none";

    post(QStringLiteral("MessageBarHide"), banner(103, QStringLiteral("系统通知")));
    kit::layoutIfNeeded(page->view());
    EXPECT_EQ(page->scrollView()->geometry().top(), listsTop);
    // On hide the bar slides above the top (its bottom at or above 0) and the lists return.
    EXPECT_LE(page->messageBar()->geometry().bottom(), 0);
}

} // namespace
