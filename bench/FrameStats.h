#pragma once

#include "kit/ui/table/TableView.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

// Frame timings of the table benchmarks, in milliseconds a frame.
namespace benchframes {

// The value below which `share` of the samples lie (nearest rank).
inline double percentile(std::vector<double> samples, double share)
{
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = size_t(std::clamp(share * double(samples.size()), 1.0, double(samples.size())));
    return samples[rank - 1];
}

// The counters every frame benchmark reports: frames, mean, 99th percentile and maximum.
inline void frameCounters(benchmark::State &state, const std::vector<double> &ms)
{
    double total = 0;
    for (double m : ms) total += m;
    state.counters["frames"] = double(ms.size());
    state.counters["mean_ms"] = ms.empty() ? 0 : total / double(ms.size());
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1.0);
}

// One scroll from the current top to the end at `step` points a frame, each frame (the offset
// moved, then `draw()`) timed into `ms`.
template <class Draw>
void scrollToTheEnd(kit::TableView *table, double step, Draw draw, std::vector<double> &ms)
{
    QElapsedTimer clock;
    for (double y = step;; y += step) {
        // The end moves while rows are measured: read it every frame.
        const double end = table->maximumContentOffset().y();
        clock.start();
        table->setContentOffset({0, std::min(y, end)});
        draw();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (y >= end) break;
    }
}

} // namespace benchframes
