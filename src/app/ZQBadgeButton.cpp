#include "app/ZQBadgeButton.h"

#include "kit/ui/views/Badge.h"

ZQBadgeButton::ZQBadgeButton(const QRectF &frame, QWidget *parent) : kit::Button(parent)
{
    setFrame(frame);
    badgeView_ = new kit::Badge(this);
}

ZQBadgeButton::~ZQBadgeButton()
{
    // The badge may live beside the button, in its superview: it goes with the button.
    if (badgeView_ && badgeView_->parentWidget() != this) badgeView_->deleteLater();
}
