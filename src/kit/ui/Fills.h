#pragma once

#include <QColor>
#include <QPainter>
#include <QPaintDevice>
#include <QRegion>

#include <algorithm>

// Fills a region with one colour in bands of a few rows.
//
//   kit::fillInBands(painter, event->region(), background);
//
// Qt's raster engine hands a fill of many rows to its thread pool; on a busy machine, waking
// its threads and waiting for them costs the main thread more than the fill itself (a dimmed
// layer over a whole window, drawn for every frame of what shows on it). A band stays under
// the size it splits.
namespace kit {

inline void fillInBands(QPainter &painter, const QRegion &region, const QColor &color)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int band = std::max(1, int(64 / ratio)); // 64 device rows
    for (const QRect &r : region)
        for (int y = r.top(); y <= r.bottom(); y += band)
            painter.fillRect(QRect(r.left(), y, r.width(), std::min(band, r.bottom() + 1 - y)), color);
}

} // namespace kit
