/*
 * Builds the pending-result view on RobOutcomeView. It picks the headline and hint by stage and
 * uses the clock image with a two-line hint. Only the not-known stage adds the check and continue
 * buttons, which the two addTarget methods wire to the caller.
 */
#include "grab/outcome/RobUnconfirmedView.h"

#include "kit/ui/views/Button.h"

namespace {
const QString kUnconfirmedImage = QStringLiteral("robOrder_confirming");

QString unconfirmedHeadline(RobUnconfirmedView::Stage stage)
{
    return stage == RobUnconfirmedView::Stage::Confirming ? QStringLiteral("正在确认抢单结果...")
                                                          : QStringLiteral("抢单结果暂未确认");
}

// Each hint holds exactly one line break, which matches the hint line count of 2 passed to the
// base constructor.
QString unconfirmedHint(RobUnconfirmedView::Stage stage)
{
    return stage == RobUnconfirmedView::Stage::Confirming
               ? QStringLiteral("网络不稳定，暂未收到抢单结果\n结果确认后会在这里显示，请稍候")
               : QStringLiteral("抢单成功的订单会出现在 \"我的抢单\" 中\n请稍后查看，不必重复抢单");
}
} // namespace

RobUnconfirmedView::RobUnconfirmedView(Stage stage, QWidget *parent)
    : RobOutcomeView(kUnconfirmedImage, unconfirmedHeadline(stage), unconfirmedHint(stage), 2, parent), stage_(stage)
{
    // Confirming leaves both button pointers null, so for that stage the two addTarget methods
    // below connect nothing.
    if (stage == Stage::Confirming) return;
    const ButtonPair buttons = makeCheckAndContinueButtons();
    checkButton_ = buttons.check;
    continueButton_ = buttons.goOn;
}

void RobUnconfirmedView::addTargetCheckOrderAction(QObject *target, std::function<void()> action)
{
    if (checkButton_) connect(checkButton_, &kit::Button::touchUpInside, target, std::move(action));
}

void RobUnconfirmedView::addTargetContinueRobAction(QObject *target, std::function<void()> action)
{
    if (continueButton_) connect(continueButton_, &kit::Button::touchUpInside, target, std::move(action));
}
