/*
 * Builds the success view on RobOutcomeView with a two-line hint and two equal buttons side by
 * side below it. The two addTarget methods connect those buttons to the caller's actions.
 */
#include "grab/outcome/ZQRobSuccessView.h"

#include "kit/ui/views/Button.h"

namespace {
namespace successStyle {
constexpr double buttonLeft = 20;
constexpr double buttonHeight = 44;
constexpr double sideMargins = 60; // both buttons share the width less this
constexpr double secondLeft = 40;  // the second button's left, after the first one's width
} // namespace successStyle
} // namespace

ZQRobSuccessView::ZQRobSuccessView(QWidget *parent)
    : RobOutcomeView(QStringLiteral("robOrder_success"), QStringLiteral("恭喜您，抢单成功!"),
                     QStringLiteral("您可以在 \"我的抢单\" 中查看抢单信息\n也可以继续抢单"), 2, parent)
{
    // Each button gets half of what is left after 60 points of margins. At a width of 375, half is
    // 157.5, so the first button spans 20 to 177.5. The second starts at 157.5 + 40 = 197.5 and
    // ends at 355, leaving 20 points at each side and 20 between them.
    const double half = (width() - successStyle::sideMargins) / 2;
    checkButton_ = makeButton(QStringLiteral("robOrder_checkOrderNormal"), QStringLiteral("robOrder_checkOrderPress"),
                              QStringLiteral("查看订单"), kRed,
                              QRectF(successStyle::buttonLeft, buttonTop(), half, successStyle::buttonHeight));
    backBUtton_ = makeButton(QStringLiteral("continueRob_shortNormal"), QStringLiteral("continueRob_shortPress"),
                             QStringLiteral("继续抢单"), Qt::white,
                             QRectF(half + successStyle::secondLeft, buttonTop(), half, successStyle::buttonHeight));
}

void ZQRobSuccessView::addTargetCheckOrderAction(QObject *target, std::function<void()> action)
{
    connect(checkButton_, &kit::Button::touchUpInside, target, std::move(action));
}

void ZQRobSuccessView::addTargetContinueRobAction(QObject *target, std::function<void()> action)
{
    connect(backBUtton_, &kit::Button::touchUpInside, target, std::move(action));
}
