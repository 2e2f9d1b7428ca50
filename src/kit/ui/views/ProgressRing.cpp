/*
 * Draws a progress ring: a full track circle, then over it an arc for the progress that starts at
 * twelve o'clock and runs clockwise. Each setter stores a clamped value and repaints.
 */
#include "kit/ui/views/ProgressRing.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kit {

ProgressRing::ProgressRing(QWidget *parent) : View(parent) { setUserInteractionEnabled(false); }

void ProgressRing::setProgress(double progress)
{
    // Not-a-number becomes 0; an unchanged value skips the repaint.
    progress = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (progress_ == progress) return;
    progress_ = progress;
    update();
}

void ProgressRing::setThicknessRatio(double ratio)
{
    // A not-a-number ratio falls back to the default 0.1.
    thickness_ = std::clamp(std::isnan(ratio) ? 0.1 : ratio, 0.0, 1.0);
    update();
}

void ProgressRing::setRoundedEnds(bool rounded)
{
    rounded_ = rounded;
    update();
}

void ProgressRing::setTrackColor(const QColor &color)
{
    track_ = color;
    update();
}

void ProgressRing::setProgressColor(const QColor &color)
{
    fill_ = color;
    update();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF b = bounds();
    const double radius = std::min(b.width(), b.height()) / 2;
    if (radius <= 0) return;
    // The stroke is at least half a point wide. The ring is inset by half the stroke so the stroke
    // stays inside the bounds: 100×100 bounds with ratio 0.1 give a 5-point stroke on a 95-point
    // circle starting 2.5 in.
    const double width = std::max(0.5, radius * thickness_);
    const QRectF ring(b.center().x() - radius + width / 2, b.center().y() - radius + width / 2, 2 * radius - width,
                      2 * radius - width);
    QPen pen(track_, width, Qt::SolidLine, rounded_ ? Qt::RoundCap : Qt::FlatCap);
    painter.setPen(pen);
    painter.drawEllipse(ring);
    if (progress_ > 0) {
        pen.setColor(fill_);
        painter.setPen(pen);
        // Qt angles are in 1/16 degree, counter-clockwise from three o'clock.
        painter.drawArc(ring, 90 * 16, -int(std::lround(progress_ * 360 * 16)));
    }
}

} // namespace kit
