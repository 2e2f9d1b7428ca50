#pragma once

#include "kit/core/Timer.h"

#include <QColor>
#include <QPointer>
#include <QString>

namespace kit {
class Button;
}

// The resend countdown of a get-code button: once a code was sent the button is disabled and a
// 1-second timer counts; tick n shows "<61 − n>s后重新发送" (the disabled-state title, grey, 12 pt)
// and the 61st tick, 61 seconds after the code was sent, enables the button again with the title
// "获取验证码" in red.
//
//   ResendCountdown countdown_{getValidateButton, QStringLiteral("%1s后重新发送")};
//   countdown_.start();          // the code answer said "sent"
//   …
//   countdown_.currentTime();    // ticks counted so far; 0 before and after a countdown
//
// Runs on kit's main scheduler (tests drive it with ManualTime); stops with its owner.
// Main thread only.
class ResendCountdown {
public:
    static constexpr qint64 kSeconds = 60;
    // The button's look: "获取验证码" in red when ready, the countdown in grey, both at 12 pt.
    static const QString kReadyTitle;
    static const QColor kReadyTitleColor;
    static const QColor kCountingTitleColor;
    static constexpr double kTitleSize = 12;

    // `disabledTitle` holds one "%1" for the seconds left.
    ResendCountdown(kit::Button *button, QString disabledTitle);

    // Disables the button and starts ticking (a countdown under way starts over).
    void start();
    // One tick (the timer's action).
    void changeState();

    qint64 currentTime() const { return currentTime_; }
    bool isRunning() const { return timer_.isActive(); }
    // The disabled-state title for `secondsLeft`.
    QString disabledTitle(qint64 secondsLeft) const;

private:
    QPointer<kit::Button> button_;
    QString disabledTitle_;
    qint64 currentTime_ = 0;
    kit::Timer timer_;
};
