/*
 * Puts pages into finished-looking states in the phone-sized test window, checks layout facts
 * about each state, then hands the window to screenshotIfAsked. The list tests use ListPage
 * answered through its fake list call: a two-page list under a banner, and four empty states
 * (indicator, indicator with button, loading, error). GridRowCell, GridSource and GridPage make a
 * static detail table from two fixed rows, to show attribute grids with long and short values.
 */
#include "ui/ListPageSupport.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/cells/ZQBaseCommonOrderCell.h"
#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/empty/ZQEmptyRefreshView.h"
#include "ui/pages/ZQBaseStaticViewController.h"
#include "ui/table/ZQBaseStaticTableViewSource.h"

#include "foundation/network/ErrorDomain.h"
#include "kit/ui/Screenshot.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"
#include "support/Screenshots.h"

// Finished-looking pages at 375 × 667, written as PNGs when BELVIX_SCREENSHOT_DIR is set.
using namespace uitest;

namespace {

class ScreenshotsTest : public PageTest {
protected:
    // The test row components are registered and a user is signed in before the page exists; the
    // page then becomes the first page of the window's navigation.
    std::shared_ptr<ListPage> openList(ListPage::Options options = {})
    {
        registerTestComponents();
        signIn("u1");
        auto page = kit::make<ListPage>(std::move(options));
        page->setTitle("抢单");
        show(page);
        return page;
    }
    void expectPhoneSized() { EXPECT_EQ(kit::ui::screenshot(&window).size(), QSize(375, 667)); }
};

TEST_F(ScreenshotsTest, ListPageWithBanner)
{
    auto page = openList();
    // A full first page of 3 leaves more to load, so the footer can start a load-more; answering
    // it with rows 3 and 4 gives 3 + 2 = 5 rows.
    page->loadRows(3);
    page->refreshFooter()->beginRefreshing();
    page->call()->answer(rowsFrom(3, 2));
    // The 45-point banner across the top pushes the table down to start at 45.
    post("MessageBarShow", banner(ZQPushTypeDetain, "恭喜您抢单成功，请尽快联系客户！订单已进入待服务列表"));
    EXPECT_EQ(page->messageBar()->frame(), QRectF(0, 0, 375, 45));
    EXPECT_EQ(page->tableView()->frame().top(), 45);
    EXPECT_EQ(page->tableView()->numberOfRows(0), 5);
    expectPhoneSized();
    kit::test::screenshotIfAsked(&window);
}

TEST_F(ScreenshotsTest, EmptyStateViews)
{
    {
        auto page = openList();
        // An answered page with zero rows shows the empty indicator.
        page->loadRows(0);
        EXPECT_FALSE(page->emptyIndicatorView()->isHidden());
        kit::test::screenshotIfAsked(&window, "indicator");
    }
    {
        ListPage::Options options;
        options.emptyText = "您还没有服务中的订单呢!\n赶快去看看可抢订单吧!";
        options.buttonText = "查看可抢订单";
        auto page = openList(options);
        page->setTitle("我的抢单");
        page->loadRows(0);
        auto *empty = static_cast<ZQEmptyActionIndicatorView *>(page->emptyIndicatorView());
        EXPECT_TRUE(empty->button()->isVisibleTo(empty));
        EXPECT_EQ(empty->button()->currentTitle(), "查看可抢订单");
        kit::test::screenshotIfAsked(&window, "indicatorWithButton");
    }
    {
        auto page = openList();
        // The drag's request is never answered, so the loading view stays. It is centred where
        // createAttachmentObject put it: (187.5, 333.5 − 80 = 253.5).
        page->dragToRefresh();
        EXPECT_FALSE(page->emptyRefreshView()->isHidden());
        EXPECT_EQ(page->emptyRefreshView()->frame().center(), QPointF(375 / 2.0, 667 / 2.0 - 80));
        kit::test::screenshotIfAsked(&window, "loading");
    }
    {
        ListPage::Options options;
        // The error view is used only when needEmptyErrorRefresh is set; the request is then
        // failed with code 500.
        options.needEmptyErrorRefresh = true;
        auto page = openList(options);
        page->refreshWithoutDrag();
        page->call()->fail(appError(500, "服务器内部错误"));
        EXPECT_FALSE(page->emtpyErrorRefreshView()->isHidden());
        kit::test::screenshotIfAsked(&window, "error");
    }
}

// A generic-category row: a white card with a title over the attribute grid.
class GridRowCell : public ZQBaseCommonOrderCell {
public:
    // The card is inset 10 on the left, top and right, with none at the bottom. The grid's bottom
    // is pinned 12 above the card's bottom, so a row's height grows with the title plus the grid.
    // setAttriView hands the grid to the base cell.
    GridRowCell()
    {
        contentView()->setBackgroundColor(kit::rgb(246, 247, 249));
        auto *card = new kit::View(contentView());
        card->setBackgroundColor(Qt::white);
        card->setCornerRadius(4);
        title_ = new kit::Label(card);
        title_->setFontSize(16);
        auto *grid = new kit::View(card);
        kit::makeConstraints(card, [&](kit::ConstraintMaker &make) { make.edges().equalTo(contentView()).insets({10, 10, 0, 10}); });
        kit::makeConstraints(title_, [&](kit::ConstraintMaker &make) {
            make.left().top().equalTo(card).offset(12);
            make.right().equalTo(card).offset(-12);
        });
        kit::makeConstraints(grid, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(kit::bottomOf(title_)).offset(12);
            make.left().equalTo(card).offset(12);
            make.right().equalTo(card).offset(-12);
            make.bottom().equalTo(card).offset(-12);
        });
        setAttriView(grid);
    }
    void updateCell() override
    {
        ZQBaseCommonOrderCell::updateCell();
        // The base update runs first; then the title and the attribute grid are filled from the
        // model's map. In each row, the perLineNum counts add up to that row's attribute count (2
        // + 1 + 1 + 2 = 6, 2 + 1 = 3).
        const QVariantMap &dic = cellModel()->dic();
        title_->setText(dic.value("title").toString());
        updateAttributes(dic.value("attriArray").toList(), dic.value("perLineNum").toList());
    }

private:
    kit::Label *title_;
};

class GridRowModel : public ZQBaseModel {};

// Defaults to type "1" and value colour "333333"; the rows pass "0" for their longest values and
// "FF6600" for the budget.
QVariantMap attribute(const QString &key, const QString &value, const QString &type = "1", const QString &valueColor = "333333")
{
    return {{"attriKey", key},           {"attriValue", value},          {"attriType", type},
            {"attriFontSize", "14"},     {"attriKeyColor", "808080"},    {"attriValueColor", valueColor}};
}

class GridSource : public ZQBaseStaticTableViewSource {
public:
    using ZQBaseStaticTableViewSource::ZQBaseStaticTableViewSource;
    // Maps kind "7" to the stem UiTestGrid, which the grid test registers before it makes the
    // page.
    Components registerComponents() override { return {{"7", "UiTestGrid"}}; }
    void getModelArray() override
    {
        const QList<QVariantMap> rows{
            {{"title", "代理记账 · 小规模纳税人"},
             {"attriArray", QVariantList{attribute("城市：", "北京"), attribute("区域：", "海淀区"),
                                         attribute("预算：", "3000元/年", "1", "FF6600"),
                                         attribute("需求：", "公司刚成立，需要代理记账和报税，每月开票约二十张，希望有经验的会计上门对接。", "0"),
                                         attribute("时间：", "今天 10:24"), attribute("状态：", "待抢")}},
             {"perLineNum", QVariantList{2, 1, 1, 2}}},
            {{"title", "保洁 · 日常保洁"},
             {"attriArray", QVariantList{attribute("面积：", "90平米"), attribute("次数：", "每周一次"),
                                         attribute("地址：", "朝阳区望京街道某小区 12 号楼 3 单元", "0")}},
             {"perLineNum", QVariantList{2, 1}}}};
        ModelList models;
        for (const QVariantMap &r : rows) {
            // Each row gets a fresh model made for kind "7", and all models go into a single
            // section.
            auto model = detailModelWithName("7");
            model->setDic(r);
            models << model;
        }
        setModelArray({models});
    }
};

class GridPage : public ZQBaseStaticViewController {
public:
    void initTableView() override
    {
        auto *table = new kit::TableView;
        table->setSeparatorStyle(kit::SeparatorStyle::None);
        table->setBackgroundColor(kit::rgb(246, 247, 249));
        installTableView(table);
    }
    void initTableViewSource() override { installTableViewSource(kit::make<GridSource>(this, this)); }
};

TEST_F(ScreenshotsTest, GridCellsWithLongAndShortValues)
{
    // Must come before the page is made, since its source builds models by that stem.
    ComponentRegistry::shared().add<GridRowModel, GridRowCell>("UiTestGrid");
    auto page = kit::make<GridPage>();
    page->setTitle("订单详情");
    show(page);
    ASSERT_EQ(page->tableView()->numberOfRows(0), 2);
    auto *cell = dynamic_cast<GridRowCell *>(page->tableView()->cellForRow({0, 0}));
    ASSERT_NE(cell, nullptr);
    // Row 0 holds the long requirement text, so it is taller than row 1.
    EXPECT_GT(page->tableView()->rectForRow({0, 0}).height(), page->tableView()->rectForRow({0, 1}).height());
    // Index 3 is the long "需求：" value of the first row.
    const kit::Label *longValue = cell->attriLabelValueArray().at(3);
    EXPECT_GT(longValue->displayedLineCount(), 1);
    // Joining the displayed lines back together must give the whole text, so wrapping dropped
    // nothing.
    EXPECT_EQ(longValue->displayedText().remove('\n'), longValue->text()) << "nothing is cut";
    expectPhoneSized();
    kit::test::screenshotIfAsked(&window);
}

} // namespace
