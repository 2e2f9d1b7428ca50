/*
 * Lays out single order cells of each kind outside any list and checks their geometry. rowOf
 * builds a row like the server's for displayType 1 to 7. RowCell fills a registry-made cell with
 * it, as the list sources do, and sizes it to its fitted height at a given width. frameIn maps
 * child frames into the content view, so they can be compared with the card ("frameView"). Tests
 * check that texts stay whole, inside the card and apart, the bands that the background type sets,
 * the detail line coming and going, the wrapping and cutting of long texts, and the rebuilding of
 * the generic cell's grid.
 */
#include "myorders/MyOrdersFixture.h"

#include "myorders/rows/OrderCard.h"
#include "myorders/rows/ZQOrderModel.h"
#include "myorders/rows/ZQWaitCommonOrderCell.h"

#include "ui/cells/ZQBaseCell.h"
#include "ui/table/ComponentRegistry.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"

#include <memory>

using namespace orderstest;

namespace {

// The width in points at which cells are laid out unless a test gives another.
constexpr double kWidth = 375;

// A full row of each kind, as the server sends them.
QVariantMap rowOf(int displayType, const QVariantMap &more = {})
{
    // Fields shared by all kinds. The tests below show that refundText "未退单" keeps the detail line
    // hidden.
    QVariantMap row{{"orderId", QStringLiteral("6600%1").arg(displayType)},
                    {"displayType", QString::number(displayType)},
                    {"orderState", 1},
                    {"time", "2026-03-01 09:30:00"},
                    {"customerName", "王先生"},
                    {"phone", "13800138000"},
                    {"refundText", "未退单"}};
    // Each kind adds its own keys; 7, and any other value, gets the generic attribute list
    // instead.
    switch (displayType) {
    case 1:
        row.insert({{"title", "新房装修"},
                    {"budget", "8-12万"},
                    {"space", "120平米"},
                    {"type", "半包"},
                    {"location", "朝阳区望京"}});
        break;
    case 2:
        row.insert(
            {{"title", "个体注册"}, {"business", "餐饮服务"}, {"location", "浦东新区张江"}, {"endTime", "2026-04-01"}});
        break;
    case 3:
        row.insert({{"title", "公司注册"},
                    {"business", "软件开发"},
                    {"location", "南山区科技园"},
                    {"endTime", "2026-04-01"},
                    {"agencyTime", "需要代理记账"},
                    {"agencyLocation", "需要代理地址"}});
        break;
    case 4: row.insert({{"consultCategory", "餐饮加盟"}, {"budget", "20-50万"}, {"investKeywords", "奶茶"}}); break;
    case 5:
        row.insert({{"title", "保姆"},
                    {"employTime", "长期"},
                    {"age", "30-45岁"},
                    {"startTime", "2026-04-01"},
                    {"location", "西湖区文三路"}});
        break;
    case 6:
        row.insert({{"title", "保洁"},
                    {"cleanSpace", "140平米"},
                    {"needTools", "自带工具"},
                    {"serveTime", "周六上午"},
                    {"location", "武侯区"}});
        break;
    default: {
        // Builds one generic attribute: key, value, attriType, font size and colours.
        auto item = [](const char *key, const char *value, const char *lines) {
            return QVariantMap{{"attriKey", key},     {"attriValue", value},       {"attriType", lines},
                               {"attriFontSize", ""}, {"attriKeyColor", "808080"}, {"attriValueColor", "000000"}};
        };
        row.insert({{"title", "搬家服务"},
                    {"attriArray", QVariantList{item("服务类型", "搬家", "1"), item("预约时间", "明天上午", "1"),
                                                item("服务地址", "南京市鼓楼区湖南路", "0")}},
                    {"perLineNum", QVariantList{2, 1}}});
        break;
    }
    }
    // Entries in `more` replace the defaults of the same key, so a test can override any field.
    row.insert(more);
    return row;
}

// A view's frame in the coordinates of `content`, one of its ancestors.
QRectF frameIn(QWidget *content, QWidget *view)
{
    // The view's frame in its parent is shifted by the origin of each ancestor up to, but not
    // including, `content`. For example, a label at (12, 8) in a card at (10, 10) comes out at
    // (22, 18).
    QRectF f = kit::frameOf(view);
    for (QWidget *p = view->parentWidget(); p && p != content; p = p->parentWidget())
        f.translate(kit::frameOf(p).topLeft());
    return f;
}

// Indexed by displayType - 1, the waiting cell stem for each kind.
const char *const kWaitingStems[] = {"ZQWaitOrder",           "ZQWaitIndividualOrder", "ZQWaitIACOrder",
                                     "ZQWaitJoinInvestOrder", "ZQWaitBabySitterOrder", "ZQWaitWashCleanOrder",
                                     "ZQWaitCommonOrder"};

// One cell of a stem, filled the way the list sources fill theirs and laid out at the height
// the list measures for it.
class RowCell {
public:
    // The cell comes from the factory registered for the stem and is owned here through the
    // unique_ptr.
    explicit RowCell(const QString &stem)
        : stem_(stem), cell_(qobject_cast<ZQBaseCell *>(ComponentRegistry::shared().cellFactory(stem)()))
    {}

    RowCell &show(const QVariantMap &row, qint64 bgType = ZQCellBgTypeSingle, double width = kWidth)
    {
        // A new model for each row, filled through setDic and given the background type before the
        // cell takes it.
        model_ = ComponentRegistry::shared().createModel(stem_);
        model_->setDic(row);
        model_->setCellType(bgType);
        // The cell is reset before the new model is set, as a list reuses one cell for many rows.
        cell_->resetCell();
        cell_->setCellModel(model_);
        cell_->updateCell();
        // One point is added to the content view's fitted height at the given width. The frame is
        // set and laid out, so that child frames are final before they are read.
        height_ = kit::fittingSize(cell_->contentView(), width).height() + 1;
        kit::setFrame(cell_.get(), QRectF(0, 0, width, height_));
        kit::layoutIfNeeded(cell_.get());
        return *this;
    }
    ZQBaseCell *cell() const { return cell_.get(); }
    double height() const { return height_; }
    template <class T = kit::Label>
    T *part(const char *name) const
    {
        return cell_->findChild<T *>(QString::fromLatin1(name));
    }
    QRectF frame(const char *name) const
    {
        QWidget *w = part<QWidget>(name);
        // Gives an empty rect when no child has that name.
        return w ? frameIn(cell_->contentView(), w) : QRectF();
    }
    QRectF card() const { return frame("frameView"); }
    // True only if the child exists and is not hidden.
    bool shows(const char *name) const { return part<QWidget>(name) && !part<QWidget>(name)->isHidden(); }

private:
    QString stem_;
    std::unique_ptr<ZQBaseCell> cell_;
    // Kept here so the model lives as long as the cell shows it.
    std::shared_ptr<ZQBaseModel> model_;
    double height_ = 0;
};

// No sandbox: these tests build rows locally.
class OrderCells : public MyOrdersTest {};

TEST_F(OrderCells, EveryKindFitsItsTextsInsideTheCardWithoutOverlaps)
{
    for (int type = 1; type <= 7; ++type) {
        RowCell row(QString::fromLatin1(kWaitingStems[type - 1]));
        // A refund text makes the detail line show, so that it is checked along with the rest.
        row.show(rowOf(type, {{"refundText", "退单审核中"}}));
        const QRectF card = row.card();
        SCOPED_TRACE(kWaitingStems[type - 1]);
        // The only row: 10 around the card.
        EXPECT_NEAR(card.left(), 10, 0.01);
        EXPECT_NEAR(card.top(), 10, 0.01);
        EXPECT_NEAR(card.right(), kWidth - 10, 0.01);
        EXPECT_NEAR(card.bottom(), row.height() - 10, 0.01);
        QList<QPair<QString, QRectF>> shown;
        for (kit::Label *label : row.cell()->findChildren<kit::Label *>()) {
            // Hidden or empty labels take no room and are skipped.
            if (label->isHidden() || label->text().isEmpty()) continue;
            const QRectF f = frameIn(row.cell()->contentView(), label);
            EXPECT_TRUE(card.adjusted(-0.01, -0.01, 0.01, 0.01).contains(f))
                << label->objectName().toStdString() << " " << label->text().toStdString();
            // Single-line labels must be at least their intrinsic size less 0.5 points; wrapping
            // labels are only kept inside the card.
            if (label->numberOfLines() == 1) {
                EXPECT_GE(f.width(), label->intrinsicContentSize().width() - 0.5)
                    << label->objectName().toStdString() << " is cut";
                EXPECT_GE(f.height(), label->intrinsicContentSize().height() - 0.5)
                    << label->objectName().toStdString() << " is clipped";
            }
            // Each label is compared with all those seen before it; a shared area under 0.5 square
            // points counts as touching, not overlapping.
            for (const auto &[name, other] : shown) {
                const QRectF common = f.intersected(other);
                EXPECT_LT(common.width() * common.height(), 0.5)
                    << label->objectName().toStdString() << " overlaps " << name.toStdString();
            }
            shown.append({label->objectName(), f});
        }
        // The phone row and its button, then the detail line 12 above the card's bottom.
        EXPECT_EQ(row.part("detailLabel")->text(), "退单审核中");
        EXPECT_NEAR(row.frame("detailLabel").bottom(), card.bottom() - 12, 0.01);
        // The phone button is 30 points wide and starts 20 to the right of the phone text.
        EXPECT_NEAR(row.frame("phoneIcon").width(), 30, 0.01);
        EXPECT_NEAR(row.frame("phoneIcon").left(), row.frame("phoneLabel").right() + 20, 0.01);
    }
}

// The company card's bookkeeping and agency address at 375 points, each whole: side by side
// ("代理地址" 10 after "代理记账"), the address wrapping beside the bookkeeping where the rest of
// the line is too narrow for it (the texts the server sends, at 375 points), the business
// below the lower of the two. One cell for all, as a list reuses it.
TEST_F(OrderCells, TheCompanyCardsBookkeepingAndAgencyAddressShowWhole)
{
    // The expected line count of the address for each pair of texts at 375 points.
    const struct {
        const char *bookkeeping, *address;
        int addressLines;
    } cases[] = {
        {"需要代理记账", "需要代理地址", 1},
        {"需要代理记账", "不需要代理地址", 2},
        {"不需要代理记账", "已有注册地址", 2},
        {"需要", "已有注册地址", 1},
    };
    // One cell for all cases, so that each case also checks what the previous one left behind.
    RowCell company(QStringLiteral("ZQWaitIACOrder"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bookkeeping) + " / " + c.address);
        company.show(rowOf(
            3, {{"agencyTime", QString::fromUtf8(c.bookkeeping)}, {"agencyLocation", QString::fromUtf8(c.address)}}));
        // A displayed text equal to the full text means nothing was cut.
        for (const char *name : {"agencyTime", "agencyLocation"})
            EXPECT_EQ(company.part(name)->displayedText(), company.part(name)->text()) << name << " whole";
        EXPECT_EQ(company.part("agencyTime")->displayedLineCount(), 1);
        EXPECT_EQ(company.part("agencyLocation")->displayedLineCount(), c.addressLines);
        const QRectF left = company.frame("agencyTime"), right = company.frame("agencyLocation");
        EXPECT_EQ(left.top(), right.top());
        EXPECT_NEAR(right.left(), left.right() + 10, 0.01);
        // The address ends at least 12 points inside the card's right edge.
        EXPECT_LE(right.right(), company.card().right() - 12 + 0.01);
        // The business line starts 10 below the lower of the two.
        EXPECT_NEAR(company.frame("businessLabel").top(), std::max(left.bottom(), right.bottom()) + 10, 0.01);
    }
}

// The band below and the card's bottom gap for a background type.
struct PositionCase {
    qint64 bgType;
    bool downBand;
    double cardBottomGap; // from the cell's bottom
};

TEST_F(OrderCells, TheRowsPlaceDecidesTheBandsAroundTheCard)
{
    // First and Middle have no band below, and the card runs to the bottom; Last and Single have
    // the band and a 10-point gap.
    const PositionCase cases[] = {{ZQCellBgTypeFirst, false, 0},
                                  {ZQCellBgTypeMiddle, false, 0},
                                  {ZQCellBgTypeLast, true, 10},
                                  {ZQCellBgTypeSingle, true, 10}};
    // Kinds 7, 1 and 5 for the three stems, one cell reused through all four types.
    for (const char *stem : {"ZQWaitOrder", "ZQWaitCommonOrder", "ZQFinishBabySitterOrder"}) {
        RowCell row(QString::fromLatin1(stem));
        for (const PositionCase &c : cases) {
            row.show(rowOf(stem == QLatin1String("ZQWaitCommonOrder") ? 7
                           : stem == QLatin1String("ZQWaitOrder")     ? 1
                                                                      : 5),
                     c.bgType);
            // The content view's height, from which the card's bottom gap is measured.
            const double content = kit::frameOf(row.cell()->contentView()).height();
            EXPECT_TRUE(row.shows("upCellSeparateline")) << stem << c.bgType;
            EXPECT_EQ(row.shows("downCellSeparateLine"), c.downBand) << stem << c.bgType;
            EXPECT_NEAR(row.card().top(), 10, 0.01) << stem << c.bgType;
            EXPECT_NEAR(content - row.card().bottom(), c.cardBottomGap, 0.01) << stem << c.bgType;
        }
        // Any other value leaves the card as the row before left it.
        row.show(rowOf(stem == QLatin1String("ZQWaitCommonOrder") ? 7
                       : stem == QLatin1String("ZQWaitOrder")     ? 1
                                                                  : 5),
                 0);
        EXPECT_TRUE(row.shows("downCellSeparateLine")) << stem;
        EXPECT_NEAR(kit::frameOf(row.cell()->contentView()).height() - row.card().bottom(), 10, 0.01) << stem;
    }
}

TEST_F(OrderCells, TheDetailLineComesAndGoesWithTheRowAndMovesThePhoneRowOnlyThen)
{
    for (const char *stem : {"ZQServiceOrder", "ZQWaitJoinInvestOrder", "ZQWaitCommonOrder"}) {
        SCOPED_TRACE(stem);
        // Kinds 1, 4 and 7 go with the three stems.
        const int type = stem == QLatin1String("ZQServiceOrder")          ? 1
                         : stem == QLatin1String("ZQWaitJoinInvestOrder") ? 4
                                                                          : 7;
        RowCell row(QString::fromLatin1(stem));
        kit::Label *phone = row.part("phoneLabel");

        // An empty refund text but state 31 still gives a detail line, "已结束：已服务".
        row.show(rowOf(type, {{"refundText", ""}, {"orderState", 31}}));
        EXPECT_TRUE(row.shows("detailLabel") && row.shows("downLine"));
        EXPECT_EQ(row.part("detailLabel")->text(), "已结束：已服务");
        const double withDetail = row.height();
        const double detailLine = row.frame("detailLabel").height();

        // Both "未退单" and an empty refund text in state 1 hide the detail line and its separator.
        for (const char *empty : {"未退单", ""}) {
            row.show(rowOf(type, {{"refundText", empty}}));
            EXPECT_FALSE(row.shows("detailLabel") || row.shows("downLine"));
            EXPECT_NEAR(row.card().bottom() - row.frame("phoneLabel").bottom(), 15, 0.01)
                << "the card ends 15 below the phone row";
        }
        // Removing the line takes away 0.5 + 12 + the label's height + 12: for a 17-point line,
        // 41.5.
        EXPECT_NEAR(withDetail - row.height(), 0.5 + 12 + detailLine + 12, 0.01);

        // A second row without a detail changes no constraint.
        const QList<kit::ConstraintRef> pinned = kit::constraintsOf(phone);
        row.show(rowOf(type, {{"orderState", 2}}));
        EXPECT_EQ(kit::constraintsOf(phone), pinned);

        // A refund text brings the line back at the same height as the state-31 row.
        row.show(rowOf(type, {{"refundText", "退单审核中"}}));
        EXPECT_TRUE(row.shows("detailLabel") && row.shows("downLine"));
        EXPECT_NEAR(row.frame("detailLabel").bottom(), row.card().bottom() - 12, 0.01);
        EXPECT_NEAR(row.height(), withDetail, 0.01);
    }
}

TEST_F(OrderCells, LongTextsWrapOrAreCutInsideTheCard)
{
    const QString longArea = QStringLiteral("北京市朝阳区望京街道望京西园三区二百一十五号楼东门对面的小区");

    RowCell sitter(QStringLiteral("ZQWaitBabySitterOrder"));
    sitter.show(rowOf(5, {{"location", longArea}}));
    // A long area is cut with "…" and ends 12 inside the card.
    EXPECT_NEAR(sitter.frame("locationLabel").right(), sitter.card().right() - 12, 0.01);
    EXPECT_TRUE(sitter.part("locationLabel")->displayedText().endsWith(QStringLiteral("…")));
    EXPECT_NEAR(sitter.frame("ageLabel").right(), sitter.card().right() - 12, 0.01);
    // Age stays on the line of the employment time and also ends 12 inside the card.
    EXPECT_NEAR(sitter.frame("ageLabel").center().y(), sitter.frame("employTimeLabel").center().y(), 0.5);

    RowCell decoration(QStringLiteral("ZQWaitOrder"));
    decoration.show(rowOf(1, {{"location", longArea}}));
    EXPECT_TRUE(decoration.part("locationLabel")->displayedText().endsWith(QStringLiteral("…")));
    // The area gives way: it is cut, and the way of working keeps its intrinsic width, 10 after
    // it.
    EXPECT_NEAR(decoration.frame("typeLabel").left(), decoration.frame("locationLabel").right() + 10, 0.5);
    EXPECT_GE(decoration.frame("typeLabel").width(), decoration.part("typeLabel")->intrinsicContentSize().width() - 0.5)
        << "the area gives way, the way of working stays whole";
    EXPECT_NEAR(decoration.frame("typeLabel").right(), decoration.card().right() - 12, 0.5);
    EXPECT_NEAR(decoration.frame("spaceLabel").right(), decoration.card().right() - 12, 0.5);

    RowCell company(QStringLiteral("ZQWaitIACOrder"));
    company.show(rowOf(3, {{"agencyLocation", longArea}}));
    EXPECT_LE(company.frame("agencyLocation").right(), company.card().right() - 12 + 0.01) << "kept inside the card";

    // Keywords over several lines: inside the card, their caption centred on them, and the name
    // row below all of them.
    RowCell invest(QStringLiteral("ZQWaitJoinInvestOrder"));
    // The keywords wrap to two lines or more; their caption is centred on them, and the name row
    // starts 10 below them.
    invest.show(rowOf(
        4, {{"investKeywords", QStringLiteral("奶茶 火锅 便利店 少儿编程 烘焙 咖啡 轻食 面馆 烧烤 甜品 水果 鲜花")}}));
    const QRectF keywords = invest.frame("investKeywordsLabel");
    EXPECT_GE(invest.part("investKeywordsLabel")->displayedLineCount(), 2);
    EXPECT_NEAR(keywords.right(), invest.card().right() - 20, 0.01);
    EXPECT_NEAR(invest.frame("investKeywordsFrontLabel").center().y(), keywords.center().y(), 0.5);
    EXPECT_NEAR(invest.frame("customerNameLabel").top(), keywords.bottom() + 10, 0.01);
    // All three captions are 75 points wide.
    for (const char *caption : {"consultCategoryFrontLabel", "budgetFrontLabel", "investKeywordsFrontLabel"})
        EXPECT_NEAR(invest.frame(caption).width(), 75, 0.01) << caption;
    // One line: the name row hangs 10 below the caption, as the others do.
    invest.show(rowOf(4));
    EXPECT_NEAR(invest.frame("customerNameLabel").top(), invest.frame("investKeywordsFrontLabel").bottom() + 10, 0.01);
}

// The decoration card's area uses the width its line has at every window width: whole while it
// fits beside the way of working, which follows it 10 to the right; cut only where they cannot
// both stand whole.
TEST_F(OrderCells, TheDecorationAreaTakesTheWidthItsLineHas)
{
    // At 375 the long area is cut; at 800 and 1280 both areas stand whole.
    const QString area = QStringLiteral("南京市鼓楼区湖南路");
    const QString longArea = QStringLiteral("北京市朝阳区望京街道望京西园三区二百一十五号楼东门对面的小区");
    const struct {
        double width;
        QString location;
        bool cut;
    } cases[] = {{375, area, false},     {800, area, false},    {1280, area, false},
                 {375, longArea, true}, {800, longArea, false}, {1280, longArea, false}};
    RowCell decoration(QStringLiteral("ZQWaitOrder"));
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(c.location).arg(c.width).toStdString());
        decoration.show(rowOf(1, {{"location", c.location}}), ZQCellBgTypeSingle, c.width);
        kit::Label *location = decoration.part("locationLabel");
        if (c.cut)
            EXPECT_TRUE(location->displayedText().endsWith(QStringLiteral("…")));
        else
            EXPECT_EQ(location->displayedText(), QStringLiteral("区域:") + c.location);
        EXPECT_NEAR(decoration.frame("typeLabel").left(), decoration.frame("locationLabel").right() + 10, 0.5);
        EXPECT_GE(decoration.frame("typeLabel").width(), decoration.part("typeLabel")->intrinsicContentSize().width() - 0.5);
        EXPECT_LE(decoration.frame("typeLabel").right(), decoration.card().right() - 12 + 0.5);
    }
}

TEST_F(OrderCells, AGenericCellRebuildsItsGridForRowsOfAnotherLayout)
{
    RowCell row(QStringLiteral("ZQWaitCommonOrder"));
    // The concrete cell type is needed to read its value labels.
    auto *cell = qobject_cast<ZQWaitCommonOrderCell *>(row.cell());
    ASSERT_TRUE(cell);
    row.show(rowOf(7));
    // Three attribute items give three value labels.
    ASSERT_EQ(cell->attriLabelValueArray().size(), 3);
    const QList<kit::Label *> built = cell->attriLabelValueArray();

    // The same layout: the labels stay, only their texts change.
    QVariantMap same = rowOf(7);
    QVariantList items = same.value("attriArray").toList();
    QVariantMap first = items[0].toMap();
    first["attriValue"] = "家电维修";
    items[0] = first;
    same["attriArray"] = items;
    row.show(same);
    // Same label objects as before, so the grid was not rebuilt.
    EXPECT_EQ(cell->attriLabelValueArray(), built);
    EXPECT_EQ(cell->attriLabelValueArray()[0]->text(), "家电维修");

    // Fewer items: a grid of their own, without the old labels' texts.
    row.show(rowOf(7, {{"attriArray", QVariantList{items[2]}}, {"perLineNum", QVariantList{1}}}));
    ASSERT_EQ(cell->attriLabelValueArray().size(), 1);
    EXPECT_EQ(cell->attriLabelValueArray()[0]->text(), "南京市鼓楼区湖南路");
    EXPECT_EQ(cell->attriView()->findChildren<kit::Label *>().size(), 2);

    // No items: an empty grid of no height, the phone row 27 below the title's 21.
    row.show(rowOf(7, {{"attriArray", QVariantList{}}}));
    EXPECT_TRUE(cell->attriLabelValueArray().isEmpty());
    EXPECT_NEAR(row.frame("attriView").height(), 0, 0.01);
    EXPECT_NEAR(row.frame("phoneLabel").top(), row.frame("contentLabel").bottom() + 21 + 27, 0.01);
}

} // namespace
