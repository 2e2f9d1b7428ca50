/*
 * Drives a get-code button through one resend wait. start() disables the button and starts a
 * repeating one-second timer, and each changeState() tick rewrites the disabled title with the
 * seconds left. The tick after the count passes kSeconds stops the timer and restores the ready
 * look.
 */
#include "ui/screens/ResendCountdown.h"

#include "kit/ui/Style.h"
#include "kit/ui/views/Button.h"

namespace {
constexpr double kInterval = 1.0;
}

const QString ResendCountdown::kReadyTitle = QStringLiteral("获取验证码");
const QColor ResendCountdown::kReadyTitleColor = kit::rgb(225, 47, 55);
const QColor ResendCountdown::kCountingTitleColor = kit::rgb(166, 166, 166);

ResendCountdown::ResendCountdown(kit::Button *button, QString disabledTitle)
    : button_(button), disabledTitle_(std::move(disabledTitle))
{
}

QString ResendCountdown::disabledTitle(qint64 secondsLeft) const { return disabledTitle_.arg(secondsLeft); }

void ResendCountdown::start()
{
    // Resetting the counter makes a second start() during a running countdown begin again at 60.
    currentTime_ = 0;
    if (button_) button_->setEnabled(false);
    // The lambda captures this; the timer is a member, so it stops with the countdown object.
    timer_.startRepeating(kInterval, [this] { changeState(); });
}

void ResendCountdown::changeState()
{
    kit::Button *button = button_;
    if (button) {
        button->setTitleColor(kCountingTitleColor, kit::ControlState::Disabled);
        // Example: the first tick has currentTime_ 0 and shows "60s…"; the 61st tick has 60 and
        // briefly shows "0s…" before re-enabling.
        button->setTitle(disabledTitle(kSeconds - currentTime_), kit::ControlState::Disabled);
        button->setTitleFontSize(kTitleSize);
    }
    const qint64 old = currentTime_++;
    // Ticks 1 to 60 return here; only when the old value reaches kSeconds does the reset below
    // run.
    if (old < kSeconds) return;
    currentTime_ = 0;
    timer_.stop();
    if (!button) return;
    button->setEnabled(true);
    button->setTitleFontSize(kTitleSize);
    button->setTitle(kReadyTitle);
    // The disabled title goes back to the full count, so the next disable reads 60 before the
    // first tick.
    button->setTitle(disabledTitle(kSeconds), kit::ControlState::Disabled);
    button->setTitleColor(kReadyTitleColor);
}
