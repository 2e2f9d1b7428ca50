#include "grab/outcome/ZQRobSuccessView.h"

#include "kit/ui/views/Button.h"

ZQRobSuccessView::ZQRobSuccessView(QWidget *parent)
    : RobOutcomeView(QStringLiteral("robOrder_success"), QStringLiteral("恭喜您，抢单成功!"),
                     QStringLiteral("您可以在 \"我的抢单\" 中查看抢单信息\n也可以继续抢单"), 2, parent)
{
    const ButtonPair buttons = makeCheckAndContinueButtons();
    checkButton_ = buttons.check;
    backBUtton_ = buttons.goOn;
}

void ZQRobSuccessView::addTargetCheckOrderAction(QObject *target, std::function<void()> action)
{
    connect(checkButton_, &kit::Button::touchUpInside, target, std::move(action));
}

void ZQRobSuccessView::addTargetContinueRobAction(QObject *target, std::function<void()> action)
{
    connect(backBUtton_, &kit::Button::touchUpInside, target, std::move(action));
}
