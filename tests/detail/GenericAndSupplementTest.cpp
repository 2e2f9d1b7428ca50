/*
 * Covers two detail rows: the generic category's attribute grid, built from "attriArray" items and
 * laid out by "perLineNum", and the bid's supplement box, a DetailTextView of fixed height whose
 * scroll hint depends on its text's height measured at kMeasureWidth. item() builds one attribute
 * map; linesOf() and heightAt280() give the Supplement tests their inputs and the reference
 * measurement the cell must agree with. Each test keeps one Component and calls show() again,
 * checking that a reused cell rebuilds its grid or resets its box.
 */
#include "detail/ComponentFixture.h"

#include "detail/components/generic/GenericAttributeCell.h"
#include "detail/components/generic/GenericAttributeModel.h"
#include "detail/components/supplement/DetailTextView.h"
#include "detail/components/supplement/ZQBiddingSummplymentInfoCell.h"

#include "kit/ui/Style.h"

#include <QMouseEvent>

#include <algorithm>

// The generic category's attribute rows and the bid detail's scrolling supplement.
using namespace detailtest;

namespace {

// Optional parts default to empty strings, which the cell treats as unset: an empty "attriType"
// gives one line, an empty size gives the 14-point default.
QVariantMap item(const QString &key, const QString &value, const QString &lines = {}, const QString &size = {},
                 const QString &keyColor = {}, const QString &valueColor = {})
{
    return {{"attriKey", key},           {"attriValue", value},         {"attriType", lines},
            {"attriFontSize", size},     {"attriKeyColor", keyColor},   {"attriValueColor", valueColor}};
}

using GenericAndSupplement = DetailTest;

TEST_F(GenericAndSupplement, TheAttributeRowsFollowEachItemAndRebuildForOtherItems)
{
    // Both stems use the same generic cell and must behave alike.
    for (const QString &stem : {QStringLiteral("ZQBidCommonOrderCommonInfo"), QStringLiteral("ZQBidCommonOrderDetail")}) {
        SCOPED_TRACE(stem.toStdString());
        // The first item sets hex colours, "FF0000" for the key and "000000" for the value; the
        // second asks for 3 lines at 16 points; the third uses every default.
        const QVariantList items{item("服务类型", "搬家", "", "", "FF0000", "000000"), item("预约", "明天", "3", "16"),
                                 item("地址", "南京市鼓楼区湖南路")};
        // [2, 1] puts two items on the first line and one on the second.
        Component c(stem, {{"name", "搬家服务"}, {"attriArray", items}, {"perLineNum", QVariantList{2, 1}}});
        auto *cell = static_cast<GenericAttributeCell *>(c.cell.get());
        EXPECT_EQ(cell->titleLabel()->text(), "搬家服务");
        // hasDrawn is true once the grid holds items.
        ASSERT_TRUE(cell->hasDrawn());
        const QList<kit::Label *> keys = cell->attriLabelKeyArray();
        const QList<kit::Label *> values = cell->attriLabelValueArray();
        // Stops before at(0..2) so a short list fails here instead of reading out of range.
        ASSERT_EQ(values.size(), 3);
        EXPECT_EQ(values.at(0)->numberOfLines(), 1) << "no \"attriType\": one line";
        EXPECT_EQ(values.at(1)->numberOfLines(), 3);
        EXPECT_EQ(kit::fontSize(keys.at(0)->font()), 14);
        EXPECT_EQ(kit::fontSize(values.at(1)->font()), 16);
        EXPECT_EQ(keys.at(0)->textColor(), QColor(255, 0, 0));
        EXPECT_EQ(values.at(0)->textColor(), QColor(0, 0, 0));
        EXPECT_EQ(values.at(1)->text(), "明天");
        // [2, 1]: the first two side by side, the third alone below.
        EXPECT_NEAR(values.at(0)->frame().top(), values.at(1)->frame().top(), 2); // 14 and 16 points high
        // Strictly left of: the two values on one line never overlap.
        EXPECT_LT(values.at(0)->frame().right(), values.at(1)->frame().left());
        // The third item starts below the first line's bottom.
        EXPECT_GT(values.at(2)->frame().top(), values.at(0)->frame().bottom());

        // A reused cell with other items shows them, never the old labels (the grid rebuilds).
        c.show({{"name", "维修"}, {"attriArray", QVariantList{item("故障", "漏水")}}});
        ASSERT_EQ(cell->attriLabelValueArray().size(), 1);
        EXPECT_EQ(cell->attriLabelValueArray().first()->text(), "漏水");
        // No list (a null arrives as the placeholder text): no items, the heading and the line.
        const double withItem = c.height();
        c.show({{"name", "空"}, {"attriArray", QVariant::fromValue(nullptr)}});
        EXPECT_FALSE(cell->hasDrawn());
        EXPECT_LT(c.height(), withItem);
        // The model keeps an empty list, not a leftover from the previous show.
        EXPECT_TRUE(std::dynamic_pointer_cast<GenericAttributeModel>(c.model)->attriArray().isEmpty());
    }
}

class Supplement : public DetailTest {
protected:
    // A request of `lines` lines of one character.
    static QString linesOf(int lines)
    {
        // Lines are joined with '\n', so linesOf(3) is three characters with two breaks, one per
        // line.
        QStringList l;
        for (int i = 0; i < lines; ++i) l << QStringLiteral("行");
        return l.join('\n');
    }
    static double heightAt280(const QString &text)
    {
        // A fresh view measured at kMeasureWidth with height 0, i.e. the height its text needs at
        // that width.
        DetailTextView view;
        view.setText(text);
        return view.sizeThatFits({ZQBiddingSummplymentInfoCell::kMeasureWidth, 0}).height();
    }
};

TEST_F(Supplement, TheMoreHintFollowsTheRequestsHeightAt280Points)
{
    Component c(QStringLiteral("ZQBiddingSummplymentInfo"));
    auto *cell = static_cast<ZQBiddingSummplymentInfoCell *>(c.cell.get());
    // The row height with a one-word request is the fixed height every later request must keep.
    const double rowHeight = [&] {
        c.show({{"name", "补充说明"}, {"special", "周末"}});
        return c.height();
    }();
    EXPECT_EQ(cell->titleLabel()->text(), "补充说明");
    EXPECT_EQ(cell->specialRequestContentTextView()->text(), "周末");
    QList<bool> hints;
    // For 1 to 10 lines the hint is expected exactly when the measured height reaches kMoreHeight;
    // equal counts as more.
    for (int lines = 1; lines <= 10; ++lines) {
        const QString text = linesOf(lines);
        c.show({{"name", "补充说明"}, {"special", text}});
        const bool more = heightAt280(text) >= ZQBiddingSummplymentInfoCell::kMoreHeight;
        EXPECT_EQ(cell->isScrollBarShown(), more) << lines << " lines, " << heightAt280(text) << " points";
        EXPECT_EQ(c.height(), rowHeight) << "the box keeps its height";
        hints << more;
    }
    // Both outcomes occur in the range, so the threshold lies inside 1..10 lines.
    EXPECT_TRUE(hints.contains(false) && hints.contains(true));
    // Sorted false-before-true means once a line count shows the hint, every longer request shows
    // it too.
    EXPECT_TRUE(std::is_sorted(hints.cbegin(), hints.cend())) << "one threshold between short and long";

    // The box is measured at 280 points whatever its own width.
    EXPECT_GT(cell->specialRequestContentTextView()->width(), ZQBiddingSummplymentInfoCell::kMeasureWidth);
    const QString wide = QString(70, QChar(0x5BB6));
    c.show({{"special", wide}});
    EXPECT_EQ(cell->isScrollBarShown(), heightAt280(wide) >= ZQBiddingSummplymentInfoCell::kMoreHeight);

    // An absent key and an empty string both show "未填写"; only a null shows "暂无数据" below.
    for (const QVariantMap &fields : {QVariantMap(), QVariantMap{{"special", ""}}}) {
        c.show(fields);
        EXPECT_EQ(cell->specialRequestContentTextView()->text(), "未填写");
    }
    c.show({{"special", QVariant::fromValue(nullptr)}});
    EXPECT_EQ(cell->specialRequestContentTextView()->text(), "暂无数据");
}

TEST_F(Supplement, DraggingTheRequestHidesTheHintUntilTheFingerLifts)
{
    // Twelve lines reach the threshold, checked by the ASSERT below.
    Component c(QStringLiteral("ZQBiddingSummplymentInfo"), {{"special", linesOf(12)}});
    auto *cell = static_cast<ZQBiddingSummplymentInfoCell *>(c.cell.get());
    ASSERT_TRUE(cell->isScrollBarShown());
    c.cell->show();
    DetailTextView *text = cell->specialRequestContentTextView();
    // The press starts 5 points above the box's bottom and moves up 20 then 40 points, a drag that
    // scrolls the text down.
    const QPointF from(text->width() / 2, text->height() - 5);
    auto send = [&](QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
        // The event carries LeftButton as the button and `buttons` as the held state, so the
        // release passes NoButton.
        QMouseEvent e(type, at, text->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(text, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from - QPointF(0, 20), Qt::LeftButton);
    send(QEvent::MouseMove, from - QPointF(0, 40), Qt::LeftButton);
    EXPECT_TRUE(text->isDragging());
    EXPECT_FALSE(cell->isScrollBarShown()) << "hidden during the drag";
    send(QEvent::MouseButtonRelease, from - QPointF(0, 40), Qt::NoButton);
    EXPECT_TRUE(cell->isScrollBarShown()) << "shown again as the finger lifts, also while the text glides on";
    // A positive offset proves the upward drag scrolled the content.
    EXPECT_GT(text->contentOffset().y(), 0);

    // A reused cell shows none of the old text; its bar waits for the next update.
    cell->resetCell();
    EXPECT_EQ(text->text(), "");
    EXPECT_TRUE(cell->isScrollBarShown());
    c.show({{"special", "短"}});
    EXPECT_FALSE(cell->isScrollBarShown());
}

} // namespace
