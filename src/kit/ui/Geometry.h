#pragma once

#include <QMarginsF>
#include <QRectF>

class QWidget;

// Geometry in points: one point is one logical pixel of the phone-sized window.
//
// Widgets keep integer geometry, but layout works in fractions (a 0.5-point hairline, a third of
// a width). setFrame() remembers the exact frame and gives the widget its rounded edges, so
// that neighbours that share an edge still touch; frameOf() answers the exact frame while the
// widget's geometry has not been changed behind its back. Main thread only.
namespace kit {

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    bool operator==(const EdgeInsets &) const = default;
    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    double horizontal() const { return left + right; }
    double vertical() const { return top + bottom; }
};

// The rectangle shrunk by the insets (grown by negative ones).
QRectF insetRect(const QRectF &rect, const EdgeInsets &insets);

// The exact frame of a widget in its parent's coordinates.
QRectF frameOf(const QWidget *widget);
// Places a widget at an exact frame: its geometry becomes the rounded edges (a size above 0
// that rounds to nothing keeps one pixel, so hairlines stay visible).
void setFrame(QWidget *widget, const QRectF &frame);
// The rounded geometry setFrame() would give.
QRect roundedFrame(const QRectF &frame);
// (0, 0, frame size).
QRectF boundsOf(const QWidget *widget);

} // namespace kit
