#include "myorders/MyOrdersFixture.h"

#include "myorders/pages/OrderTabPage.h"
#include "myorders/pages/ZQBiddingOrderCenterViewController.h"
#include "myorders/rows/ZQOrderModel.h"

#include "ui/empty/ZQEmptyIndicatorView.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "kit/core/Values.h"
#include "support/Screenshots.h"

#include <QSet>

// Each tab of the demo merchant with its first page (rows of all seven kinds), and an empty tab,
// written as PNGs when BELVIX_SCREENSHOT_DIR is set. The window is as tall as a page of rows.
using namespace orderstest;

namespace {

class MyOrdersScreenshots : public SandboxOrdersTest {
protected:
    void open(int tallWindow)
    {
        auto root = kit::make<DetailStandIn>(QVariantMap());
        show(root);
        window.resize(375, tallWindow);
        page = std::dynamic_pointer_cast<ZQBiddingOrderCenterViewController>(
            PageFactory::create("ZQBiddingOrderCenterViewController"));
        nav->pushPage(page, false);
        kit::test::drainEvents(); // on screen before the merchant looks at it
        look();
    }
    void showTab(int index, OrderTabPage *tab)
    {
        kit::test::tapCenter(page->menuView()->button(index + 1));
        kit::test::waitFor([tab] {
            return !tab->tableViewSource()->modelArray().isEmpty() || !tab->emptyIndicatorView()->isHidden();
        });
        kit::test::drainEvents();
        kit::layoutIfNeeded(&window);
    }
    static QSet<qint64> kindsOf(OrderTabPage *tab)
    {
        QSet<qint64> kinds;
        for (const auto &m : tab->tableViewSource()->modelArray())
            kinds << kit::integerValue(m->dic().value("displayType"));
        return kinds;
    }

    std::shared_ptr<ZQBiddingOrderCenterViewController> page;
};

TEST_F(MyOrdersScreenshots, EachTabWithRowsOfEveryKind)
{
    signInDemo();
    open(2400);
    const char *const names[] = {"waiting", "inService", "finished"};
    OrderTabPage *tabs[] = {page->waitingViewController(), page->serviceViewController(), page->finishViewController()};
    for (int i : {2, 1, 0}) {
        showTab(i, tabs[i]);
        EXPECT_EQ(kindsOf(tabs[i]), (QSet<qint64>{1, 2, 3, 4, 5, 6, 7})) << names[i];
        kit::test::screenshotIfAsked(&window, QString::fromLatin1(names[i]));
    }
}

TEST_F(MyOrdersScreenshots, AnEmptyTab)
{
    merchantWithOrders({1});
    open(667);
    showTab(1, page->serviceViewController());
    EXPECT_FALSE(page->serviceViewController()->emptyIndicatorView()->isHidden());
    kit::test::screenshotIfAsked(&window);
}

} // namespace
