// Drawing in bands (kit/ui/Bands.h) against drawing at once, for drawings the size of a phone's
// window (390 × 844 points) at 3 pixels a point: each band is a clip set up and the drawing
// made again through it, where at once the raster engine hands the blend to Qt's thread pool
// and waits for it. Time is the wall time a drawing takes the calling thread; CPU the process's
// CPU time, the pool's threads included.
//
//   taskset -c 0,1 bench_bands --benchmark_counters_tabular=true
//
// Each benchmark runs at once (/0) and in bands (/1); RoundedPicture's second number is the
// size (/0 a thumbnail, /1 a window-wide picture). Target: in bands, no more wall time than
// at once on two otherwise idle CPUs, and less CPU.

#include "BenchMain.h"
#include "kit/ui/Bands.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

namespace {

constexpr double kRatio = 3.0;
const QSizeF kWindow(390, 844);

QImage canvas()
{
    QImage image((kWindow * kRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kRatio);
    image.fill(QColor(250, 240, 230));
    return image;
}

QImage pattern(QSize size, double ratio = 1.0)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 9) % 256, (y * 7) % 256, 90, 160 + (x + y) % 90));
    image.setDevicePixelRatio(ratio);
    return image;
}

// Runs `draw(painter, inBands)` on a window-sized picture each iteration.
template <typename Draw>
void run(benchmark::State &state, Draw &&draw)
{
    QImage image = canvas();
    const bool inBands = state.range(0) != 0;
    for (auto _ : state) {
        QPainter painter(&image);
        draw(painter, inBands);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The vertical scroll bar of a long list: a translucent rounded bar.
void BM_ScrollBar(benchmark::State &state)
{
    const QRectF bar(385.5, 120.3, 2.5, 560.7);
    run(state, [&](QPainter &p, bool inBands) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        const auto draw = [&](const QRectF &band) { p.drawRoundedRect(kit::roundedRectForBand(bar, 1.25, band), 1.25, 1.25); };
        inBands ? kit::paintInBands(p, bar, 4, draw) : draw(bar);
    });
}

// A photo scaled smoothly over the width of the window.
void BM_ScaledPhoto(benchmark::State &state)
{
    const QImage photo = pattern({1200, 1600});
    const QRectF target(0, 0, 390, 520);
    run(state, [&](QPainter &p, bool inBands) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const auto draw = [&](const QRectF &) { p.drawImage(target, photo); };
        inBands ? kit::paintInBands(p, target, 3, draw) : draw(target);
    });
}

// A stretchable background over the whole window: nine slices of a small picture.
void BM_NineSlices(benchmark::State &state)
{
    const QImage small = pattern({60, 60}, 2.0);
    const QRectF target(0, 0, 390, 844);
    run(state, [&](QPainter &p, bool inBands) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const auto draw = [&](const QRectF &) {
            const double xs[] = {0, 10, 380, 390}, ys[] = {0, 10, 834, 844};
            const int sx[] = {0, 20, 40, 60}, sy[] = {0, 20, 40, 60};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    p.drawImage(QRectF(xs[c], ys[r], xs[c + 1] - xs[c], ys[r + 1] - ys[r]), small,
                                QRectF(sx[c], sy[r], sx[c + 1] - sx[c], sy[r + 1] - sy[r]));
        };
        inBands ? kit::paintInBands(p, target, 3, draw) : draw(target);
    });
}

// A picture through rounded corners: a thumbnail, and one as wide as the window.
void BM_RoundedPicture(benchmark::State &state)
{
    const QSizeF size = state.range(1) != 0 ? QSizeF(374, 600) : QSizeF(110, 110);
    const QImage picture = pattern((size * kRatio).toSize(), kRatio);
    const QPointF at(8, 100);
    run(state, [&](QPainter &p, bool inBands) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(at, picture.deviceIndependentSize()), 16, 16);
        p.setClipPath(rounded);
        const QRectF area(at, picture.deviceIndependentSize());
        const auto draw = [&](const QRectF &) { p.drawImage(at, picture); };
        inBands ? kit::paintInBands(p, area, kit::RowSpans(4, 16, 12), draw) : draw(area);
    });
}

// A dimmed layer over the whole window.
void BM_DimmedLayer(benchmark::State &state)
{
    const QRect window(QPoint(0, 0), kWindow.toSize());
    run(state, [&](QPainter &p, bool inBands) {
        const QColor dim(0, 0, 0, 102);
        inBands ? kit::fillInBands(p, window, dim) : p.fillRect(window, dim);
    });
}

} // namespace

BENCHMARK(BM_ScrollBar)->Arg(0)->Arg(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaledPhoto)->Arg(0)->Arg(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NineSlices)->Arg(0)->Arg(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundedPicture)->ArgsProduct({{0, 1}, {0, 1}})->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DimmedLayer)->Arg(0)->Arg(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) { return runBenchmarksWithApplication(argc, argv); }
