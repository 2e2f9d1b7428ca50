#include "BidListPageFixture.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/empty/ZQEmptyIndicatorView.h"
#include "kit/ui/views/Label.h"

#include "kit/ui/Screenshot.h"
#include "support/Screenshots.h"

// The grabbable-bid pages as a merchant sees them at 375 × 667, written as PNGs when
// BELVIX_SCREENSHOT_DIR is set.
using namespace bidlisttest;

namespace {

class BidListScreenshots : public BidListPageTest {
protected:
    void expectPhoneSized() { EXPECT_EQ(kit::ui::screenshot(&window).size(), QSize(375, 667)); }
};

TEST_F(BidListScreenshots, ServicePageWithEveryKind)
{
    // One row of each kind, the third and sixth taken; the decoration's fee without discount.
    for (int kind = 1; kind <= 7; ++kind) {
        QVariantMap row = fullRow(kind, QString::number(880000 + kind), kind % 3 == 0 ? 1 : 0);
        if (kind == 1) row.insert("originFee", "29.0");
        rows << row;
    }
    auto page = open<ZQBiddingServiceStateViewController>();
    waitForList(page.get());
    EXPECT_EQ(page->tableView()->numberOfRows(0), 7);
    expectPhoneSized();
    kit::test::screenshotIfAsked(&window, "top");
    // The lower rows in turn: the third, the fifth and the last at the top.
    for (int row : {2, 4, 6}) {
        page->tableView()->scrollToRow({0, row}, kit::ScrollPosition::Top, false);
        kit::test::drainEvents();
        kit::test::screenshotIfAsked(&window, QString("row%1").arg(row + 1));
    }
}

TEST_F(BidListScreenshots, RestPageWithItsNote)
{
    setServiceType(ZQUserServiceTypeRelax);
    for (int kind : {5, 6, 2}) rows << fullRow(kind, QString::number(880010 + kind));
    auto page = open<ZQBiddingRelaxStateViewController>();
    waitForList(page.get());
    post("MessageBarShow", banner(100, "新订单：保洁，杭州市西湖区文三路"));
    ASSERT_NE(page->messageBar(), nullptr);
    waitForList(page.get(), 2); // the banner refreshed the list
    expectPhoneSized();
    kit::test::screenshotIfAsked(&window);
}

TEST_F(BidListScreenshots, EmptyAndErrorStates)
{
    {
        auto page = open<ZQBiddingServiceStateViewController>();
        waitForList(page.get());
        EXPECT_FALSE(page->emptyIndicatorView()->isHidden());
        kit::test::screenshotIfAsked(&window, "empty");
    }
    {
        listStatus = 500;
        auto page = open<ZQBiddingRelaxStateViewController>();
        waitForList(page.get());
        // A failed call is no empty list: the failure shows, never "暂无订单数据".
        EXPECT_TRUE(page->emptyIndicatorView()->isHidden());
        EXPECT_FALSE(page->emtpyErrorRefreshView()->isHidden());
        EXPECT_EQ(page->emtpyErrorRefreshView()->label()->text(), "服务器内部错误");
        EXPECT_EQ(page->refreshFooter(), nullptr);
        EXPECT_FALSE(page->refreshHeader()->isRefreshing());
        EXPECT_NE(page->headerView(), nullptr) << "the note stays";
        kit::test::screenshotIfAsked(&window, "error");
    }
}

} // namespace
