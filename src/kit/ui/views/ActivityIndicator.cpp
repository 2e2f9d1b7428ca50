/*
 * Draws a twelve-spoke spinner, advanced by a repeating timer that steps phase_ and repaints.
 * updateTimer alone starts or stops that timer: it runs only while animating_ is set and the
 * widget is visible. It is called from start, stop and the show and hide events, so hiding the
 * spinner or an ancestor pauses the ticking, and showing it resumes. paintEvent reads phase_ to
 * fade the spokes behind the leading one.
 */
#include "kit/ui/views/ActivityIndicator.h"

#include <QPainter>

#include <cmath>

namespace kit {

namespace {
QColor defaultColor(ActivityIndicatorStyle style)
{
    return style == ActivityIndicatorStyle::Gray ? QColor(128, 128, 128) : QColor(Qt::white);
}
} // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style, QWidget *parent)
    : View(parent), style_(style), color_(defaultColor(style))
{
    // Starts hidden, matching hidesWhenStopped's default while not yet animating.
    setHidden(true);
    setUserInteractionEnabled(false);
}

ActivityIndicator::~ActivityIndicator() = default;

void ActivityIndicator::setStyle(ActivityIndicatorStyle style)
{
    style_ = style;
    // Changing the style resets any colour set through setColor.
    color_ = defaultColor(style);
    invalidateIntrinsicContentSize();
    update();
}

void ActivityIndicator::setColor(const QColor &color)
{
    color_ = color;
    update();
}

void ActivityIndicator::startAnimating()
{
    animating_ = true;
    // Showing can fire showEvent, which calls updateTimer too; the explicit call covers the case
    // where visibility does not change.
    if (hidesWhenStopped_) setHidden(false);
    updateTimer();
}

void ActivityIndicator::stopAnimating()
{
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
    updateTimer();
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    hidesWhenStopped_ = hides;
    // Turning the option off does not show a hidden, stopped spinner.
    if (hides && !animating_) setHidden(true);
}

void ActivityIndicator::updateTimer()
{
    // isVisible is false while any ancestor is hidden, so a spinner inside a hidden view does not
    // tick.
    const bool run = animating_ && isVisible();
    // The isActive check keeps a running timer from being restarted on repeated calls.
    if (run && !timer_.isActive()) {
        timer_.startRepeating(1.0 / 12, [this] {
            // Wraps through 0 to 11.
            phase_ = (phase_ + 1) % 12;
            update();
        });
    } else if (!run) {
        timer_.stop();
    }
}

void ActivityIndicator::showEvent(QShowEvent *event)
{
    View::showEvent(event);
    updateTimer();
}

void ActivityIndicator::hideEvent(QHideEvent *event)
{
    View::hideEvent(event);
    updateTimer();
}

QSizeF ActivityIndicator::intrinsicContentSize() const
{
    // WhiteLarge is 37 points square; Gray and White are 20.
    const double side = style_ == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
    return QSizeF(side, side);
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF b = bounds();
    const double side = std::min(b.width(), b.height());
    // Empty bounds draw only the background.
    if (side <= 0) return;
    painter.translate(b.center());
    const double outer = side / 2;
    const double inner = outer * 0.5;
    QPen pen(color_, std::max(1.0, side / 10), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < 12; ++i) {
        // The leading spoke is solid; the ones behind it fade.
        const int age = (phase_ - i + 12) % 12;
        QColor c = color_;
        c.setAlphaF(float(color_.alphaF() * (1.0 - age / 14.0)));
        pen.setColor(c);
        painter.setPen(pen);
        // Spoke 0 points straight up; each following spoke is 30 degrees further clockwise, since
        // y grows downward.
        const double angle = i * M_PI / 6 - M_PI / 2;
        // Spokes run from half the radius outward, with the outer end pulled in by half the pen
        // width so the round cap stays inside the bounds.
        painter.drawLine(QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                         QPointF(std::cos(angle) * (outer - pen.widthF() / 2), std::sin(angle) * (outer - pen.widthF() / 2)));
    }
}

} // namespace kit
