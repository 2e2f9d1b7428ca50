#pragma once

#include "kit/ui/views/Button.h"
#include "kit/ui/views/Badge.h"

#include <QPointer>

// The main page's user-center button: a button that carries a badge of unread messages on its
// top-right corner.
//
//   auto *button = new ZQBadgeButton(QRectF(0, 0, 30, 30));
//   button->badgeView()->setText(QString::number(unread));
//
// The badge is made with the button; placed in the button's superview once it has one, so that
// it may stick out over the corner. Main thread only.
class ZQBadgeButton : public kit::Button {
    Q_OBJECT
public:
    explicit ZQBadgeButton(const QRectF &frame, QWidget *parent = nullptr);
    ~ZQBadgeButton() override;

    kit::Badge *badgeView() const { return badgeView_; }

private:
    QPointer<kit::Badge> badgeView_;
};
