/*
 * Checks the attribute grid that ZQBaseCommonOrderCell builds from server items. The tests cover
 * how the counts list groups items into full lines and pairs, where captions and values sit, how
 * server font sizes, line types and colours are cleaned, how a caption gives up room so a value is
 * not cut, and when a reused cell rebuilds its labels. GridCell places a 300-point grid in a
 * 330-point cell; show feeds items and counts to updateAttributes and then lays out. expectLines
 * checks every line's frames against the geometry rules, taking caption widths from
 * AttributeItem::fromServer.
 */
#include "ui/UiFixture.h"

#include "ui/cells/ZQBaseCommonOrderCell.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Label.h"

using namespace uitest;

namespace {

constexpr double kCellWidth = 330;
// 330 - 2 × 15 = 300.
constexpr double kGridInset = 15; // the grid is 300 points wide
// Just over half a point, so frames rounded to whole points still match.
constexpr double kTolerance = 0.51;

// A row with a grid, as the generic-category cells build it.
class GridCell : public ZQBaseCommonOrderCell {
public:
    GridCell()
    {
        // The grid gets no height constraint: its height comes from its lines, and expectLines
        // checks that it ends at the last line's bottom.
        auto *grid = new kit::View(contentView());
        kit::makeConstraints(grid, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(contentView()).offset(10);
            make.left().equalTo(contentView()).offset(kGridInset);
            make.right().equalTo(contentView()).offset(-kGridInset);
        });
        setAttriView(grid);
        // The 600-point height leaves room for every case's lines.
        setFrame(QRectF(0, 0, kCellWidth, 600));
    }
    // updateAttributes only sets the labels up; the layout pass afterwards gives them the frames
    // the tests read.
    void show(const QVariantList &items, const QVariantList &counts = {})
    {
        updateAttributes(items, counts);
        kit::layoutIfNeeded(this);
    }
    // Index i is the item's index in the list that was shown.
    QRectF key(int i) const { return attriLabelKeyArray().at(i)->frame(); }
    QRectF value(int i) const { return attriLabelValueArray().at(i)->frame(); }
    double width() const { return attriView()->frame().width(); }
    double height() const { return attriView()->frame().height(); }
};

// Left empty, the font size and type fall back to their defaults (14 points, one line), as
// ServerValuesAreMadeSafe shows. The colours are fixed, valid hex texts.
QVariantMap item(const QString &key, const QString &value, const QVariant &fontSize = QString(),
                 const QVariant &type = QString())
{
    return {{"attriKey", key}, {"attriValue", value}, {"attriFontSize", fontSize}, {"attriType", type},
            {"attriKeyColor", "808080"}, {"attriValueColor", "333333"}};
}

QVariantList items(int n)
{
    QVariantList list;
    // Captions and values are distinct per index, so a label shown in the wrong slot is noticed.
    for (int i = 0; i < n; ++i) list << item(QStringLiteral("字段%1").arg(i), QStringLiteral("值%1").arg(i));
    return list;
}

// Checks every rule of the grid for the expected lines (item indexes, one or two per line).
void expectLines(const GridCell &cell, const QList<QList<int>> &lines)
{
    const double w = cell.width();
    // A pair splits the 300-point width at 150.
    const double half = w / 2;
    ASSERT_NEAR(w, kCellWidth - 2 * kGridInset, kTolerance);
    // A caption's expected width is its counted width, capped by the room it has: the full width
    // on a line of its own, half - 2 in a pair.
    auto captionWidth = [&](int i, double room) {
        const AttributeItem it = AttributeItem::fromServer(cell.attriItems().at(i));
        return std::min(it.captionWidth(), room);
    };
    double bottom = 0;
    for (qsizetype li = 0; li < lines.size(); ++li) {
        const QList<int> &line = lines.at(li);
        const int first = line.first();
        SCOPED_TRACE(QStringLiteral("line %1 (item %2)").arg(li).arg(first).toStdString());
        // The first line starts at 0; every later line starts kLineGap below the value of the item
        // just before it.
        const double top = first == 0 ? 0 : cell.value(first - 1).bottom() + ZQBaseCommonOrderCell::kLineGap;
        EXPECT_NEAR(cell.value(first).top(), top, kTolerance);
        EXPECT_NEAR(cell.key(first).left(), 0, kTolerance);
        // Each caption ends where its value begins, and both share a vertical centre.
        EXPECT_NEAR(cell.key(first).right(), cell.value(first).left(), kTolerance);
        EXPECT_NEAR(cell.key(first).center().y(), cell.value(first).center().y(), kTolerance);
        // A line of its own runs its value out to the grid's right edge.
        if (line.size() == 1) {
            EXPECT_NEAR(cell.value(first).right(), w, kTolerance);
            EXPECT_NEAR(cell.key(first).width(), captionWidth(first, w), kTolerance);
            bottom = cell.value(first).bottom();
        } else {
            const int second = line.at(1);
            // In a pair the first value stops kHalfGap short of the middle, and the second caption
            // starts kHalfGap past it.
            EXPECT_NEAR(cell.value(first).right(), half - ZQBaseCommonOrderCell::kHalfGap, kTolerance);
            EXPECT_NEAR(cell.key(first).width(), captionWidth(first, half - 2), kTolerance);
            EXPECT_NEAR(cell.key(second).left(), half + ZQBaseCommonOrderCell::kHalfGap, kTolerance);
            EXPECT_NEAR(cell.key(second).right(), cell.value(second).left(), kTolerance);
            EXPECT_NEAR(cell.key(second).width(), captionWidth(second, half - 2), kTolerance);
            EXPECT_NEAR(cell.value(second).right(), w, kTolerance);
            EXPECT_NEAR(cell.key(second).center().y(), cell.value(first).center().y(), kTolerance);
            EXPECT_NEAR(cell.value(second).center().y(), cell.value(first).center().y(), kTolerance);
            // The taller of the two values sets the line's bottom, so a wrapping right value
            // pushes the next line down.
            bottom = std::max(cell.value(first).bottom(), cell.value(second).bottom());
        }
    }
    // The grid's height must equal the bottom of its last line.
    EXPECT_NEAR(cell.height(), bottom, kTolerance) << "the last line holds the container's bottom";
}

struct GridCase {
    const char *name;
    QVariantList items;
    QVariantList counts;
    QList<QList<int>> lines;
};

// Prints only the case name, so failing cases are named by it.
void PrintTo(const GridCase &c, std::ostream *os) { *os << c.name; }

class AttributeGridGeometry : public ::testing::TestWithParam<GridCase> {};

// Each case shows its items with its counts, then checks one caption label per item and the
// expected grouping.
TEST_P(AttributeGridGeometry, LinesFollowTheCounts)
{
    const GridCase &c = GetParam();
    GridCell cell;
    cell.show(c.items, c.counts);
    ASSERT_EQ(cell.attriLabelKeyArray().size(), c.items.size());
    expectLines(cell, c.lines);
}

QVariantList tallRight()
{
    // Type "0" lets the long right-hand value wrap, so it ends below the left one.
    return {item("预算", "5万元"), item("需求", "客厅、两间卧室和厨房全部翻新，墙面刷白，地面换木地板", QString(), "0")};
}

QVariantList longCaption()
{
    // The other half has no room to spare either (else the halves would shift for the value).
    return {item("这是一个非常非常长的字段名称", "值"), item("面积", "一百二十平米一百二十平米")};
}

// StrayThreeIsIgnored: counts 1, 3, 2 give item 0 alone; the 3 is skipped, and the 2 pairs items 1
// and 2. CountsAsTexts reads "2" and "1" as numbers. CountsRunPastTheItems: 2, 2 over three items
// leaves item 2 alone. ItemsLeftOutGetALineEach: one pair, then each remaining item on a line of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeGridGeometry,
    ::testing::Values(GridCase{"FiveItemsTwoOneTwo", items(5), {2, 1, 2}, {{0, 1}, {2}, {3, 4}}},
                      GridCase{"TwoItemsOnePair", items(2), {2}, {{0, 1}}},
                      GridCase{"ThreeItemsWithoutCounts", items(3), {}, {{0}, {1}, {2}}},
                      GridCase{"StrayThreeIsIgnored", items(3), {1, 3, 2}, {{0}, {1, 2}}},
                      GridCase{"CountsAsTexts", items(3), {"2", "1"}, {{0, 1}, {2}}},
                      GridCase{"CountsRunPastTheItems", items(3), {2, 2}, {{0, 1}, {2}}},
                      GridCase{"ItemsLeftOutGetALineEach", items(4), {2}, {{0, 1}, {2}, {3}}},
                      GridCase{"TallerRightValueHoldsTheBottom", tallRight(), {2}, {{0, 1}}},
                      GridCase{"LongCaptionStaysInItsHalf", longCaption(), {2}, {{0, 1}}},
                      GridCase{"LongCaptionStaysInItsLine", longCaption(), {1, 1}, {{0}, {1}}}),
    [](const auto &info) { return std::string(info.param.name); });

// A count of 2 with one item still gives it a full line, with only kSingleItemGap between caption
// and value.
TEST(AttributeGrid, OneItemIsAGridOfItsOwn)
{
    GridCell cell;
    // Font size "16" applies to both labels; the caption is 4 characters × 16 = 64 points wide.
    cell.show({item("装修预算", "20万元", "16")}, {2});
    const QRectF key = cell.key(0), value = cell.value(0);
    EXPECT_NEAR(key.left(), 0, kTolerance);
    EXPECT_NEAR(key.width(), 64, kTolerance) << "4 characters × 16 points";
    EXPECT_NEAR(value.left(), key.right() + ZQBaseCommonOrderCell::kSingleItemGap, kTolerance);
    EXPECT_NEAR(value.right(), cell.width(), kTolerance);
    EXPECT_NEAR(value.top(), 0, kTolerance);
    EXPECT_NEAR(value.bottom(), cell.height(), kTolerance);
    EXPECT_NEAR(key.center().y(), value.center().y(), kTolerance);
    for (kit::Label *label : {cell.attriLabelKeyArray().at(0), cell.attriLabelValueArray().at(0)})
        EXPECT_EQ(kit::fontSize(label->font()), 16);
}

TEST(AttributeGrid, ServerValuesAreMadeSafe)
{
    struct Case {
        QVariant fontSize;
        double points;
    };
    // Font sizes that are missing, not numbers, zero or negative fall back to 14. "3" is raised to
    // 8 and "100" lowered to 40. Numbers, numeric texts and fractions inside that range are kept.
    for (const Case &c : {Case{QString(), 14}, Case{QVariant(), 14}, Case{"abc", 14}, Case{"0", 14}, Case{"-5", 14},
                          Case{"16", 16}, Case{16, 16}, Case{"3", 8}, Case{"100", 40}, Case{"12.5", 12.5}})
        EXPECT_EQ(AttributeItem::fromServer(item("名称", "x", c.fontSize)).fontSize, c.points) << c.fontSize.toString().toStdString();

    struct Lines {
        QVariant type;
        int lines;
    };
    // Type "0" gives 0 (unlimited lines) and "3" gives 3; a missing or negative type gives 1.
    for (const Lines &c : {Lines{QString(), 1}, Lines{"0", 0}, Lines{"3", 3}, Lines{"-2", 1}})
        EXPECT_EQ(AttributeItem::fromServer(item("名称", "x", QString(), c.type)).lines, c.lines);

    const QVariantMap colours{{"attriKeyColor", "FF6600"}, {"attriValueColor", "zz"}};
    const AttributeItem coloured = AttributeItem::fromServer(colours);
    EXPECT_EQ(coloured.keyColor, QColor(255, 102, 0));
    // A colour text that is not hex falls back to black.
    EXPECT_EQ(coloured.valueColor, QColor(Qt::black));
    // Input that is not a map yields an item with an empty caption.
    EXPECT_EQ(AttributeItem::fromServer(QVariant("not an item")).key, QString());

    // A caption wider than the whole grid stays inside it.
    GridCell cell;
    // Forty characters at 40 points come to about 1600 points, far beyond the 300-point grid; the
    // caption must still end inside it and the value must not get a negative width.
    cell.show({item(QString(40, QChar(u'长')), "值", "40")});
    EXPECT_LE(cell.key(0).right(), cell.width());
    EXPECT_GE(cell.value(0).width(), 0);
}

// A caption's width counts its characters (the colon as wide as a Chinese one): where that
// would cut a one-line value, the caption gives up the room beyond its own text first, and
// then a pair's halves shift while the other half has room to spare.
TEST(AttributeGrid, ACaptionGivesUpItsSpareRoomBeforeAValueIsCut)
{
    GridCell cell;
    // A half is 148 points: 70 for "服务类型:", 78 left, and the value needs 84.
    cell.show({item("服务类型:", "管道疏通维修"), item("预约时间:", "周末")}, {2});
    kit::Label *caption = cell.attriLabelKeyArray().at(0);
    kit::Label *value = cell.attriLabelValueArray().at(0);
    EXPECT_EQ(value->displayedText(), "管道疏通维修");
    EXPECT_EQ(caption->displayedText(), "服务类型:") << "the caption's own text stays whole";
    // The caption loses the spare room beyond its text, so it ends up narrower than its counted 70
    // points while its text stays whole.
    EXPECT_LT(cell.key(0).width(), 70);
    EXPECT_NEAR(cell.key(0).right(), cell.value(0).left(), kTolerance);
    // The halves have not moved: the first value still ends kHalfGap short of the middle.
    EXPECT_NEAR(cell.value(0).right(), cell.width() / 2 - ZQBaseCommonOrderCell::kHalfGap, kTolerance);
    EXPECT_NEAR(cell.key(1).width(), 70, kTolerance) << "a value that fits leaves its caption as wide as counted";

    // With a full-width colon the caption has nothing to give: the halves shift instead, as
    // far as the other side has room to spare, and the gap between them stays.
    cell.show({item("服务类型：", "管道疏通维修"), item("预约时间：", "周末")}, {2});
    EXPECT_EQ(cell.attriLabelValueArray().at(0)->displayedText(), "管道疏通维修");
    // The full gap between the pair stays 2 × kHalfGap, but the second half now starts right of
    // the centre.
    EXPECT_NEAR(cell.key(1).left() - cell.value(0).right(), 2 * ZQBaseCommonOrderCell::kHalfGap, kTolerance);
    EXPECT_GT(cell.key(1).left(), cell.width() / 2 + ZQBaseCommonOrderCell::kHalfGap);
    EXPECT_EQ(cell.attriLabelValueArray().at(1)->displayedText(), "周末");
    EXPECT_EQ(cell.attriLabelKeyArray().at(1)->displayedText(), "预约时间：");
    // With the long value in the right half, the halves shift left instead.
    cell.show({item("预约时间：", "周末"), item("服务类型：", "管道疏通维修")}, {2});
    EXPECT_EQ(cell.attriLabelValueArray().at(1)->displayedText(), "管道疏通维修") << "the other way round too";

    // Values too long even so are cut, their captions whole, the halves back at the centre; one
    // of several lines wraps instead.
    cell.show({item("服务类型:", "管道疏通维修及马桶更换"), item("预约时间:", "周末周末周末周末周末")}, {2});
    // Neither half has spare room, so both values are cut and both captions stay whole.
    EXPECT_NE(cell.attriLabelValueArray().at(0)->displayedText(), "管道疏通维修及马桶更换");
    EXPECT_NE(cell.attriLabelValueArray().at(1)->displayedText(), "周末周末周末周末周末");
    EXPECT_EQ(cell.attriLabelKeyArray().at(0)->displayedText(), "服务类型:");
    EXPECT_NEAR(cell.key(1).left(), cell.width() / 2 + ZQBaseCommonOrderCell::kHalfGap, kTolerance);
    // A value allowed to wrap takes more lines instead of making its caption give way, so the
    // caption keeps its 70 points.
    cell.show({item("服务类型:", "管道疏通维修及马桶更换", QString(), "0"), item("预约时间:", "周末")}, {2});
    EXPECT_NEAR(cell.key(0).width(), 70, kTolerance);
    EXPECT_GT(cell.attriLabelValueArray().at(0)->displayedLineCount(), 1);
}

TEST(AttributeGrid, ValueLinesFollowTheType)
{
    GridCell cell;
    const QString text = "客厅、两间卧室和厨房全部翻新，墙面刷白，地面换木地板，卫生间做防水";
    // The second item has no type, so it stays on one line however long its text is.
    cell.show({item("需求", text, QString(), "0"), item("备注", text)});
    EXPECT_EQ(cell.attriLabelValueArray().at(0)->numberOfLines(), 0);
    EXPECT_GT(cell.attriLabelValueArray().at(0)->displayedLineCount(), 1) << "wraps at its laid-out width";
    EXPECT_EQ(cell.attriLabelValueArray().at(1)->displayedLineCount(), 1);
    // Captions stay on one line even when their value may wrap.
    EXPECT_EQ(cell.attriLabelKeyArray().at(0)->numberOfLines(), 1);
}

TEST(AttributeGrid, AReusedCellRebuildsForAnotherLayoutAndKeepsItsLabelsForTheSame)
{
    GridCell cell;
    // Counts only the grid's direct child labels: two per item.
    auto childLabels = [&] { return cell.attriView()->findChildren<kit::Label *>(Qt::FindDirectChildrenOnly).size(); };
    cell.show(items(5), {2, 1, 2});
    ASSERT_EQ(childLabels(), 10);

    // A different layout rebuilds: the labels of the earlier ten are deleted, not hidden.
    cell.show(items(3)); // fewer items, no counts
    EXPECT_EQ(cell.attriLabelKeyArray().size(), 3);
    EXPECT_EQ(childLabels(), 6) << "labels of the earlier row are gone";
    expectLines(cell, {{0}, {1}, {2}});

    cell.show(items(6), {2, 2, 2}); // more items
    EXPECT_EQ(childLabels(), 12);
    expectLines(cell, {{0, 1}, {2, 3}, {4, 5}});

    // Same items count and same counts: the same label objects are kept and only their texts are
    // updated.
    const QList<kit::Label *> before = cell.attriLabelValueArray();
    QVariantList other = items(6);
    other[5] = item("字段5", "另一个值");
    cell.show(other, {2, 2, 2}); // same layout: only the texts change
    EXPECT_EQ(cell.attriLabelValueArray(), before);
    EXPECT_EQ(before.at(5)->text(), "另一个值");

    // The QPointer goes null when its label is deleted, which is how the rebuild is detected.
    const QPointer<kit::Label> old = before.at(0);
    cell.show(items(6), {1, 1, 1, 1, 1, 1}); // same items, other counts
    EXPECT_TRUE(old.isNull()) << "rebuilt";
    expectLines(cell, {{0}, {1}, {2}, {3}, {4}, {5}});

    // An empty list leaves no labels at all.
    cell.show({});
    EXPECT_EQ(childLabels(), 0);
    EXPECT_TRUE(cell.attriLabelKeyArray().isEmpty());
}

} // namespace
