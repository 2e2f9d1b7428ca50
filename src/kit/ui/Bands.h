#pragma once

#include <QColor>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>

// Drawing in bands of a few rows, so that Qt's raster engine keeps the drawing on the calling
// thread.
//
//   kit::fillInBands(painter, event->region(), background);
//   kit::paintInBands(painter, photoRect, 3, [&](const QRectF &) { painter.drawImage(photoRect, photo); });
//
// The engine hands every blend of 96 spans or more (a span: a run of pixels of one row that get
// the same cover) to Qt's global thread pool and waits for it. On a busy machine, waking a pool
// thread and waiting for its turn costs the main thread more than the blend itself: a translucent
// fill, an antialiased shape, a picture scaled or drawn through a rounded clip, each of a few
// dozen rows. Clipped to a band, a drawing blends only the spans of the band's rows, and the
// caller says how many a row of its drawing has at most; the pixels stay those of one drawing.
namespace kit {

// A blend of this many spans stays with the caller.
inline constexpr int kMostSpansInABlend = 95;

// How many spans a row of a drawing makes at most, the painter's clip included: `inside` on
// every row but those within `endHeight` (in the painter's coordinates) of its top or bottom,
// which make `atEnds` (a rounded corner's rows: one for each part-covered pixel of its arc).
struct RowSpans {
    RowSpans(int all) : inside(all), atEnds(all) {} // implicit: a number alone holds for every row
    RowSpans(int inside, double endHeight, int atEnds) : inside(inside), endHeight(endHeight), atEnds(atEnds) {}

    int inside;
    double endHeight = 0;
    int atEnds;
};

// The bands that cover what can show of `area` (in the painter's coordinates), whole device rows
// each, as many rows as `spans` leaves under kMostSpansInABlend; none when one band would do, or
// when the painter turns or shears its drawing (its rows are not the device's).
inline QList<QRectF> bandsAcross(const QPainter &painter, const QRectF &area, RowSpans spans)
{
    const QTransform toDevice = painter.deviceTransform();
    if (area.isEmpty() || toDevice.type() > QTransform::TxScale || !toDevice.isInvertible()) return {};
    const auto rowsFor = [](int perRow) { return std::max(1, kMostSpansInABlend / std::max(1, perRow)); };
    const int insideRows = rowsFor(spans.inside);
    const int endRows = rowsFor(std::max(spans.inside, spans.atEnds));
    // Only the rows that can show count: those within the painter's clip and the region being
    // painted (a tall picture in a list, a zoomed photo).
    const QRect whole = toDevice.mapRect(area).toAlignedRect();
    QRect device = whole;
    if (painter.hasClipping()) device &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
    if (const QPaintEngine *engine = painter.paintEngine(); engine && !engine->systemClip().isEmpty())
        device &= engine->systemClip().boundingRect(); // in device pixels
    if (device.height() <= endRows) return {};
    // The device rows [insideTop, insideEnd) are clear of the drawing's ends.
    const int endDeviceRows = spans.endHeight > 0 ? int(std::ceil(spans.endHeight * std::abs(toDevice.m22()))) + 1 : 0;
    const int insideTop = whole.top() + endDeviceRows;
    const int insideEnd = whole.bottom() + 1 - endDeviceRows;
    const QTransform toLogical = toDevice.inverted();
    QList<QRectF> bands;
    bands.reserve((device.height() + insideRows - 1) / insideRows + 2 * ((endDeviceRows + endRows - 1) / endRows));
    for (int top = device.top(); top <= device.bottom();) {
        const bool inside = top >= insideTop && top + insideRows <= insideEnd;
        const int rows = std::min(inside ? insideRows : endRows, device.bottom() + 1 - top);
        bands.append(toLogical.mapRect(QRectF(device.left(), top, device.width(), rows)));
        top += rows;
    }
    return bands;
}

// Draws what `draw(band)` draws, once for each band across `area`, clipped to it; `draw(area)`
// alone when one drawing does. `spans`: how many spans a row of the drawing makes at most (an
// antialiased edge makes up to two, a rounded corner more).
//
// The clip keeps a picture's drawing to the band's rows, but not a shape's outline: the engine
// outlines the whole shape for every band and drops the rows outside. A shape taller than a
// few bands draws only what the band needs (see roundedRectForBand).
template <typename Draw>
void paintInBands(QPainter &painter, const QRectF &area, RowSpans spans, Draw &&draw)
{
    const QList<QRectF> bands = bandsAcross(painter, area, spans);
    if (bands.isEmpty()) {
        draw(area);
        return;
    }
    for (const QRectF &band : bands) {
        painter.save();
        painter.setClipRect(band, Qt::IntersectClip);
        draw(band);
        painter.restore();
    }
}

// The part of a rounded rect (corner radius `radius`) a band needs: `rect` cut short well
// beyond the band's rows. Its rows within the band are those of the whole rect (a cut end and
// its corners lie outside the band); `rect` itself when no end is cut.
inline QRectF roundedRectForBand(const QRectF &rect, double radius, const QRectF &band)
{
    const double margin = 2 * radius + 1;
    const bool cutTop = band.top() - margin > rect.top();
    const bool cutBottom = band.bottom() + margin < rect.bottom();
    if (!cutTop && !cutBottom) return rect;
    const double top = cutTop ? band.top() - margin : rect.top();
    const double bottom = cutBottom ? band.bottom() + margin : rect.bottom();
    return QRectF(rect.left(), top, rect.width(), bottom - top);
}

// Fills a region with one colour: one span a row, and a band is a fill of its own.
inline void fillInBands(QPainter &painter, const QRegion &region, const QColor &color)
{
    for (const QRect &r : region) {
        const QList<QRectF> bands = bandsAcross(painter, r, 1);
        if (bands.isEmpty()) painter.fillRect(r, color);
        for (const QRectF &band : bands) painter.fillRect(band & QRectF(r), color);
    }
}

} // namespace kit
