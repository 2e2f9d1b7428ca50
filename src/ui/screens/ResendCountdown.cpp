#include "ui/screens/ResendCountdown.h"

#include "kit/ui/Style.h"
#include "kit/ui/views/Button.h"

namespace {
namespace style {
const QColor countingTitle = kit::rgb(166, 166, 166);
const QColor readyTitle = kit::rgb(225, 47, 55);
constexpr double titleSize = 12;
constexpr double interval = 1.0;
} // namespace style
const QString kReadyTitle = QStringLiteral("获取验证码");
} // namespace

ResendCountdown::ResendCountdown(kit::Button *button, QString disabledTitle)
    : button_(button), disabledTitle_(std::move(disabledTitle))
{
}

QString ResendCountdown::disabledTitle(qint64 secondsLeft) const { return disabledTitle_.arg(secondsLeft); }

void ResendCountdown::start()
{
    currentTime_ = 0;
    if (button_) button_->setEnabled(false);
    timer_.startRepeating(style::interval, [this] { changeState(); });
}

void ResendCountdown::changeState()
{
    kit::Button *button = button_;
    if (button) {
        button->setTitleColor(style::countingTitle, kit::ControlState::Disabled);
        button->setTitle(disabledTitle(kSeconds - currentTime_), kit::ControlState::Disabled);
        button->setTitleFontSize(style::titleSize);
    }
    const qint64 old = currentTime_++;
    if (old < kSeconds) return;
    currentTime_ = 0;
    timer_.stop();
    if (!button) return;
    button->setEnabled(true);
    button->setTitleFontSize(style::titleSize);
    button->setTitle(kReadyTitle);
    button->setTitle(disabledTitle(kSeconds), kit::ControlState::Disabled);
    button->setTitleColor(style::readyTitle);
}
