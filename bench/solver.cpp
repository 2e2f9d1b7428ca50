// Layout solver on a list cell of the size pages use: 15 views (left/top/width/height each),
// 60 constraints mixing required equalities and inequalities with high, low and fitting-size
// preferences, the cell width an edit variable.
//
//   bench_layout_solver --benchmark_filter=Cell
//
// BuildAndSolve: make the constraints, add them, suggest the width, write the answer.
// ResolveAfterWidthChange: the built cell, width alternating 375 / 320, answer written.
//
// Growth: a page of 1, 4 and 16 such cells stacked one under the other, all of them the width
// of the page (60, 240 and 960 constraints, one edit variable), built and solved. us_per_constraint
// should stay flat: the target is a cost within 1.5× of linear from 60 to 960 constraints
// (PageBuildAndSolve/16 ≤ 1.5 × 16 × PageBuildAndSolve/1).
//
//   bench_solver --benchmark_filter=Page
//
// (x == y + 0: Variable == Variable compares handles, an expression on one side makes it a
// constraint.)

#include "kit/ui/solver/Solver.h"
#include "support/LayoutFrame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kit::solver;

namespace {

using Frame = kit::test::LayoutFrame;

struct Cell {
    Variable cellWidth{QStringLiteral("cellWidth")};
    // The top of the cell: 0 alone, the bottom of the cell above on a page.
    Expression above{0.0};
    Frame content, avatar, badge, status, title, time, subtitle, detail, tag1, tag2, tag3, price,
        button, separator, arrow;

    std::vector<Constraint> constraints() const
    {
        const Frame &c = content;
        return {
            c.left == 0, c.top == above + 0, c.width == cellWidth + 0, (c.height == 0) | Priority::FittingSize,

            avatar.left == c.left + 16, avatar.top == c.top + 12, avatar.width == 48,
            avatar.height == avatar.width + 0,

            badge.centerX() == avatar.right() - 4, badge.centerY() == avatar.top + 4, badge.width >= 16,
            badge.height == 16,

            status.left == avatar.left + 0, status.top == avatar.bottom() + 6, status.width == avatar.width + 0,
            status.height == 14,

            title.left == avatar.right() + 12, title.top == avatar.top + 0, title.height == 20,
            title.right() <= time.left - 8, (title.width == 200) | Priority::Low,

            time.right() == arrow.left - 8, time.top == title.top + 0, time.width == 60, time.height == 16,

            subtitle.left == title.left + 0, subtitle.top == title.bottom() + 4, subtitle.height == 18,
            subtitle.right() <= arrow.left - 8, (subtitle.width == 180) | Priority::Low,

            detail.left == title.left + 0, detail.top == subtitle.bottom() + 4, detail.right() == arrow.left - 8,
            (detail.height == 36) | Priority::Low,

            tag1.left == title.left + 0, tag1.top == detail.bottom() + 6, tag1.width == 40, tag1.height == 18,
            tag2.left == tag1.right() + 6, tag2.top == tag1.top + 0, tag2.width == 40, tag2.height == tag1.height + 0,
            tag3.left == tag2.right() + 6, tag3.top == tag1.top + 0, (tag3.width == 40) | Priority::High,
            tag3.right() <= price.left - 8,

            price.right() == arrow.left - 8, price.centerY() == tag1.centerY(), price.width >= 50,
            price.height == 20,

            button.right() == arrow.left - 8, button.top == price.bottom() + 8, button.width == 72,
            button.height == 28,

            arrow.right() == c.right() - 12, arrow.centerY() == c.centerY(), arrow.width == 8,
            arrow.height == 13,

            c.bottom() >= button.bottom() + 12, c.bottom() >= status.bottom() + 12,
        };
    }
};

// The cell as it must come out; a benchmark of a wrong answer measures nothing.
void check(const Cell &cell, double width)
{
    const double titleWidth = width == 375 ? 200 : 320 - 16 - 48 - 12 - 8 - 60 - 8 - 8 - 12;
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    const bool ok = near(cell.title.width.value(), titleWidth) && near(cell.arrow.left.value(), width - 20)
        && near(cell.tag3.width.value(), 40)
        && near(cell.content.height.value(), cell.button.top.value() - cell.content.top.value() + 28 + 12);
    if (!ok) {
        std::fprintf(stderr, "layout_solver: wrong layout at width %g (title width %g)\n", width,
                     cell.title.width.value());
        std::exit(1);
    }
}

Solver buildCell(const Cell &cell, const std::vector<Constraint> &constraints)
{
    Solver solver;
    for (const Constraint &c : constraints) solver.addConstraint(c);
    solver.addEditVariable(cell.cellWidth, Priority::Required - 1);
    solver.suggestValue(cell.cellWidth, 375);
    solver.updateVariables();
    return solver;
}

void CellBuildAndSolve(benchmark::State &state)
{
    Cell cell;
    std::size_t count = 0;
    for (auto _ : state) {
        const std::vector<Constraint> constraints = cell.constraints();
        count = constraints.size();
        Solver solver = buildCell(cell, constraints);
        benchmark::DoNotOptimize(cell.title.width.value());
    }
    check(cell, 375);
    state.counters["constraints"] = double(count);
}
BENCHMARK(CellBuildAndSolve)->Unit(benchmark::kMicrosecond);

void CellResolveAfterWidthChange(benchmark::State &state)
{
    Cell cell;
    Solver solver = buildCell(cell, cell.constraints());
    check(cell, 375);
    double width = 375;
    for (auto _ : state) {
        width = width == 375 ? 320 : 375;
        solver.suggestValue(cell.cellWidth, width);
        solver.updateVariables();
        benchmark::DoNotOptimize(cell.title.width.value());
    }
    check(cell, width);
}
BENCHMARK(CellResolveAfterWidthChange)->Unit(benchmark::kMicrosecond);

// `count` cells of one width, each under the one before.
std::vector<Cell> page(int count)
{
    std::vector<Cell> cells(static_cast<size_t>(count));
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i].cellWidth = cells[0].cellWidth;
        if (i > 0) cells[i].above = cells[i - 1].content.bottom();
    }
    return cells;
}

void PageBuildAndSolve(benchmark::State &state)
{
    const std::vector<Cell> cells = page(int(state.range(0)));
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<Constraint> constraints;
        for (const Cell &cell : cells) {
            const std::vector<Constraint> more = cell.constraints();
            constraints.insert(constraints.end(), more.begin(), more.end());
        }
        count = constraints.size();
        Solver solver = buildCell(cells[0], constraints);
        benchmark::DoNotOptimize(cells.back().title.width.value());
    }
    for (const Cell &cell : cells) check(cell, 375);
    const double below = cells.back().content.top.value();
    if (std::abs(below - double(cells.size() - 1) * cells[0].content.height.value()) > 1e-6) {
        std::fprintf(stderr, "layout_solver: the cells are not stacked\n");
        std::exit(1);
    }
    state.counters["constraints"] = double(count);
    state.counters["us_per_constraint"] =
        benchmark::Counter(double(count) * double(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PageBuildAndSolve)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void PageResolveAfterWidthChange(benchmark::State &state)
{
    const std::vector<Cell> cells = page(int(state.range(0)));
    std::vector<Constraint> constraints;
    for (const Cell &cell : cells) {
        const std::vector<Constraint> more = cell.constraints();
        constraints.insert(constraints.end(), more.begin(), more.end());
    }
    Solver solver = buildCell(cells[0], constraints);
    double width = 375;
    for (auto _ : state) {
        width = width == 375 ? 320 : 375;
        solver.suggestValue(cells[0].cellWidth, width);
        solver.updateVariables();
        benchmark::DoNotOptimize(cells.back().title.width.value());
    }
    for (const Cell &cell : cells) check(cell, width);
    state.counters["constraints"] = double(constraints.size());
}
BENCHMARK(PageResolveAfterWidthChange)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
