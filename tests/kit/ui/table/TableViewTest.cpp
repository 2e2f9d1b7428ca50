#include "kit/ui/table/TableView.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/table/CellHeightCalculator.h"
#include "kit/ui/table/RefreshControl.h"
#include "kit/ui/views/Button.h"

#include "../UiTestSupport.h"
#include "support/AnimationFactor.h"
#include "support/ManualTime.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

struct Row {
    QString title;
    QString detail;
};
using RowPtr = std::shared_ptr<Row>;

// A cell with a title and a wrapping detail under it, laid out by constraints.
class NoteCell : public kit::TableViewCell {
public:
    NoteCell()
    {
        title = new kit::Label(contentView());
        detail = new kit::Label(contentView());
        title->setFontSize(16);
        detail->setFontSize(13);
        detail->setNumberOfLines(0);
        kit::makeConstraints(title, [&](kit::ConstraintMaker &m) {
            m.top().left().equalTo(contentView()).offset(10);
            m.right().equalTo(contentView()).offset(-10);
        });
        kit::makeConstraints(detail, [&](kit::ConstraintMaker &m) {
            m.top().equalTo(kit::bottomOf(title)).offset(6);
            m.left().right().equalTo(title);
            m.bottom().equalTo(contentView()).offset(-10);
        });
        ++made;
    }
    void fill(const Row &row)
    {
        title->setText(row.title);
        detail->setText(row.detail);
    }
    void prepareForReuse() override
    {
        TableViewCell::prepareForReuse();
        title->setText({});
        detail->setText({});
        ++reused;
    }
    kit::Label *title;
    kit::Label *detail;
    static inline int made = 0;
    static inline int reused = 0;
};

struct Source : kit::TableDataSource, kit::TableDelegate {
    QList<RowPtr> rows;
    QHash<int, int> configured; // row -> times the data source was asked for its cell
    QStringList events;
    kit::CellHeightCalculator<Row> *heights = nullptr;
    int numberOfRows(kit::TableView *, int) override { return int(rows.size()); }
    kit::TableViewCell *cellForRow(kit::TableView *t, const kit::IndexPath &p) override
    {
        auto *cell = static_cast<NoteCell *>(t->dequeueReusableCell("note", p));
        cell->fill(*rows[p.row]);
        ++configured[p.row];
        return cell;
    }
    double heightForRow(kit::TableView *t, const kit::IndexPath &p) override
    {
        if (areaPerRow > 0) return areaPerRow / t->bounds().width();
        return heights ? heights->height(rows[p.row], p) : -1;
    }
    double areaPerRow = 0; // rows as high as this area spread over the table's width
    void didSelectRow(kit::TableView *, const kit::IndexPath &p) override { events << QString("select %1").arg(p.row); }
    void didDeselectRow(kit::TableView *, const kit::IndexPath &p) override
    {
        events << QString("deselect %1").arg(p.row);
    }
};

struct TableFixture {
    kit::test::ManualTime time;
    kit::test::AnimationFactor animated{1.0};
    kit::View window;
    kit::TableView *table = new kit::TableView;
    Source source;
    TableFixture(int rows = 100)
    {
        window.setFrame({0, 0, 320, 440});
        window.addSubview(table);
        table->setFrame({0, 0, 320, 440});
        table->registerCell<NoteCell>("note");
        for (int i = 0; i < rows; ++i)
            source.rows << std::make_shared<Row>(Row{QString("第%1行").arg(i), QString("说明 %1").arg(i)});
        table->setDataSource(&source);
        table->setDelegate(&source);
        window.show();
        NoteCell::made = NoteCell::reused = 0;
    }
    void drag(QPointF delta, int steps = 10)
    {
        kit::test::drag(table, {160, 220}, delta, steps, [this] { time.advance(1.0 / 60); });
    }
};

} // namespace

TEST(TableView, OnlyVisibleRowsHaveCellsAndCellsAreReused)
{
    TableFixture f;
    f.table->reloadData();
    EXPECT_EQ(f.table->contentSize(), QSizeF(320, 4400));
    EXPECT_EQ(f.table->indexPathsForVisibleRows().size(), 10);
    EXPECT_EQ(NoteCell::made, 10);

    // Scroll row by row to the end: each row is configured once, cells keep being reused.
    for (double y = 0; y <= f.table->maximumContentOffset().y(); y += 7)
        f.table->setContentOffset({0, y});
    f.table->setContentOffset(f.table->maximumContentOffset());
    EXPECT_LE(NoteCell::made, 11);
    EXPECT_GT(NoteCell::reused, 80);
    for (int row = 0; row < 100; ++row) EXPECT_EQ(f.source.configured.value(row), 1) << row;
    EXPECT_EQ(f.table->visibleCells().size(), 10);
    const auto visible = f.table->indexPathsForVisibleRows();
    EXPECT_EQ(visible.first(), (kit::IndexPath{0, 90}));
    EXPECT_EQ(visible.last(), (kit::IndexPath{0, 99}));
    auto *last = static_cast<NoteCell *>(f.table->cellForRow({0, 99}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->title->text(), "第99行");
    EXPECT_EQ(last->frame(), QRectF(0, 99 * 44, 320, 44));
    EXPECT_EQ(f.table->cellForRow({0, 0}), nullptr);

    // A reload asks again for the rows on screen, once each, and makes no new cells.
    f.source.configured.clear();
    f.table->reloadData();
    EXPECT_EQ(f.source.configured.size(), 10);
    EXPECT_LE(NoteCell::made, 11);
}

TEST(TableView, RowHeightsFromTheCellHeightCalculator)
{
    TableFixture f(30);
    kit::CellHeightCalculator<Row> heights;
    heights.registerCell<Row>([] { return new NoteCell; }, [](kit::TableViewCell *cell, const RowPtr &row) {
        static_cast<NoteCell *>(cell)->fill(*row);
    });
    heights.attach(f.table);
    f.source.heights = &heights;
    f.source.rows[3]->detail = QString("很长的说明文字，会换成好几行。").repeated(6);
    f.table->reloadData();

    const double shortRow = f.table->rectForRow({0, 0}).height();
    const double longRow = f.table->rectForRow({0, 3}).height();
    NoteCell probe;
    probe.fill(*f.source.rows[0]);
    const double titleH = probe.title->intrinsicContentSize().height();
    const double detailH = probe.detail->sizeThatFits({300, 0}).height();
    EXPECT_EQ(shortRow, 10 + titleH + 6 + detailH + 10 + 1); // + 1 for the separator
    probe.fill(*f.source.rows[3]);
    const double longDetailH = probe.detail->sizeThatFits({300, 0}).height();
    EXPECT_GE(longDetailH, 4 * detailH);
    EXPECT_EQ(longRow, shortRow - detailH + longDetailH);
    EXPECT_EQ(heights.measurements(), f.table->indexPathsForVisibleRows().size()); // the rows on screen
    // The visible long row's cell lays out at that height, its detail wrapped to fit.
    auto *cell = static_cast<NoteCell *>(f.table->cellForRow({0, 3}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame().height(), longRow);
    EXPECT_EQ(cell->contentView()->frame().height(), longRow - 1); // above the separator
    EXPECT_EQ(cell->detail->frame().bottom(), longRow - 1 - 10);
    EXPECT_EQ(cell->detail->displayedText(), f.source.rows[3]->detail);

    // Heights are cached per row until the next reload.
    f.table->setContentOffset({0, 200});
    const int measured = heights.measurements();
    EXPECT_EQ(heights.height(f.source.rows[3], {0, 3}), longRow);
    EXPECT_EQ(heights.measurements(), measured);
    f.table->setContentOffset({0, 0});
    f.source.rows[3]->detail = "短";
    f.table->reloadData();
    EXPECT_EQ(heights.measurements(), measured + f.table->indexPathsForVisibleRows().size());
    EXPECT_EQ(f.table->rectForRow({0, 3}).height(), shortRow);
}

namespace {

// 300 rows of one to nine lines whose heights a calculator attached to the table measures, and
// the same heights measured apart, for the exact geometry.
struct MeasuredFixture : TableFixture {
    kit::CellHeightCalculator<Row> heights;
    kit::CellHeightCalculator<Row> exact;
    MeasuredFixture() : TableFixture(300)
    {
        for (int i = 0; i < 300; ++i) f().source.rows[i]->detail = QString("一行说明文字，").repeated(1 + (i * 7) % 9 * 4);
        for (auto *calculator : {&heights, &exact})
            calculator->registerCell<Row>([] { return new NoteCell; }, [](kit::TableViewCell *cell, const RowPtr &row) {
                static_cast<NoteCell *>(cell)->fill(*row);
            });
        heights.attach(table);
        source.heights = &heights;
    }
    TableFixture &f() { return *this; }
    double exactHeight(int row) { return exact.height(source.rows[row], {0, row}, 320); }
    double exactTop(int row)
    {
        double y = 0;
        for (int r = 0; r < row; ++r) y += exactHeight(r);
        return y;
    }
    // Where the rows on screen stand on screen.
    QHash<int, double> onScreen() const
    {
        QHash<int, double> tops;
        for (const kit::IndexPath &p : table->indexPathsForVisibleRows())
            tops.insert(p.row, table->cellForRow(p)->frame().top() - table->contentOffset().y());
        return tops;
    }
};

// The rows on screen in both moved by exactly `by` (up for positive).
void expectMovedBy(const QHash<int, double> &before, const QHash<int, double> &after, double by, const char *where)
{
    int common = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key())) continue;
        ++common;
        EXPECT_DOUBLE_EQ(after.value(it.key()), it.value() - by) << where << " row " << it.key();
    }
    EXPECT_GT(common, 0) << where;
}

} // namespace

TEST(TableView, RowsAreMeasuredAsTheyComeIntoViewAndNothingOnScreenJumps)
{
    MeasuredFixture f;
    f.table->reloadData();
    const int onScreenAtStart = int(f.table->indexPathsForVisibleRows().size());
    EXPECT_EQ(f.heights.measurements(), onScreenAtStart);
    for (int row = 0; row < onScreenAtStart; ++row) EXPECT_EQ(f.table->rectForRow({0, row}).top(), f.exactTop(row)) << row;

    // Scrolling down a few points a frame measures each row once, as it comes into view.
    for (double y = 0; y < f.table->maximumContentOffset().y(); y += 23) {
        const auto before = f.onScreen();
        f.table->setContentOffset({0, y + 23});
        if (y + 23 <= f.table->maximumContentOffset().y()) expectMovedBy(before, f.onScreen(), 23, "down");
    }
    EXPECT_EQ(f.heights.measurements(), 300);
    EXPECT_EQ(f.table->contentSize().height(), f.exactTop(300));
    EXPECT_EQ(f.table->rectForRow({0, 299}), QRectF(0, f.exactTop(299), 320, f.exactHeight(299)));

}

TEST(TableView, RowsMeasuredAboveTheTopEdgeMoveTheOffsetWithThem)
{
    // After a jump into unmeasured rows, rows measured above the top edge (while scrolling up
    // by code or by a drag) move the offset with them: what is on screen stays put, and the
    // top of the list is the top of the first row.
    MeasuredFixture f;
    f.table->reloadData();
    f.table->setContentOffset({0, 9000});
    for (int i = 0; i < 20; ++i) {
        const auto before = f.onScreen();
        f.table->setContentOffset({0, f.table->contentOffset().y() - 31});
        expectMovedBy(before, f.onScreen(), -31, "up by code");
    }
    kit::test::Pointer finger(f.table, {160, 100});
    finger.moveBy({0, 8}); // past the slop: the drag starts here
    for (int i = 0; i < 40 && f.table->contentOffset().y() > 600; ++i) {
        const auto before = f.onScreen();
        f.time.advance(1.0 / 60);
        finger.moveBy({0, 29});
        expectMovedBy(before, f.onScreen(), -29, "up by a drag");
    }
    finger.release();
    f.time.advance(5);
    f.table->setContentOffset({0, 0});
    for (const kit::IndexPath &p : f.table->indexPathsForVisibleRows())
        EXPECT_EQ(f.table->rectForRow(p).top(), f.exactTop(p.row)) << p.row;
}

TEST(TableView, AReloadKeepsTheFirstRowOnScreenWhereItWas)
{
    MeasuredFixture f;
    f.table->reloadData();
    f.table->setContentOffset({0, 4321});
    const int first = f.table->indexPathsForVisibleRows().first().row;
    const double screenTop = f.onScreen().value(first);

    // The next page arrives while the list shows its middle: heights are estimated anew.
    for (int i = 0; i < 10; ++i) f.source.rows << std::make_shared<Row>(Row{"新", "行"});
    f.table->reloadData();
    EXPECT_EQ(f.onScreen().value(first), screenTop);
    EXPECT_EQ(f.table->indexPathsForVisibleRows().first().row, first);

    // At the top, a reload stays at the top.
    f.table->setContentOffset({0, 0});
    f.table->reloadData();
    EXPECT_EQ(f.table->contentOffset().y(), 0);
    EXPECT_EQ(f.onScreen().value(0), 0);
}

TEST(TableView, ANewWidthKeepsTheRowAtTheTopEdgeInPlace)
{
    // Rows whose height follows the width (wrapping text), asked of the delegate alone.
    TableFixture f(60);
    f.source.areaPerRow = 32000;
    f.table->reloadData();
    f.table->setContentOffset({0, f.table->rectForRow({0, 30}).top() + 12});
    for (const double width : {640.0, 1280.0, 320.0}) {
        SCOPED_TRACE(width);
        f.table->setFrame({0, 0, width, 440});
        EXPECT_EQ(f.table->rectForRow({0, 30}).top() + 12, f.table->contentOffset().y()) << "the same row, as far above the edge";
    }
    // At the end of the list, rows grown lower leave no blank below the last one.
    f.table->setContentOffset(f.table->maximumContentOffset());
    f.table->setFrame({0, 0, 1280, 440});
    EXPECT_EQ(f.table->contentOffset(), f.table->maximumContentOffset());
    EXPECT_EQ(f.table->rectForRow({0, 59}).bottom(), f.table->contentOffset().y() + 440);
}

TEST(TableView, ScrollingToAnUnmeasuredRowLandsOnIt)
{
    MeasuredFixture f;
    f.table->reloadData();
    const struct {
        int row;
        kit::ScrollPosition position;
        bool animated;
    } cases[] = {
        {200, kit::ScrollPosition::Top, false},
        {40, kit::ScrollPosition::Middle, true},
        {260, kit::ScrollPosition::Bottom, true},
    };
    for (const auto &c : cases) {
        f.table->scrollToRow({0, c.row}, c.position, c.animated);
        f.time.advance(1);
        const QRectF row = f.table->rectForRow({0, c.row});
        EXPECT_EQ(row.height(), f.exactHeight(c.row)) << c.row;
        const double offset = f.table->contentOffset().y();
        switch (c.position) {
        case kit::ScrollPosition::Top: EXPECT_DOUBLE_EQ(row.top(), offset) << c.row; break;
        case kit::ScrollPosition::Middle: EXPECT_DOUBLE_EQ(row.center().y(), offset + 220) << c.row; break;
        default: EXPECT_DOUBLE_EQ(row.bottom(), offset + 440) << c.row; break;
        }
        EXPECT_EQ(f.onScreen().value(c.row), row.top() - offset);
    }
}

TEST(TableView, SelectionByTapAndByCode)
{
    TableFixture f(20);
    f.table->reloadData();
    kit::test::tap(f.table, {100, 44 * 2 + 20});
    EXPECT_EQ(f.source.events, QStringList({"select 2"}));
    EXPECT_TRUE(f.table->cellForRow({0, 2})->isSelected());
    kit::test::tap(f.table, {100, 44 * 5 + 20});
    EXPECT_EQ(f.source.events, QStringList({"select 2", "deselect 2", "select 5"}));
    EXPECT_FALSE(f.table->cellForRow({0, 2})->isSelected());
    EXPECT_EQ(f.table->indexPathForSelectedRow(), (kit::IndexPath{0, 5}));

    // A drag is no tap; code selects without telling the delegate.
    f.drag({0, -60});
    f.time.advance(2);
    f.table->selectRow({0, 7});
    f.table->deselectRow({0, 7});
    EXPECT_EQ(f.source.events.size(), 3);
    EXPECT_FALSE(f.table->indexPathForSelectedRow().isValid());

    // A selected row scrolled away and back shows as selected again.
    f.table->setContentOffset({0, 0});
    f.table->selectRow({0, 1});
    f.table->setContentOffset({0, 440});
    f.table->setContentOffset({0, 0});
    EXPECT_TRUE(f.table->cellForRow({0, 1})->isSelected());

    f.table->setAllowsMultipleSelection(true);
    kit::test::tap(f.table, {100, 44 * 3 + 20});
    kit::test::tap(f.table, {100, 44 * 1 + 20});
    EXPECT_EQ(f.table->indexPathsForSelectedRows(), (QList<kit::IndexPath>{{0, 3}}));
}

TEST(TableView, SectionsWithHeaders)
{
    struct Sections : Source {
        int numberOfSections(kit::TableView *) override { return 2; }
        int numberOfRows(kit::TableView *, int s) override { return s == 0 ? 2 : 3; }
        kit::TableViewCell *cellForRow(kit::TableView *t, const kit::IndexPath &p) override
        {
            auto *cell = static_cast<NoteCell *>(t->dequeueReusableCell("note", p));
            cell->title->setText(QString("%1-%2").arg(p.section).arg(p.row));
            return cell;
        }
        double heightForHeader(kit::TableView *, int s) override { return s == 1 ? 10 : -1; }
        QWidget *viewForHeader(kit::TableView *, int s) override
        {
            if (s != 0) return nullptr;
            auto *v = new kit::View;
            v->setFrame({0, 0, 0, 30});
            return v;
        }
    } sections;
    TableFixture f(0);
    f.table->setDataSource(&sections);
    f.table->setDelegate(&sections);
    f.table->reloadData();
    EXPECT_EQ(f.table->rectForHeader(0), QRectF(0, 0, 320, 30));
    EXPECT_EQ(f.table->rectForRow({0, 1}), QRectF(0, 74, 320, 44));
    EXPECT_EQ(f.table->rectForHeader(1), QRectF(0, 118, 320, 10));
    EXPECT_EQ(f.table->rectForRow({1, 0}), QRectF(0, 128, 320, 44));
    EXPECT_EQ(f.table->contentSize().height(), 128 + 3 * 44);
    ASSERT_TRUE(f.table->headerView(0));
    EXPECT_EQ(f.table->headerView(0)->geometry(), QRect(0, 0, 320, 30));
    EXPECT_EQ(f.table->indexPathForRowAt({5, 130}), (kit::IndexPath{1, 0}));
    EXPECT_FALSE(f.table->indexPathForRowAt({5, 120}).isValid()); // on the blank header
    f.table->setDataSource(nullptr);
}

TEST(TableView, PullDownHeaderStates)
{
    TableFixture f(30);
    f.table->reloadData();
    auto *header = new kit::RefreshHeader;
    header->setTitle("下拉可以刷新", kit::RefreshState::Idle);
    header->setTitle("松开立即刷新", kit::RefreshState::Pulling);
    header->setTitle("正在刷新", kit::RefreshState::Refreshing);
    int refreshes = 0;
    header->setRefreshingAction([&] { ++refreshes; });
    f.table->setRefreshHeader(header);
    EXPECT_EQ(header->currentTitle(), "下拉可以刷新");
    EXPECT_EQ(header->frame(), QRectF(0, -54, 320, 54));

    // From code: the header comes into view and the action runs once.
    header->beginRefreshing();
    header->beginRefreshing();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(header->state(), kit::RefreshState::Refreshing);
    EXPECT_EQ(header->currentTitle(), "正在刷新");
    EXPECT_EQ(f.table->contentInset().top, 54);
    f.time.advance(0.35);
    EXPECT_EQ(f.table->contentOffset().y(), -54);
    EXPECT_EQ(header->frame().top(), 0);
    // Ending it (after an answer or a failure alike) hides it again.
    header->endRefreshing();
    EXPECT_EQ(header->state(), kit::RefreshState::Idle);
    EXPECT_EQ(f.table->contentInset().top, 0);
    f.time.advance(0.35);
    EXPECT_EQ(f.table->contentOffset().y(), 0);

    // By hand: a short pull springs back; a long one passes Pulling and refreshes on release.
    QList<kit::RefreshState> seen;
    QObject::connect(header, &kit::RefreshControl::stateChanged, [&](kit::RefreshState s) { seen << s; });
    f.drag({0, 80}); // 40 points of content: not far enough
    f.time.advance(0.4);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(seen.isEmpty());
    kit::test::Pointer p(f.table, {160, 100});
    for (int i = 0; i < 10; ++i) {
        f.time.advance(0.05);
        p.moveBy({0, 16}); // about 72 points of content after the start of the drag
    }
    EXPECT_EQ(header->state(), kit::RefreshState::Pulling);
    EXPECT_EQ(header->currentTitle(), "松开立即刷新");
    f.time.advance(0.2);
    p.release();
    EXPECT_EQ(refreshes, 2);
    f.time.advance(0.4);
    EXPECT_EQ(f.table->contentOffset().y(), -54); // comes to rest with the header in view
    header->endRefreshing();
    f.time.advance(0.4);
    EXPECT_EQ(seen, (QList<kit::RefreshState>{kit::RefreshState::Pulling, kit::RefreshState::Refreshing,
                                              kit::RefreshState::Idle}));
    EXPECT_EQ(f.table->contentOffset().y(), 0);

    f.table->setRefreshHeader(nullptr);
    EXPECT_EQ(f.table->refreshHeader(), nullptr);
    EXPECT_EQ(f.table->contentInset().top, 0);
}

TEST(TableView, AutomaticLoadMoreFooterStates)
{
    TableFixture f(30); // 1320 points of rows in a 440-point table
    f.table->reloadData();
    auto *footer = new kit::LoadMoreFooter;
    footer->setTitle("加载更多", kit::RefreshState::Idle);
    footer->setTitle("没有更多数据", kit::RefreshState::NoMoreData);
    int loads = 0;
    footer->setRefreshingAction([&] { ++loads; });
    f.table->setLoadMoreFooter(footer);
    EXPECT_EQ(f.table->contentInset().bottom, 44);
    EXPECT_EQ(f.table->maximumContentOffset().y(), 1320 + 44 - 440);

    // Scrolling until the footer is in view loads once.
    f.table->setContentOffset({0, 800});
    EXPECT_EQ(loads, 0);
    f.table->setContentOffset({0, 924});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->state(), kit::RefreshState::Refreshing);
    EXPECT_EQ(footer->frame().top(), 1320 - 924);
    f.table->setContentOffset({0, 920});
    EXPECT_EQ(loads, 1);

    // The load failed: the footer ends and does not try again by itself while it stays in view...
    footer->endRefreshing();
    f.table->setContentOffset({0, 923});
    f.table->setContentOffset({0, 924});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->currentTitle(), "加载更多");
    // ...but when the user pulls it up again.
    f.drag({0, -30});
    EXPECT_EQ(loads, 2);

    // The next page arrived: more rows, then the footer ends; the new end loads again.
    for (int i = 0; i < 10; ++i) f.source.rows << std::make_shared<Row>(Row{"新", "行"});
    f.table->reloadData();
    footer->endRefreshing();
    f.time.advance(2);
    f.table->setContentOffset({0, 1364});
    EXPECT_EQ(loads, 3);

    // The last page: no more loading until reset.
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->currentTitle(), "没有更多数据");
    f.drag({0, -30});
    footer->beginRefreshing();
    EXPECT_EQ(loads, 3);
    footer->resetNoMoreData();
    footer->beginRefreshing();
    EXPECT_EQ(loads, 4);

    f.table->setLoadMoreFooter(nullptr);
    EXPECT_EQ(f.table->contentInset().bottom, 0);
}

namespace {

// A row with a button, as the list rows with a grab button are.
class ButtonCell : public kit::TableViewCell {
public:
    ButtonCell()
    {
        button = new kit::Button(contentView());
        button->setFrame({200, 7, 100, 30});
        button->show();
    }
    kit::Button *button;
};

struct ButtonRows : kit::TableDataSource, kit::TableDelegate {
    QStringList events;
    int numberOfRows(kit::TableView *, int) override { return 100; }
    kit::TableViewCell *cellForRow(kit::TableView *t, const kit::IndexPath &p) override
    {
        return t->dequeueReusableCell("button", p);
    }
    void didSelectRow(kit::TableView *, const kit::IndexPath &p) override { events << QString("select %1").arg(p.row); }
};

} // namespace

// Up and Down move a ring from row to row, Enter selects; Tab walks the buttons of the rows on
// screen from the top, in the order of the rows however the cells were reused.
TEST(TableView, TheKeyboardWalksTheRowsAndTheirControlsInOrder)
{
    TableFixture f(0);
    kit::TableView *table = f.table;
    auto &time = f.time;
    table->registerCell<ButtonCell>("button");
    ButtonRows rows;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    QApplication::setActiveWindow(&f.window);
    table->reloadData();
    ASSERT_EQ(table->focusPolicy(), Qt::TabFocus);
    table->setFocus();

    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) kit::test::pressKey(key);
    kit::test::pressKey(Qt::Key_Return);
    EXPECT_EQ(rows.events, QStringList{"select 1"});
    EXPECT_TRUE(kit::test::ringShowsAt(table, {100, 44 + 1})) << "the row is ringed";
    EXPECT_FALSE(kit::test::ringShowsAt(table, {100, 1}));

    // At the end the ring goes round the table again; Up takes the last row.
    kit::test::pressKey(Qt::Key_End);
    time.advance(0.4);
    EXPECT_TRUE(kit::test::ringShowsAt(table, {1, 220}));
    kit::test::pressKey(Qt::Key_Up);
    time.advance(0.4);
    kit::test::pressKey(Qt::Key_Space);
    EXPECT_EQ(rows.events, (QStringList{"select 1", "select 99"}));
    table->setContentOffset({0, 44 * 40});
    table->setContentOffset({0, 44 * 37});
    const double top = table->contentOffset().y();
    const QList<kit::IndexPath> shown = table->indexPathsForVisibleRows();
    QList<int> tabbed;
    for (int i = 0; i < 5; ++i) {
        kit::test::pressKey(Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        auto *cell = focused ? qobject_cast<kit::TableViewCell *>(focused->parentWidget()->parentWidget()) : nullptr;
        ASSERT_TRUE(cell);
        tabbed << table->indexPathForCell(cell).row;
    }
    EXPECT_EQ(tabbed, (QList<int>{shown[0].row, shown[1].row, shown[2].row, shown[3].row, shown[4].row}));
    EXPECT_EQ(table->contentOffset().y(), top) << "the rows' buttons were in view";

    // A button whose row scrolls away gives the focus back to the table.
    table->setContentOffset({0, 0});
    EXPECT_EQ(QApplication::focusWidget(), table);
}

TEST(TableView, AScrollToAnEndOfTheListEndsThereWhatEverRowsItMeasuresOnTheWay)
{
    // Home and End (or any scroll to the top or the bottom) through rows not measured yet: the
    // rows measured above the top edge on the way move the offset with them, and the scroll
    // still comes to rest at the end, never past it with blank space before the first row.
    MeasuredFixture f;
    f.table->reloadData();
    f.table->setContentOffset({0, 9000});
    f.table->setContentOffset(f.table->minimumContentOffset(), true);
    f.time.advance(2);
    EXPECT_EQ(f.table->contentOffset(), f.table->minimumContentOffset());
    EXPECT_EQ(f.onScreen().value(0), 0) << "the first row at the top edge";

    f.table->reloadData();
    f.table->setContentOffset({0, 4000});
    f.table->setContentOffset(f.table->maximumContentOffset(), true);
    f.time.advance(2);
    EXPECT_EQ(f.table->contentOffset(), f.table->maximumContentOffset());
}
