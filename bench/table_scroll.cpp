// Table reloads and scrolling: a table of 1,000 rows of three-label cells whose heights the
// cell-height calculator measures, offscreen, one frame at a time (offset moved, new rows
// configured and laid out, the window drawn).
//
//   taskset -c 2 bench_table_scroll --benchmark_counters_tabular=true
//
// ReloadToFirstFrame: a reload (the height cache cleared, as after every list answer) and the
// first frame drawn, at the top and in the middle of the list. Target: within one 16 ms frame.
// ScrollEndToEnd: a reload, then from the top to the end at `step` points a frame, in several
// passes; the worst frame is the 99th percentile of all frames (the single maximum, which one
// hiccup of the machine sets, is there too). Target: under 8 ms a frame.

#include "BenchMain.h"
#include "foundation/integration/BelvixIntegration.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/table/CellHeightCalculator.h"
#include "kit/ui/table/TableView.h"

#include "FrameStats.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

struct Item {
    QString title;
    QString detail;
    QString time;
};
using ItemPtr = std::shared_ptr<Item>;

class ThreeLabelCell : public kit::TableViewCell {
public:
    ThreeLabelCell()
    {
        title_ = new kit::Label(contentView());
        time_ = new kit::Label(contentView());
        detail_ = new kit::Label(contentView());
        title_->setFontSize(16);
        time_->setFontSize(12);
        time_->setTextColor(QColor(128, 128, 128));
        time_->setTextAlignment(kit::TextAlignment::Right);
        detail_->setFontSize(13);
        detail_->setTextColor(QColor(100, 100, 100));
        detail_->setNumberOfLines(0);
        kit::makeConstraints(title_, [&](kit::ConstraintMaker &m) {
            m.top().left().equalTo(contentView()).offset(12);
            m.right().lessThanOrEqualTo(kit::leftOf(time_)).offset(-10);
        });
        kit::makeConstraints(time_, [&](kit::ConstraintMaker &m) {
            m.centerY().equalTo(title_);
            m.right().equalTo(contentView()).offset(-12);
            m.width().equalTo(110);
        });
        kit::makeConstraints(detail_, [&](kit::ConstraintMaker &m) {
            m.top().equalTo(kit::bottomOf(title_)).offset(6);
            m.left().equalTo(title_);
            m.right().equalTo(contentView()).offset(-12);
            m.bottom().equalTo(contentView()).offset(-12);
        });
    }
    void fill(const Item &item)
    {
        title_->setText(item.title);
        time_->setText(item.time);
        detail_->setText(item.detail);
    }

private:
    kit::Label *title_, *time_, *detail_;
};

struct Rows : kit::TableDataSource, kit::TableDelegate {
    QList<ItemPtr> items;
    kit::CellHeightCalculator<Item> heights;
    int numberOfRows(kit::TableView *, int) override { return int(items.size()); }
    kit::TableViewCell *cellForRow(kit::TableView *t, const kit::IndexPath &p) override
    {
        auto *cell = static_cast<ThreeLabelCell *>(t->dequeueReusableCell("row", p));
        cell->fill(*items[p.row]);
        return cell;
    }
    double heightForRow(kit::TableView *, const kit::IndexPath &p) override { return heights.height(items[p.row], p); }
};

struct Screen {
    kit::View window;
    kit::TableView *table = new kit::TableView;
    Rows rows;
    QImage frame{375, 667, QImage::Format_ARGB32_Premultiplied};

    Screen()
    {
        window.setFrame({0, 0, 375, 667});
        window.addSubview(table);
        table->setFrame({0, 0, 375, 667});
        table->registerCell<ThreeLabelCell>("row");
        const QStringList phrases = {"客户希望周末上门，", "三室两厅约一百二十平方米，", "需要擦玻璃、清洁厨房油烟机和卫生间，",
                                     "请提前电话联系。"};
        for (int i = 0; i < 1000; ++i) {
            QString detail;
            for (int k = 0; k <= i % 7; ++k) detail += phrases[(i + k) % phrases.size()];
            rows.items << std::make_shared<Item>(
                Item{QString("北京市朝阳区 家庭保洁 #%1").arg(i), detail, QString("2026-01-%1 10:30").arg(1 + i % 28)});
        }
        rows.heights.registerCell<Item>([] { return new ThreeLabelCell; },
                                        [](kit::TableViewCell *cell, const ItemPtr &item) {
                                            static_cast<ThreeLabelCell *>(cell)->fill(*item);
                                        });
        rows.heights.attach(table);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window.show();
        table->reloadData();
    }

    void draw()
    {
        QPainter painter(&frame);
        window.render(&painter);
    }
};

Screen &screen()
{
    static Screen *s = new Screen; // one window for all benchmarks
    return *s;
}

// A reload with every row's height forgotten, and the first frame after it. Arg: 0 at the top,
// 1 from the middle of the list.
void BM_ReloadToFirstFrame(benchmark::State &state)
{
    Screen &s = screen();
    s.table->reloadData();
    std::vector<double> ms;
    QElapsedTimer clock;
    for (auto _ : state) {
        state.PauseTiming();
        s.table->setContentOffset({0, 0});
        if (state.range(0) == 1) {
            s.table->scrollToRow({0, 500}, kit::ScrollPosition::Top, false);
            s.draw();
        }
        state.ResumeTiming();
        clock.start();
        s.table->reloadData();
        s.draw();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    benchframes::frameCounters(state, ms);
    state.counters["rows"] = 1000;
}
BENCHMARK(BM_ReloadToFirstFrame)->ArgName("middle")->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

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
// 40 points a frame is a brisk scroll at 60 frames a second; 120 a fling.
BENCHMARK(BM_ScrollEndToEnd)->Arg(40)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollEndToEnd)->Arg(120)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithApplication(argc, argv); }
