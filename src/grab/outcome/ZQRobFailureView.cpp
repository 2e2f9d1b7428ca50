/*
 * Builds the failure view on RobOutcomeView with a four-line hint and one centred "继续抢单" button,
 * whose tap is wired by addTargetContinueRobAction.
 */
#include "grab/outcome/ZQRobFailureView.h"

#include "kit/ui/views/Button.h"

namespace {
namespace failureStyle {
constexpr double buttonWidth = 280;
constexpr double buttonHeight = 44;
} // namespace failureStyle
} // namespace

ZQRobFailureView::ZQRobFailureView(QWidget *parent)
    : RobOutcomeView(QStringLiteral("robOrder_failure"), QStringLiteral("哎呀，抢单失败了!"),
                     QStringLiteral("你可以做到以下几点提高抢单成功率哦\n1.手快一点，在快一点\n2.抢单成功后及时与客户联系\n"
                                    "3.提高接单成功率也可以促进抢单成功率哦!"),
                     4, parent)
{
    // Centred by frame: with width() at 375, the button's left is (375 − 280) / 2 = 47.5, and its
    // top is buttonTop().
    button_ = makeButton(QStringLiteral("robOrder_close_normal"), QStringLiteral("robOrder_close_press"),
                         QStringLiteral("继续抢单"), kRed,
                         QRectF((width() - failureStyle::buttonWidth) / 2, buttonTop(), failureStyle::buttonWidth, failureStyle::buttonHeight));
}

void ZQRobFailureView::addTargetContinueRobAction(QObject *target, std::function<void()> action)
{
    connect(button_, &kit::Button::touchUpInside, target, std::move(action));
}
