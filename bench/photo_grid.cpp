// The evidence picker's grid on an album of 1,000 photos of 4000 × 3000 pixels, offscreen: the
// picker opened on the library, then the grid scrolled from the top to the end one frame at a
// time (offset moved, the thumbnails that finished decoding shown, the window drawn), a frame
// every 1/60 s as a display paces a scroll (between frames the program takes its events, as
// it would while waiting for the display).
// A frame is timed on the wall clock (mean_ms, p99_ms, max_ms: what a person waits, which a
// busy machine stretches) and by the main thread's own processor time (cpu_mean_ms,
// cpu_p99_ms: what the frame costs).
//
//   taskset -c 2,3 bench_photo_grid --benchmark_counters_tabular=true
//
// The photos are made once per run in a temporary folder (a few different pictures, copied
// under 1,000 names with their own dates). Thumbnails decode on the library's thread pool; a
// frame counts only the main thread's work. Targets, on two processors: wall p99 ≤ 16.7 ms a
// frame and at 20 points a frame shown_share ≥ 0.9, and a peak
// resident memory (peak_rss_mb, the process's high-water mark, generation included) under
// 400 MB. shown_share is how many of the cells on screen showed their thumbnail, over all
// frames; thumbs_loaded how many thumbnails hold a picture at the end.

#include "BenchMain.h"

#include "photos/browser/PVGridCell.h"
#include "photos/browser/PVGridViewController.h"
#include "photos/browser/PVPhotoBrowser.h"
#include "photos/picker/ZQBidPhotoPicker.h"

#include "kit/core/Paths.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/windows/Window.h"
#include "support/PhotoFixtures.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimeZone>

#include <algorithm>
#include <ctime>
#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPhotos = 1000;
constexpr QSize kPhotoSize(4000, 3000);

double peakResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The library's folder, made once.
struct Library {
    QTemporaryDir root;
    QTemporaryDir pictures;
    std::shared_ptr<kit::PhotoLibrary> library;

    Library()
    {
        kit::Paths::setRoot(root.path());
        const QColor colours[] = {QColor(231, 111, 81), QColor(42, 157, 143), QColor(233, 196, 106), QColor(38, 70, 83)};
        QList<QByteArray> jpegs;
        for (int i = 0; i < 4; ++i)
            jpegs << kit::test::jpegWithOrientation(kit::test::markedPicture(kPhotoSize, colours[i]), i == 3 ? 6 : 0, 85);
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
        for (int i = 0; i < kPhotos; ++i)
            kit::test::writeDatedFile(QDir(pictures.path()).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QChar('0'))),
                                      jpegs[i % jpegs.size()], start.addSecs(i * 60));
        library = std::make_shared<kit::PhotoLibrary>();
        library->setRootFolder(pictures.path());
        library->setAuthorizationStatus(kit::PhotoAuthorization::Authorized);
        kit::PhotoLibrary::replace(library);
    }
};

struct Screen {
    Library photos;
    kit::Window window;
    std::shared_ptr<kit::NavigationController> host = std::make_shared<kit::NavigationController>(std::make_shared<kit::Page>());
    std::shared_ptr<ZQBidPhotoPicker> picker;
    QImage frame{375, 667, QImage::Format_ARGB32_Premultiplied};

    Screen()
    {
        window.setRootPage(host);
        window.makeKeyAndVisible();
        const auto assets = photos.library->fetchAssets(nullptr, kit::AssetMediaType::Image, kit::AssetOrder::NewestFirst);
        picker = std::make_shared<ZQBidPhotoPicker>(assets);
        picker->setPickerController(host->topPage());
        QCoreApplication::processEvents();
    }
    kit::GridView *grid() const { return picker->photoBrowser()->gridController()->collectionView(); }
    void draw()
    {
        QPainter painter(&frame);
        window.render(&painter);
    }
    // Cells on screen and how many of them show their thumbnail.
    std::pair<int, int> shown() const
    {
        int cells = 0, pictures = 0;
        for (kit::GridViewCell *cell : grid()->visibleCells()) {
            ++cells;
            if (auto *c = qobject_cast<PVGridCell *>(cell); c && !c->imageView()->image().isNull()) ++pictures;
        }
        return {cells, pictures};
    }
};

Screen &screen()
{
    static Screen *s = new Screen; // one window for all benchmarks
    return *s;
}

// The main thread's own processor time, in milliseconds: what a frame costs, whatever else the
// machine runs.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> samples, double share)
{
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = size_t(std::clamp(share * double(samples.size()), 1.0, double(samples.size())));
    return samples[rank - 1];
}

// One pass from the top to the end at `step` points a frame.
void BM_PhotoGridScrollEndToEnd(benchmark::State &state)
{
    Screen &s = screen();
    const double step = double(state.range(0));
    std::vector<double> ms;
    std::vector<double> cpu;
    long cells = 0, pictures = 0;
    QElapsedTimer clock, pace;
    constexpr double kFrameMs = 1000.0 / 60;
    for (auto _ : state) {
        s.grid()->setContentOffset({0, 0});
        s.draw();
        pace.start();
        int frame = 0;
        for (double y = step;; y += step) {
            // The next frame's turn: take the events until then (thumbnails decoded meanwhile).
            ++frame;
            if (const qint64 left = qint64(frame * kFrameMs - double(pace.nsecsElapsed()) / 1e6); left > 0) {
                QEventLoop wait;
                QTimer::singleShot(int(left), Qt::PreciseTimer, &wait, &QEventLoop::quit);
                wait.exec();
            }
            const double end = s.grid()->maximumContentOffset().y();
            clock.start();
            const double cpuStart = threadCpuMs();
            s.grid()->setContentOffset({0, std::min(y, end)});
            QCoreApplication::processEvents(); // thumbnails decoded meanwhile arrive
            s.draw();
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            cpu.push_back(threadCpuMs() - cpuStart);
            const auto [c, p] = s.shown();
            cells += c;
            pictures += p;
            if (y >= end) break;
        }
    }
    double total = 0;
    for (double m : ms) total += m;
    state.counters["photos"] = kPhotos;
    state.counters["frames"] = double(ms.size());
    state.counters["mean_ms"] = ms.empty() ? 0 : total / double(ms.size());
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1.0);
    state.counters["cpu_mean_ms"] = cpu.empty() ? 0 : std::accumulate(cpu.begin(), cpu.end(), 0.0) / double(cpu.size());
    state.counters["cpu_p99_ms"] = percentile(cpu, 0.99);
    state.counters["shown_share"] = cells ? double(pictures) / double(cells) : 0;
    int loaded = 0;
    for (const PVPhotoPtr &thumb : s.picker->thumbs()) loaded += !thumb->underlyingImage().isNull();
    state.counters["thumbs_loaded"] = loaded;
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
// 20 points a frame is a steady scroll at 60 frames a second; 60 a quick one.
BENCHMARK(BM_PhotoGridScrollEndToEnd)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoGridScrollEndToEnd)->Arg(60)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithApplication(argc, argv); }
