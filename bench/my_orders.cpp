// The my-orders list at scale, beside the bid list's bench: an answer of many orders of all seven
// kinds taken in by the waiting tab's list source, its table reloaded with the real row cells and
// heights measured from them, and the first frame drawn, offscreen.
//
//   taskset -c 2 bench_my_orders --benchmark_counters_tabular=true
//
// AnswerToFirstFrame/rows: a refresh answer of `rows` orders taken in (a model per row, in place
// of the previous answer's), the table reloaded and the first frame drawn. Target: 8 ms at 1,000
// rows. Counters: the medians of its parts (answer_ms, reload_ms, draw_ms), and what the main
// thread still does after the frame (the previous answer's rows and models let go), run between
// iterations outside the time, as after_frame_ms.
// A tenth of the rows carry a JSON null, as server rows do.

#include "BenchMain.h"
#include "FrameStats.h"
#include "ListScreen.h"

#include "myorders/MyOrdersRegistration.h"
#include "myorders/list/ZQBidWaitOrderViewSource.h"


#include <QCoreApplication>
#include <QElapsedTimer>

#include <vector>

#include <benchmark/benchmark.h>

namespace {

// An order of the kind, its texts of varying length as real orders have.
QVariantMap orderRow(int n)
{
    const int kind = n % 7 + 1;
    const QStringList places = {"北京市朝阳区望京", "上海市浦东新区张江高科技园区", "广州市天河区珠江新城",
                                "深圳市南山区科技园"};
    const QString place = places[n % places.size()];
    QVariantMap row{{"displayType", QString::number(kind)},
                    {"orderId", QString::number(660000 + n)},
                    {"orderState", 1},
                    {"time", QString("2026-03-%1 10:%2").arg(1 + n % 28, 2, 10, QChar('0')).arg(n % 60, 2, 10, QChar('0'))},
                    {"title", QString("订单%1").arg(n)},
                    {"customerName", QString("客户%1").arg(n % 97)},
                    {"phone", QString("1380013%1").arg(n % 10000, 4, 10, QChar('0'))},
                    {"refundText", n % 10 == 0 ? QVariant::fromValue(nullptr) : QVariant("未退单")}};
    switch (kind) {
    case 1: row.insert({{"budget", "8-12万"}, {"location", place}, {"space", "120平米"}, {"type", "半包"}}); break;
    case 2: row.insert({{"location", place}, {"business", n % 4 ? "餐饮服务" : ""}, {"endTime", "一个月内"}}); break;
    case 3:
        row.insert({{"location", place},
                    {"agencyTime", "需要代理记账"},
                    {"agencyLocation", "需要代理地址"},
                    {"business", "软件开发"},
                    {"endTime", "一周内"}});
        break;
    case 4:
        row.insert({{"consultCategory", "餐饮"},
                    {"budget", "20-50万"},
                    {"investKeywords", QString("奶茶 火锅 便利店 ").repeated(1 + n % 3)}});
        break;
    case 5:
        row.insert({{"employTime", "长期"}, {"location", place}, {"age", "30-45岁"}, {"startTime", "2026-04-01"}});
        break;
    case 6:
        row.insert({{"cleanSpace", "120平米"}, {"location", place}, {"needTools", "自带"}, {"serveTime", "周六上午"}});
        break;
    default: addAttributeRows(row, n); break;
    }
    return row;
}

// Each answer is a new one, as from the server: its rows are the answer's own.
QVariantMap orderAnswer(int rows)
{
    QVariantList list;
    list.reserve(rows);
    for (int n = 0; n < rows; ++n) list << orderRow(n);
    return {{"data", list}, {"other", QVariantMap{{"pageCount", 100}}}};
}

struct Screen : ListScreen<ZQBidWaitOrderViewSource> {
    Screen() : ListScreen(registerMyOrders) {}

    void takeAnswer(const QVariantMap &answer) { takeRefreshAnswer(source->dataSource().get(), answer); }
};

Screen &screen() { return sharedScreen<Screen>(); }

void BM_AnswerToFirstFrame(benchmark::State &state)
{
    Screen &s = screen();
    const int rows = int(state.range(0));
    std::vector<double> ms;
    std::vector<double> answer, reload, draw; // its parts
    std::vector<double> after;
    QElapsedTimer clock;
    // The list holds an earlier answer, as it does when the merchant pulls to refresh.
    s.takeAnswer(orderAnswer(rows));
    s.table->reloadData();
    s.draw();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        QVariantMap next = orderAnswer(rows);
        s.table->setContentOffset({0, 0});
        state.ResumeTiming();
        clock.start();
        s.takeAnswer(next);
        next = {}; // the data source keeps the answer, as the request layer's does
        const qint64 taken = clock.nsecsElapsed();
        s.table->reloadData();
        const qint64 reloaded = clock.nsecsElapsed();
        s.draw();
        const qint64 drawn = clock.nsecsElapsed();
        ms.push_back(double(drawn) / 1e6);
        answer.push_back(double(taken) / 1e6);
        reload.push_back(double(reloaded - taken) / 1e6);
        draw.push_back(double(drawn - reloaded) / 1e6);
        state.PauseTiming();
        clock.start();
        QCoreApplication::processEvents();
        after.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.ResumeTiming();
    }
    benchframes::frameCounters(state, ms);
    state.counters["answer_ms"] = benchframes::percentile(answer, 0.5);
    state.counters["reload_ms"] = benchframes::percentile(reload, 0.5);
    state.counters["draw_ms"] = benchframes::percentile(draw, 0.5);
    state.counters["after_frame_ms"] = benchframes::percentile(after, 0.5);
    state.counters["rows"] = double(s.source->modelArray().size());
}
BENCHMARK(BM_AnswerToFirstFrame)->ArgName("rows")->Arg(1000)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerToFirstFrame)->ArgName("rows")->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithApplication(argc, argv); }
