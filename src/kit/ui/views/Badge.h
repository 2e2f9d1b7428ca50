#pragma once

#include "kit/ui/views/Button.h"
#include "kit/ui/views/View.h"

#include <QPointer>

// A badge: a short text (usually a count) in a coloured pill.
//
//   auto *badge = new kit::Badge;
//   badge->attachTo(menuButton, kit::HorizontalAlignment::Right, kit::VerticalAlignment::Top);
//   badge->setMaxNumber(99);
//   badge->setText(QString::number(unread));   // "150" shows as "99+", "0" hides the badge
//
// Attached to a view, the badge is centred on the chosen point of that view's frame (its
// top-right corner above) and follows it; it lives beside the view, in the same superview, so
// that it may stick out of the view. Not attached, it draws in its own bounds. Main thread only.
namespace kit {

class Badge : public View {
    Q_OBJECT
public:
    explicit Badge(QWidget *parent = nullptr);
    ~Badge() override;

    QString text() const { return text_; }
    void setText(const QString &text);
    // A number text above this shows as the number followed by "+" (0: no limit).
    int maxNumber() const { return max_; }
    void setMaxNumber(int max);
    // What the badge shows for its text.
    QString displayedText() const;
    // Hidden while the text is "0" or empty (default on).
    bool hidesWhenZero() const { return hidesWhenZero_; }
    void setHidesWhenZero(bool hides);

    QColor badgeColor() const { return badgeColor_; }
    void setBadgeColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setFontSize(double size);

    void attachTo(QWidget *anchor, HorizontalAlignment horizontal = HorizontalAlignment::Right,
                  VerticalAlignment vertical = VerticalAlignment::Top);
    QWidget *anchor() const { return anchor_; }

    QSizeF intrinsicContentSize() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void place();

    QString text_;
    int max_ = 99;
    bool hidesWhenZero_ = true;
    QColor badgeColor_ = QColor(255, 59, 48);
    QColor textColor_ = Qt::white;
    QPointer<QWidget> anchor_;
    HorizontalAlignment hAlign_ = HorizontalAlignment::Right;
    VerticalAlignment vAlign_ = VerticalAlignment::Top;
};

} // namespace kit
