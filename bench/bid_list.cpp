// The grabbable-bid list at scale: 1,000 bids of all seven kinds in the list source and its
// table, with the real row cells and heights measured from them, offscreen, one frame at a time
// (offset moved, new rows configured and laid out, the window drawn).
//
//   taskset -c 2 bench_bid_list --benchmark_counters_tabular=true
//
// AnswerToFirstFrame: a refresh answer of 1,000 rows taken in (a model per row, the height
// cache cleared), the table reloaded and the first frame drawn; ReloadToFirstFrame: the reload
// and the first frame alone. Target: within one 16 ms frame.
// ScrollEndToEnd: a reload, then from the top to the end at `step` points a frame; the worst
// frame is the 99th percentile of all frames. Target: under 8 ms a frame.

#include "BenchMain.h"
#include "bidlist/BidListRegistration.h"
#include "bidlist/list/ZQBidServiceListDataSource.h"
#include "bidlist/list/ZQBidServiceListTableViewSource.h"

#include "foundation/integration/BelvixIntegration.h"
#include "kit/core/Debug.h"

#include "FrameStats.h"
#include "ListScreen.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000;

// A row of the kind, its texts of varying length as real bids have.
QVariantMap benchRow(int n)
{
    const int kind = n % 7 + 1;
    const QStringList places = {"北京市朝阳区望京", "上海市浦东新区张江高科技园区", "广州市天河区珠江新城",
                                "深圳市南山区科技园"};
    const QString place = places[n % places.size()];
    QVariantMap row{{"displayType", QString::number(kind)},
                    {"bidId", QString::number(880000 + n)},
                    {"pushId", QString::number(550000 + n)},
                    {"bidState", n % 5 == 4 ? "1" : "0"},
                    {"time", QString("03-%1 10:%2").arg(1 + n % 28, 2, 10, QChar('0')).arg(n % 60, 2, 10, QChar('0'))},
                    {"title", QString("订单%1").arg(n)},
                    {"fee", QString::number(5 + n % 26)},
                    {"originFee", QString::number(30 + n % 20)}};
    switch (kind) {
    case 1: row.insert({{"budget", "8-12万"}, {"location", place}, {"space", "120平米"}, {"type", "半包"}}); break;
    case 2: row.insert({{"location", place}, {"business", n % 4 ? "餐饮服务" : ""}}); break;
    case 3:
        row.insert({{"location", place},
                    {"agencyTime", "需要代理记账"},
                    {"agencyLocation", "需要代理地址"},
                    {"business", "软件开发"}});
        break;
    case 4:
        row.insert({{"budget", "20-50万"}, {"investKeywords", QString("奶茶 火锅 便利店 ").repeated(1 + n % 3)}});
        break;
    case 5:
        row.insert(
            {{"employTime", "长期"}, {"location", place}, {"budget", "4000-6000元/月"}, {"startTime", "2026-04-01"}});
        break;
    case 6: row.insert({{"cleanSpace", "120平米"}, {"location", place}, {"serveTime", "周六上午"}}); break;
    default: addAttributeRows(row, n); break;
    }
    return row;
}

struct Screen : ListScreen<ZQBidServiceListTableViewSource> {
    QVariantMap answer;

    Screen() : ListScreen(registerBidList)
    {
        QVariantList rows;
        for (int n = 0; n < kRows; ++n) rows << benchRow(n);
        answer = {{"data", rows}};
        takeAnswer();
        table->reloadData();
    }

    void takeAnswer() { takeRefreshAnswer(source->listDataSource(), answer); }
};

Screen &screen() { return sharedScreen<Screen>(); }

// Arg 1: the answer is taken in first (a model per row); 0: the reload alone.
void BM_ReloadToFirstFrame(benchmark::State &state)
{
    Screen &s = screen();
    std::vector<double> ms;
    QElapsedTimer clock;
    for (auto _ : state) {
        state.PauseTiming();
        s.table->setContentOffset({0, 0});
        state.ResumeTiming();
        clock.start();
        if (state.range(0) == 1) s.takeAnswer();
        s.table->reloadData();
        s.draw();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    benchframes::frameCounters(state, ms);
    state.counters["rows"] = double(s.source->modelArray().size());
}
BENCHMARK(BM_ReloadToFirstFrame)->ArgName("answer")->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

// Each iteration is one pass: a reload, then the scroll from the top to the end at `step`
// points a frame.
void BM_ScrollEndToEnd(benchmark::State &state)
{
    Screen &s = screen();
    const double step = double(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        s.table->setContentOffset({0, 0});
        s.table->reloadData();
        s.draw();
        benchframes::scrollToTheEnd(s.table, step, [&] { s.draw(); }, ms);
    }
    benchframes::frameCounters(state, ms);
    state.counters["content_height"] = s.table->contentSize().height();
    state.counters["cells_made"] = s.table->cellsMade();
}
BENCHMARK(BM_ScrollEndToEnd)->Arg(40)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollEndToEnd)->Arg(120)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithApplication(argc, argv); }
