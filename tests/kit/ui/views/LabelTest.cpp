#include "kit/ui/Screenshot.h"
#include "kit/ui/Style.h"
#include "kit/ui/views/Label.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Bounding box of the pixels of a colour in a widget's picture.
QRect pixelsOf(QWidget *w, const QColor &color, int tolerance = 60)
{
    const QImage img = kit::ui::screenshot(w);
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() > 200 && std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                                           std::abs(c.blue() - color.blue()) < tolerance)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

TEST(Label, ShowsServerTextAsPlainText)
{
    kit::Label label;
    label.setFontSize(14);
    const QString markup = "<b>粗体</b>&amp;<br>";
    label.setText(markup);
    label.setFrame({0, 0, 300, 20});
    EXPECT_EQ(label.text(), markup);
    EXPECT_EQ(label.displayedText(), markup);
    EXPECT_NEAR(label.intrinsicContentSize().width(), QFontMetricsF(label.font()).horizontalAdvance(markup), 2);
}

TEST(Label, TruncatesAndWrapsByLineCount)
{
    kit::Label label;
    label.setFontSize(14);
    const QString text = "北京市朝阳区建国路八十八号现代城写字楼一座二十层";
    label.setText(text);
    const double full = label.intrinsicContentSize().width();
    label.setFrame({0, 0, full / 2, 60});

    struct Case {
        int lines;
        kit::LineBreakMode mode;
        int shownLines;
        bool ellipsis;
    } cases[] = {
        {1, kit::LineBreakMode::TruncateTail, 1, true},
        {0, kit::LineBreakMode::TruncateTail, 2, false}, // two lines need no cut
        {0, kit::LineBreakMode::WordWrap, 2, false},
        {1, kit::LineBreakMode::Clip, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        label.setNumberOfLines(c.lines);
        label.setLineBreakMode(c.mode);
        EXPECT_EQ(label.displayedLineCount(), c.shownLines);
        EXPECT_EQ(label.displayedText().endsWith(QChar(0x2026)), c.ellipsis);
        if (!c.ellipsis && c.shownLines == 2) {
            EXPECT_EQ(label.displayedText(), text);
        }
    }

    // A third of the width at two lines: the second line ends with the ellipsis.
    label.setFrame({0, 0, full / 3, 60});
    label.setNumberOfLines(2);
    label.setLineBreakMode(kit::LineBreakMode::TruncateTail);
    EXPECT_EQ(label.displayedLineCount(), 2);
    EXPECT_TRUE(label.displayedText().endsWith(QChar(0x2026)));
    EXPECT_TRUE(text.startsWith(label.displayedText().chopped(1)));

    // A label too short for its lines shows the lines that fit, the last one cut.
    label.setNumberOfLines(0);
    const double line = label.sizeThatFits({0, 0}).height();
    label.setFrame({0, 0, full / 3, line * 1.5});
    EXPECT_EQ(label.displayedLineCount(), 1);
    EXPECT_TRUE(label.displayedText().endsWith(QChar(0x2026)));

    // Head and middle truncation of one line.
    label.setFrame({0, 0, full / 2, 30});
    label.setNumberOfLines(1);
    label.setLineBreakMode(kit::LineBreakMode::TruncateHead);
    EXPECT_TRUE(label.displayedText().startsWith(QChar(0x2026)));
    label.setLineBreakMode(kit::LineBreakMode::TruncateMiddle);
    EXPECT_TRUE(label.displayedText().contains(QChar(0x2026)));
    EXPECT_TRUE(label.displayedText().startsWith(text.left(2)));
}

TEST(Label, IntrinsicSizeWrapsAtThePreferredWidth)
{
    kit::Label label;
    label.setFontSize(15);
    label.setText(QString("可以换行的文字 ").repeated(10));
    const QSizeF oneLine = label.intrinsicContentSize();
    label.setNumberOfLines(0);
    EXPECT_EQ(label.intrinsicContentSize(), oneLine); // no preferred width: not wrapped
    label.setPreferredMaxLayoutWidth(100);
    const QSizeF wrapped = label.intrinsicContentSize();
    EXPECT_LE(wrapped.width(), 100);
    EXPECT_GT(wrapped.height(), oneLine.height() * 5);
    label.setNumberOfLines(3);
    EXPECT_NEAR(label.intrinsicContentSize().height(), oneLine.height() * 3, 3);

    // Line spacing adds between lines.
    label.setLineSpacing(6);
    EXPECT_NEAR(label.intrinsicContentSize().height(), oneLine.height() * 3 + 12, 3);

    // An empty label has no size.
    kit::Label empty;
    EXPECT_EQ(empty.intrinsicContentSize(), QSizeF(0, 0));
}

TEST(Label, AttributedRunsColourSizeAndLines)
{
    kit::Label label;
    label.setFontSize(16);
    label.setTextColor(Qt::black);
    label.setBackgroundColor(Qt::white);
    kit::AttributedText fee;
    fee.append("费用 ");
    fee.append("¥30", kit::TextAttributes().setColor(kit::rgb(225, 47, 55)).setFontSize(22));
    fee.append(" ");
    fee.append("¥50", kit::TextAttributes().setColor(kit::rgb(0, 160, 0)).setStrikeThrough());
    label.setAttributedText(fee);
    EXPECT_EQ(label.text(), "费用 ¥30 ¥50");
    const QSizeF size = label.intrinsicContentSize();
    label.setFrame({0, 0, size.width() + 10, size.height()});

    const QRect red = pixelsOf(&label, kit::rgb(225, 47, 55));
    const QRect green = pixelsOf(&label, kit::rgb(0, 160, 0));
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(green.isEmpty());
    EXPECT_LT(red.right(), green.left());          // the runs keep their order
    EXPECT_GT(red.height(), green.height());       // the larger run is taller
    // The strike-through crosses the whole run: a full-width row of run colour.
    const QImage img = kit::ui::screenshot(&label);
    bool crossed = false;
    for (int y = green.top(); y <= green.bottom() && !crossed; ++y) {
        int run = 0;
        for (int x = green.left(); x <= green.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            run = (c.green() > 120 && c.red() < 100) ? run + 1 : 0;
            crossed |= run >= green.width() - 2;
        }
    }
    EXPECT_TRUE(crossed);

    // A larger run makes the line taller than the plain font's line.
    kit::Label plain;
    plain.setFontSize(16);
    plain.setText(label.text());
    EXPECT_GT(size.height(), plain.intrinsicContentSize().height());
}

TEST(Label, AlignsLinesInItsWidth)
{
    kit::Label label;
    label.setFontSize(14);
    label.setBackgroundColor(Qt::white);
    label.setText("右");
    label.setFrame({0, 0, 200, 30});
    const int textWidth = int(label.intrinsicContentSize().width());
    struct Case {
        kit::TextAlignment alignment;
        int expectedLeft;
    } cases[] = {{kit::TextAlignment::Left, 0}, {kit::TextAlignment::Center, (200 - textWidth) / 2},
                 {kit::TextAlignment::Right, 200 - textWidth}};
    for (const Case &c : cases) {
        label.setTextAlignment(c.alignment);
        const QRect ink = pixelsOf(&label, Qt::black, 300);
        EXPECT_NEAR(ink.left(), c.expectedLeft, 3);
    }
}

// A line taller than its label (an 18-point title in a 19-point row) stays centred: the line's
// spare room above and below goes, not the bottom of the glyphs.
TEST(Label, CentresALineTallerThanItsBounds)
{
    kit::Label label;
    label.setFontSize(18);
    label.setBackgroundColor(Qt::white);
    label.setText("加盟投资");
    ASSERT_GT(label.intrinsicContentSize().height(), 19);
    label.setFrame({0, 0, 120, 19});
    const QRect ink = pixelsOf(&label, Qt::black, 300);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.top(), 0) << "not cut at the top";
    EXPECT_LT(ink.bottom(), 18) << "nor at the bottom";
    EXPECT_NEAR(ink.center().y(), 9.5, 2);
}

// What is drawn is laid out once and kept between paints; every change that alters it (text,
// font, bounds, line count, line-break mode, justification) is followed.
TEST(Label, KeptLayoutFollowsEveryChange)
{
    kit::Label label;
    label.setFontSize(14);
    label.setText("北京市朝阳区建国路八十八号");
    const double full = label.intrinsicContentSize().width();
    label.setFrame({0, 0, full + 10, 60});
    EXPECT_EQ(label.displayedText(), "北京市朝阳区建国路八十八号");

    label.setText("上海");
    EXPECT_EQ(label.displayedText(), "上海");
    label.setText("北京市朝阳区建国路八十八号");

    label.setFrame({0, 0, full / 2, 60}); // narrower: cut with an ellipsis
    const QString cut = label.displayedText();
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();

    label.setFontSize(7); // smaller: fits again at the same width
    EXPECT_EQ(label.displayedText(), "北京市朝阳区建国路八十八号");
    label.setFontSize(14);
    EXPECT_EQ(label.displayedText(), cut);

    label.setNumberOfLines(0); // wraps onto two lines instead
    EXPECT_EQ(label.displayedLineCount(), 2);
    label.setNumberOfLines(1);
    label.setLineBreakMode(kit::LineBreakMode::Clip);
    EXPECT_FALSE(label.displayedText().endsWith(QChar(0x2026)));

    // The picture follows too: a new text is drawn, not the kept one.
    label.setTextColor(Qt::black);
    label.setFrame({0, 0, full + 10, 60});
    label.setText("一");
    const int narrow = pixelsOf(&label, Qt::black).width();
    label.setText("一二三四五");
    EXPECT_GT(pixelsOf(&label, Qt::black).width(), 3 * narrow);
    label.setTextAlignment(kit::TextAlignment::Right);
    EXPECT_GT(pixelsOf(&label, Qt::black).left(), 10);
}
