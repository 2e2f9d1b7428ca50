#include "kit/ui/Bands.h"

#include "support/PoolThreads.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

#include <gtest/gtest.h>

// Drawn in bands, a drawing has the pixels it has drawn at once, at every pixel density
// (bands meet on whole device rows: none drawn twice, none left out), and keeps off Qt's
// thread pool.
TEST(Bands, ADrawingInBandsHasThePixelsOfOneDrawingAndStaysOnTheCallingThread)
{
    QImage photo(180, 240, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixelColor(x, y, QColor(x % 256, (y * 3) % 256, (x + y) % 256, 200));
    // A list's scroll bar, and a short one whose bands all lie near one of its ends.
    const QRectF bars[] = {{291.5, 20.3, 2.5, 330.4}, {280.25, 101.7, 2.5, 31.1}};
    const QRectF photoArea(30.5, 15.25, 200.5, 330.75);
    const QRegion dimmed = QRegion(0, 0, 300, 260) + QRegion(40, 260, 200, 120);
    struct Case {
        const char *what;
        // Draws the case once (bands = false) or in bands.
        std::function<void(QPainter &, bool bands)> draw;
    };
    const Case cases[] = {
        {"a translucent antialiased bar",
         [&](QPainter &p, bool bands) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0, 0, 0, 90));
             for (const QRectF &bar : bars) {
                 const auto draw = [&](const QRectF &band) { p.drawRoundedRect(kit::roundedRectForBand(bar, 1.25, band), 1.25, 1.25); };
                 bands ? kit::paintInBands(p, bar, 4, draw) : draw(bar);
             }
         }},
        {"a picture scaled smoothly",
         [&](QPainter &p, bool bands) {
             p.setRenderHint(QPainter::SmoothPixmapTransform);
             const auto draw = [&](const QRectF &) { p.drawImage(photoArea, photo); };
             bands ? kit::paintInBands(p, photoArea, 3, draw) : draw(photoArea);
         }},
        {"a picture through a rounded clip",
         [&](QPainter &p, bool bands) {
             p.setRenderHint(QPainter::Antialiasing);
             QPainterPath rounded;
             rounded.addRoundedRect(QRectF(20, 20, photo.width(), photo.height()), 18, 18);
             p.setClipPath(rounded);
             const QRectF area(QPointF(20, 20), photo.size());
             const auto draw = [&](const QRectF &) { p.drawImage(area.topLeft(), photo); };
             // Many spans on the rows of the corners, few between.
             bands ? kit::paintInBands(p, area, kit::RowSpans(4, 18, 12), draw) : draw(area);
         }},
        {"a dimmed layer",
         [&](QPainter &p, bool bands) {
             const QColor dim(0, 0, 0, 102);
             if (bands) {
                 kit::fillInBands(p, dimmed, dim);
                 return;
             }
             for (const QRect &r : dimmed) p.fillRect(r, dim);
         }},
    };
    int pooledAtOnce = 0;
    for (const Case &c : cases) {
        for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << ratio << " pixels a point");
            QImage once(QSize(300, 400) * ratio, QImage::Format_ARGB32_Premultiplied);
            once.setDevicePixelRatio(ratio);
            once.fill(QColor(250, 240, 230));
            QImage banded = once.copy();
            {
                const kit::test::PoolThreads pool;
                QPainter p(&once);
                c.draw(p, false);
                p.end();
                pooledAtOnce += pool.started() > 0;
            }
            const kit::test::PoolThreads pool;
            {
                QPainter p(&banded);
                c.draw(p, true);
            }
            EXPECT_EQ(pool.started(), 0);
            EXPECT_TRUE(banded == once);
        }
    }
    // Drawn at once, these drawings do reach the pool, and the watch sees its threads.
    EXPECT_GT(pooledAtOnce, 0);
}
