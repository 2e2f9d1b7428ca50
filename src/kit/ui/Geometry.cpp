/*
 * Bridges fractional layout frames and integer widget geometry. setFrame() stores the exact frame
 * as a dynamic property on the widget and applies its rounded edges. frameOf() returns that stored
 * frame only while the widget's geometry still equals its rounding, and otherwise falls back to
 * the integer geometry.
 */
#include "kit/ui/Geometry.h"

#include "kit/ui/constraints/Layout.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace kit {

namespace {
const char *const kFrameProperty = "kitExactFrame";
}

QRectF insetRect(const QRectF &rect, const EdgeInsets &insets)
{
    return QRectF(rect.x() + insets.left, rect.y() + insets.top, rect.width() - insets.horizontal(),
                  rect.height() - insets.vertical());
}

// Rounds each edge rather than the size, so two frames that share an edge at 33.3 both put it at
// 33. A positive size that would collapse is widened to one pixel: x 10.0 with width 0.4 gives
// edges that both round to 10, so the right edge becomes 11.
QRect roundedFrame(const QRectF &frame)
{
    const double w = std::max(0.0, frame.width());
    const double h = std::max(0.0, frame.height());
    const int x0 = int(std::lround(frame.x()));
    const int y0 = int(std::lround(frame.y()));
    int x1 = int(std::lround(frame.x() + w));
    int y1 = int(std::lround(frame.y() + h));
    if (w > 0 && x1 == x0) x1 = x0 + 1;
    if (h > 0 && y1 == y0) y1 = y0 + 1;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRectF frameOf(const QWidget *widget)
{
    if (!widget) return {};
    const QVariant v = widget->property(kFrameProperty);
    if (v.isValid()) {
        const QRectF exact = v.toRectF();
        if (roundedFrame(exact) == widget->geometry()) return exact;
    }
    return QRectF(widget->geometry());
}

void setFrame(QWidget *widget, const QRectF &frame)
{
    if (!widget) return;
    QRectF f = frame;
    // Negative and NaN sizes both fail the > 0 test and become 0.
    if (!(f.width() > 0)) f.setWidth(0);
    if (!(f.height() > 0)) f.setHeight(0);
    widget->setProperty(kFrameProperty, f);
    const QRect r = roundedFrame(f);
    if (widget->geometry() == r) return;
    const bool resized = widget->size() != r.size();
    widget->setGeometry(r);
    // A hidden widget hears of its new size only when shown; its layout should not wait.
    if (resized && !widget->isVisible()) setNeedsLayout(widget);
}

QRectF boundsOf(const QWidget *widget)
{
    return QRectF(QPointF(0, 0), frameOf(widget).size());
}

} // namespace kit
