#include "grab/outcome/RobUnconfirmedView.h"

#include "kit/ui/views/Button.h"

namespace {
namespace style {
constexpr double buttonLeft = 20;
constexpr double buttonHeight = 44;
constexpr double sideMargins = 60; // both buttons share the width less this
constexpr double secondLeft = 40;  // the second button's left, after the first one's width
} // namespace style

const QString kImage = QStringLiteral("robOrder_confirming");

QString headlineOf(RobUnconfirmedView::Stage stage)
{
    return stage == RobUnconfirmedView::Stage::Confirming ? QStringLiteral("正在确认抢单结果...")
                                                          : QStringLiteral("抢单结果暂未确认");
}

QString hintOf(RobUnconfirmedView::Stage stage)
{
    return stage == RobUnconfirmedView::Stage::Confirming
               ? QStringLiteral("网络不稳定，暂未收到抢单结果\n结果确认后会在这里显示，请稍候")
               : QStringLiteral("抢单成功的订单会出现在 \"我的抢单\" 中\n请稍后查看，不必重复抢单");
}
} // namespace

RobUnconfirmedView::RobUnconfirmedView(Stage stage, QWidget *parent)
    : RobOutcomeView(kImage, headlineOf(stage), hintOf(stage), 2, parent), stage_(stage)
{
    if (stage == Stage::Confirming) return;
    const double half = (width() - style::sideMargins) / 2;
    checkButton_ = makeButton(QStringLiteral("robOrder_checkOrderNormal"), QStringLiteral("robOrder_checkOrderPress"),
                              QStringLiteral("查看订单"), kRed, QRectF(style::buttonLeft, buttonTop(), half, style::buttonHeight));
    continueButton_ = makeButton(QStringLiteral("continueRob_shortNormal"), QStringLiteral("continueRob_shortPress"),
                                 QStringLiteral("继续抢单"), Qt::white,
                                 QRectF(half + style::secondLeft, buttonTop(), half, style::buttonHeight));
}

void RobUnconfirmedView::addTargetCheckOrderAction(QObject *target, std::function<void()> action)
{
    if (checkButton_) connect(checkButton_, &kit::Button::touchUpInside, target, std::move(action));
}

void RobUnconfirmedView::addTargetContinueRobAction(QObject *target, std::function<void()> action)
{
    if (continueButton_) connect(continueButton_, &kit::Button::touchUpInside, target, std::move(action));
}
