#pragma once

#include <QRectF>
#include <QSizeF>

// The phone screen the app is laid out for: 375 x 667 points unless set otherwise, and its
// scale (device pixels per point, 2 unless set), used to draw images and hairlines sharply.
//
//   const double w = kit::Screen::width();
//   line->setFrame({0, 0, w, 1.0 / kit::Screen::scale()});
//
// Main thread only. Tests and the app may change both at start-up.
namespace kit {

class Screen {
public:
    static QSizeF size();
    static void setSize(const QSizeF &size);
    static double width() { return size().width(); }
    static double height() { return size().height(); }
    static QRectF bounds() { return QRectF(QPointF(0, 0), size()); }

    static double scale();
    static void setScale(double scale);
};

} // namespace kit
