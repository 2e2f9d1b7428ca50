#include "BidCellFixture.h"

#include "bidlist/cells/BidCategoryCell.h"
#include "bidlist/cells/ZQBidServiceCommonOrderCell.h"
#include "bidlist/cells/ZQBidServiceDecorationCell.h"
#include "bidlist/cells/ZQBidServiceIACCell.h"
#include "bidlist/cells/ZQBidServiceIndividualIACCell.h"

#include "kit/ui/UiTestSupport.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"

using namespace bidlisttest;

namespace {

// The texts each category shows, in reading order, for a full row and for a row with nothing
// but its kind and id. Full rows: fee 29.0, struck fee 299.0.
struct Shown {
    int displayType;
    QStringList full;
    QStringList sparse;
};

const Shown kShown[] = {
    {1,
     {"新房装修", "03-01 10:21", "预算:8-12万", "区域:北京市朝阳区望京", "面积:120平米", "方式:半包", "费用", "¥29.0",
      "299.0"},
     {"费用"}},
    {2,
     {"个体注册", "03-01 10:21", "注册区域:上海市浦东新区张江", "经营业务:餐饮服务", "费用", "¥29.0", "299.0"},
     {"经营业务:未填写", "费用"}},
    {3,
     {"公司注册", "03-01 10:21", "注册区域:广州市天河区珠江新城", "代理记账:需要代理记账", "代理地址:需要代理地址",
      "经营业务:软件开发", "费用", "¥29.0", "299.0"},
     {"注册区域:", "代理记账:", "代理地址:", "经营业务:未填写", "费用"}},
    {4,
     {"加盟投资", "03-01 10:21", "投资预算：", "20-50万", "投资意向：", "奶茶 火锅 便利店 少儿编程 教育培训 连锁餐饮"},
     {"投资预算：", "投资意向："}},
    {5,
     {"保姆", "03-01 10:21", "雇用时间:长期", "预算:4000-6000元/月", "区域:深圳市南山区", "起始日:2026-04-01", "费用",
      "¥29.0", "299.0"},
     {"雇用时间:", "预算:", "区域:", "起始日:", "费用"}},
    {6,
     {"保洁", "03-01 10:21", "清洁面积:120平米", "服务区域:杭州市西湖区文三路", "服务时间:周六上午", "费用", "¥29.0",
      "299.0"},
     {"清洁面积:", "服务区域:", "服务时间:", "费用"}},
    {7,
     {"搬家服务", "03-01 10:21", "服务类型", "搬家服务", "预约时间", "明天上午", "客户备注", "有电梯，东西不多"},
     {}},
};

class CategoryCells : public BidCellTest, public ::testing::WithParamInterface<Shown> {};

TEST_P(CategoryCells, FullAndSparseRowsShowTheirTextsInsideTheCard)
{
    const Shown &s = GetParam();
    ZQBaseCell *cell = makeCell(s.displayType);
    fill(cell, fullRow(s.displayType, "880001"));
    EXPECT_EQ(shownTexts(cell), s.full);

    // Every shown label lies inside the card, left of the state column where there is one, and
    // none overlaps another.
    const BidCard &card = s.displayType == 7 ? static_cast<ZQBidServiceCommonOrderCell *>(cell)->card()
                                             : static_cast<BidCategoryCell *>(cell)->card();
    const QRectF cardFrame = frameIn(card.frameView(), cell);
    EXPECT_EQ(cardFrame.top(), 10);
    const double right = card.middleLine() ? frameIn(card.middleLine(), cell).left() : cardFrame.right();
    QList<QRectF> placed;
    for (kit::Label *l : cell->findChildren<kit::Label *>()) {
        if (!l->isVisibleTo(cell) || l->text().isEmpty()) continue;
        const QRectF f = frameIn(l, cell);
        const bool header = l == card.titleLabel() || l == card.timeLabel();
        EXPECT_GE(f.left(), cardFrame.left() + 14.9) << l->text().toStdString();
        EXPECT_LE(f.right(), (header ? cardFrame.right() : right) - 4.9) << l->text().toStdString();
        EXPECT_GE(f.top(), cardFrame.top()) << l->text().toStdString();
        EXPECT_LE(f.bottom(), cardFrame.bottom()) << l->text().toStdString();
        EXPECT_GT(f.height(), 0) << l->text().toStdString();
        for (const QRectF &other : placed) EXPECT_FALSE(f.intersects(other)) << l->text().toStdString();
        placed << f;
    }

    // The same cell with a sparse row: no text of the full row stays, no placeholder appears.
    fill(cell, sparseRow(s.displayType, "880002"));
    EXPECT_EQ(shownTexts(cell), s.sparse);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CategoryCells, ::testing::ValuesIn(kShown),
                         [](const auto &info) { return std::string(kCategories[info.param.displayType - 1].stem); });

// The company row's bookkeeping and agency address share a line of a 375-point row, each whole:
// the bookkeeping takes the room the address leaves (the longest texts the server sends, at 375
// points), an address too long for the rest of the line wraps beside it, and the business
// follows the lower of the two. One cell for all, as a list reuses it.
TEST_F(BidCellTest, TheCompanyRowsBookkeepingAndAgencyAddressShowWhole)
{
    const struct {
        const char *bookkeeping, *address;
        bool addressOnOneLine;
    } cases[] = {
        {"需要代理记账", "需要代理地址", true},
        {"不需要代理记账", "需要代理地址", true},
        {"需要", "需要代理地址，客户尚无办公场所", false},
        {"不需要代理记账", "已有注册地址", true},
    };
    auto *cell = static_cast<ZQBidServiceIACCell *>(makeCell(3));
    const QRectF cardFrame = frameIn(cell->card().frameView(), cell);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bookkeeping) + " / " + c.address);
        QVariantMap row = fullRow(3, "3");
        row.insert("agencyTime", QString::fromUtf8(c.bookkeeping));
        row.insert("agencyLocation", QString::fromUtf8(c.address));
        fill(cell, row);
        for (kit::Label *l : {cell->agencyTime(), cell->agencyLocation()})
            EXPECT_EQ(l->displayedText(), l->text()) << "whole";
        EXPECT_EQ(cell->agencyTime()->displayedLineCount(), 1);
        EXPECT_EQ(cell->agencyLocation()->displayedLineCount() == 1, c.addressOnOneLine);
        const QRectF left = frameIn(cell->agencyTime(), cell), right = frameIn(cell->agencyLocation(), cell);
        EXPECT_LE(left.right() + 4.9, right.left()) << "apart";
        EXPECT_LE(right.right(), cardFrame.right() - 14.9);
        EXPECT_EQ(left.top(), right.top());
        EXPECT_NEAR(frameIn(cell->businessLabel(), cell).top(), std::max(left.bottom(), right.bottom()) + 15, 0.01);
    }
}

// The content's height is its constraints' one vertical chain; the fee row takes the fee's
// 18-point line, so that the fee is never cut.
TEST_F(BidCellTest, RowHeightsFollowTheVerticalChain)
{
    auto lineOf = [](kit::Label *l) { return l->intrinsicContentSize().height(); };
    auto *decoration = static_cast<ZQBidServiceDecorationCell *>(makeCell(1));
    fill(decoration, fullRow(1, "1"), 1);
    const BidCard &card = decoration->card();
    const double feeLine = std::max(lineOf(card.priceLabel()), lineOf(card.activeFeeLabel()));
    EXPECT_GT(lineOf(card.activeFeeLabel()), lineOf(card.priceLabel()));
    EXPECT_DOUBLE_EQ(layOut(decoration), 10 + 13 + lineOf(card.titleLabel()) + 13 + 0.5 + 21 +
                                             lineOf(decoration->budgetLabel()) + 15 + lineOf(decoration->spaceLabel()) +
                                             15 + 0.5 + 20 + feeLine + 20);
    EXPECT_EQ(kit::frameOf(card.priceLabel()).height(), feeLine);

    auto *individual = static_cast<ZQBidServiceIndividualIACCell *>(makeCell(2));
    fill(individual, fullRow(2, "2"), 1);
    EXPECT_DOUBLE_EQ(layOut(individual), 10 + 13 + lineOf(individual->card().titleLabel()) + 13 + 0.5 + 17 +
                                             lineOf(individual->locationLabel()) + 15 +
                                             lineOf(individual->businessLabel()) + 15 + 0.5 + 20 + feeLine + 20);
}

// Bands and card by row position: first and middle rows hide the bottom band, last and only
// rows show it; every card starts 10 below its row's top; the generic card of the last and
// only rows ends 10 above the row's bottom, the others reach it.
TEST_F(BidCellTest, RowPositionsPlaceTheBandsAndTheCard)
{
    for (int displayType : {1, 7}) {
        ZQBaseCell *cell = makeCell(displayType);
        const BidCard &card = displayType == 7 ? static_cast<ZQBidServiceCommonOrderCell *>(cell)->card()
                                               : static_cast<BidCategoryCell *>(cell)->card();
        for (qint64 position : {1, 2, 3, 4}) {
            SCOPED_TRACE(QString("kind %1, position %2").arg(displayType).arg(position).toStdString());
            fill(cell, fullRow(displayType, "1"), position);
            const bool last = position >= 3;
            EXPECT_TRUE(card.upCellSeparateline()->isVisibleTo(cell));
            EXPECT_EQ(card.downCellSeparateLine()->isVisibleTo(cell), last);
            const QRectF f = frameIn(card.frameView(), cell->contentView());
            EXPECT_EQ(f.top(), 10);
            // Widget sizes are whole pixels: the half-point hairline of the generic card leaves half a point.
            EXPECT_NEAR(f.bottom(), cell->contentView()->height() - (displayType == 7 && last ? 10 : 0), 0.5);
        }
        fill(cell, fullRow(displayType, "1"), 0); // no position: as the last row left it
        EXPECT_TRUE(card.downCellSeparateLine()->isVisibleTo(cell));
        EXPECT_EQ(card.frameViewTop()->constant(), 10);
    }
}

TEST_F(BidCellTest, TheButtonFollowsTheBidStateAndTheStruckFeeTheTwoFees)
{
    ZQBaseCell *cell = makeCell(1);
    const BidCard &card = static_cast<BidCategoryCell *>(cell)->card();
    kit::Button *button = card.grabIcon();

    QVariantMap row = fullRow(1, "1", 1);
    fill(cell, row);
    EXPECT_EQ(button->title(), "已抢完");
    EXPECT_EQ(button->backgroundImage().name(), "noclick_qiangdan_button");
    EXPECT_FALSE(button->isUserInteractionEnabled());

    row.insert("bidState", "0");
    fill(cell, row);
    EXPECT_EQ(button->title(), "抢单");
    EXPECT_EQ(button->titleColor(), QColor(Qt::white));
    EXPECT_EQ(button->backgroundImage().name(), "normal_qiangdan_button");
    EXPECT_EQ(button->backgroundImage(kit::ControlState::Highlighted).name(), "press_qiangdan_button");
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_EQ(frameIn(button, cell).size(), QSizeF(137, 37.5));
    EXPECT_EQ(frameIn(button, cell).right(), 375 - 10 - 15);

    struct Fees {
        QVariant active, origin;
        bool struckShown;
    } fees[] = {{"29.0", "299.0", true}, {"29.0", "29.0", false}, {"29.0", "29", true}, {QVariant(), "29", true}};
    for (const Fees &f : fees) {
        if (f.active.isValid())
            row.insert("fee", f.active);
        else
            row.remove("fee");
        row.insert("originFee", f.origin);
        fill(cell, row);
        EXPECT_EQ(card.originFeelable()->isVisibleTo(cell), f.struckShown) << f.origin.toString().toStdString();
        EXPECT_TRUE(card.originFeelable()->attributedText().runs().value(0).attributes.strikeThrough);
        EXPECT_EQ(card.originFeelable()->text(), f.origin.toString());
    }
}

// A reused cell shows only its new row: the region of an individual registration, the grid of
// a generic row (rebuilt for another set of items), the icon of another state.
TEST_F(BidCellTest, AReusedCellKeepsNothingOfItsLastRow)
{
    auto *individual = static_cast<ZQBidServiceIndividualIACCell *>(makeCell(2));
    fill(individual, fullRow(2, "1"));
    QVariantMap noRegion = fullRow(2, "2");
    noRegion.remove("location");
    fill(individual, noRegion);
    EXPECT_EQ(individual->locationLabel()->text(), "");

    auto *generic = static_cast<ZQBidServiceCommonOrderCell *>(makeCell(7));
    fill(generic, fullRow(7, "1"));
    const double threeItems = layOut(generic);
    QVariantMap oneItem = fullRow(7, "2", 1);
    oneItem.insert("attriArray", QVariantList{QVariantMap{{"attriKey", "服务"}, {"attriValue", "管道疏通"}}});
    oneItem.remove("perLineNum");
    fill(generic, oneItem);
    EXPECT_EQ(generic->attriLabelKeyArray().size(), 1);
    EXPECT_EQ(shownTexts(generic), (QStringList{"搬家服务", "03-01 10:22", "服务", "管道疏通"}));
    EXPECT_LT(layOut(generic), threeItems);
    EXPECT_EQ(generic->card().grabIcon()->image().name(), "serviceState_finishGrab_icon");
    EXPECT_FALSE(generic->card().grabIcon()->isUserInteractionEnabled());

    fill(generic, fullRow(7, "3"));
    EXPECT_EQ(generic->attriLabelKeyArray().size(), 3);
    EXPECT_EQ(layOut(generic), threeItems);
    EXPECT_EQ(generic->card().grabIcon()->image().name(), "serviceState_canGrab_icon");
}

struct Actions : ZQCellToControllerActionProtocal {
    void ActionFromView(QWidget *, qint32 tag, const std::any &parameter) override
    {
        tags << tag;
        models << std::any_cast<std::shared_ptr<ZQBaseModel>>(parameter);
    }
    QList<qint32> tags;
    QList<std::shared_ptr<ZQBaseModel>> models;
};

// Open bids hand their model to the page (tag 1) after the statistics event; taken bids take no
// tap; a cell without a receiver reports the event only.
TEST_F(BidCellTest, TheGrabTapReachesThePageOnlyForAnOpenBid)
{
    struct Case {
        int displayType;
        int bidState;
        bool withReceiver;
        bool reaches;
        bool reported;
    } cases[] = {{1, 0, true, true, true},   {1, 1, true, false, false}, {4, 0, true, true, true},
                 {4, 2, true, false, false}, {7, 0, true, true, true},   {5, 0, false, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("kind %1 state %2").arg(c.displayType).arg(c.bidState).toStdString());
        Actions actions;
        reporters->lines.clear();
        ZQBaseCell *cell = makeCell(c.displayType);
        const auto model = fill(cell, fullRow(c.displayType, "1", c.bidState), 4, c.withReceiver ? &actions : nullptr);
        kit::Button *button = c.displayType == 7 ? static_cast<ZQBidServiceCommonOrderCell *>(cell)->card().grabIcon()
                                                 : static_cast<BidCategoryCell *>(cell)->card().grabIcon();
        kit::test::tapCenter(button);
        EXPECT_EQ(actions.tags, c.reaches ? QList<qint32>{ZQCellActionTagGrab} : QList<qint32>{});
        if (c.reaches) {
            EXPECT_EQ(actions.models.value(0), model);
        }
        EXPECT_EQ(reporters->lines, c.reported ? QStringList{"event ZQBidLPRobBtn ZQBidLPRobBtn"} : QStringList{});
    }
}

} // namespace
