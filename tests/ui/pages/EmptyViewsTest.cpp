#include "ui/UiFixture.h"

#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/empty/ZQEmptyErrorRefreshView.h"

#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/windows/Screen.h"

using namespace uitest;

namespace {

kit::Image emptyViewIcon(int width, int height)
{
    QImage pixels(width, height, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    return kit::Image(pixels);
}

// The order in which a page sets the parts of its empty view, and where they end up on the
// phone-sized screen (375 wide): the icon centred at the top, the text centred 30 under the
// icon as it stood when the text was set, the button at (47.5, 281) 280 × 44.
struct EmptyViewCase {
    const char *name;
    bool iconFirst;
    bool showButton;
    QString text;
    double labelTop;
};

void PrintTo(const EmptyViewCase &s, std::ostream *os) { *os << s.name; }

class EmptyActionViewPlacement : public UiTest, public ::testing::WithParamInterface<EmptyViewCase> {};

TEST_P(EmptyActionViewPlacement, IconTextAndButtonStandWhereThePageExpects)
{
    const EmptyViewCase &s = GetParam();
    ASSERT_EQ(kit::Screen::size().width(), 375);
    ZQEmptyActionIndicatorView view;
    if (s.iconFirst) view.setIcon(emptyViewIcon(100, 80));
    view.setShowButton(s.showButton);
    view.setButtonText("查看可抢订单");
    view.setText(s.text);
    if (!s.iconFirst) view.setIcon(emptyViewIcon(100, 80));
    view.setFrame(QRectF(0, 40, 200, 200));

    EXPECT_EQ(view.frame(), QRectF(0, 40, 375, 325)) << "as wide as the screen and 325 high, whatever it is given";
    EXPECT_EQ(view.upIconView()->frame(), QRectF(137.5, 0, 100, 80));
    EXPECT_FALSE(view.upIconView()->isHidden());

    const QRectF label = view.label()->frame();
    EXPECT_EQ(label.top(), s.labelTop);
    EXPECT_DOUBLE_EQ(label.center().x(), 187.5) << "centred on the screen";
    EXPECT_GE(label.height(), 15) << "sized to its text";
    EXPECT_EQ(view.label()->text(), s.text);
    EXPECT_EQ(view.label()->textColor(), QColor(128, 128, 128));
    EXPECT_EQ(view.label()->numberOfLines(), 2);

    EXPECT_EQ(view.button()->isHidden(), !s.showButton);
    EXPECT_EQ(view.button()->frame(), QRectF(47.5, 281, 280, 44));
    EXPECT_EQ(view.button()->title(), "查看可抢订单");
    EXPECT_EQ(view.button()->titleColor(), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Orders, EmptyActionViewPlacement,
                         ::testing::Values(EmptyViewCase{"IconFirstTwoLinesNoButton", true, false,
                                                         "暂无订单数据\n别着急，新订单实时刷新中~", 110},
                                           EmptyViewCase{"IconFirstWithButton", true, true, "您还没有服务中的订单呢!",
                                                         110},
                                           // A text set before its icon stays where it was placed: 30 below the top.
                                           EmptyViewCase{"TextBeforeTheIcon", false, true, "暂无数据", 30}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EmptyErrorRefreshView, StaysTwoHundredEightyByFortyFour)
{
    ZQEmptyErrorRefreshView view;
    view.setFrame(QRectF(10, 20, 500, 5));
    EXPECT_EQ(view.frame(), QRectF(10, 20, 280, 44));
}

} // namespace
