#pragma once

#include "kit/core/WeakRef.h"
#include "kit/ui/table/IndexPath.h"
#include "kit/ui/table/VisibleCells.h"
#include "kit/ui/table/TableViewCell.h"
#include "kit/ui/views/ScrollView.h"

#include <QHash>
#include <QPointer>

#include <functional>

// A table: sections of rows, each row a cell. Only the rows on screen have cells; a cell that
// scrolls away waits for reuse under its reuse identifier.
//
//   table->registerCell<OrderCell>("order");
//   table->setDataSource(source);     // both held weakly
//   table->setDelegate(page);
//   table->reloadData();
//
//   // in the data source:
//   kit::TableViewCell *cellForRow(kit::TableView *t, const kit::IndexPath &p) override {
//       auto *cell = static_cast<OrderCell *>(t->dequeueReusableCell("order", p));
//       cell->fill(models[p.row]);
//       return cell;
//   }
//
// reloadData() asks for the counts and every row's height (delegate, else rowHeight()), then
// for the cells of the visible rows. While scrolling, the data source is asked for a cell only
// when its row comes into view: a row that stays on screen is configured once. Section headers
// are views (delegate), or blank space of their height. A tap on a row selects it (one row at
// a time unless multiple selection is on) and tells the delegate. Main thread only.
//
// Heights measured as rows come into view: with a height estimator (setHeightEstimator(); a
// CellHeightCalculator attached to the table sets one), a reload gives every row its estimated
// height and asks the delegate for the real one only when the row comes on screen, or when
// scrollToRow() goes near it; each row is asked once per reload. The content size follows as
// rows are measured, and the rows on screen never move by it: a row measured above the top
// edge moves the offset with it (also during a drag or a glide), and a reload keeps the first
// row on screen where it was. Until a row is measured, rectForRow() and indexPathForRowAt()
// use its estimate.
//
// A reload that leaves the offset outside the new content (fewer rows than the offset had
// scrolled past) brings it back to the nearest end, unless the user is dragging or an animation
// is on its way to an offset inside: a shorter list never shows an empty screen or a gap.
//
// A load-more footer (setLoadMoreFooter()) is a control under the last row: a tap on it while
// it is idle loads more, as reaching it does.
//
// Keyboard: a table with rows is reached by Tab. Up and Down then move a ring from row to row
// (scrolling it into view), Enter, Return and Space select the row as a tap does; the other
// keys scroll as a scroll view's do. Tab goes on through the controls of the rows on screen,
// from the top row down, and leaves the table after the last. A control of a row that scrolls
// away gives the focus back to the table.
namespace kit {

class TableView;

class TableDataSource : public Referable {
public:
    virtual int numberOfSections(TableView *) { return 1; }
    virtual int numberOfRows(TableView *table, int section) = 0;
    // Usually a dequeued cell; a cell made otherwise is adopted by the table.
    virtual TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) = 0;
};

class TableDelegate : public ScrollViewDelegate {
public:
    // Below 0: the table's rowHeight().
    virtual double heightForRow(TableView *, const IndexPath &) { return -1; }
    // Below 0: the header view's height, else the table's sectionHeaderHeight().
    virtual double heightForHeader(TableView *, int /*section*/) { return -1; }
    // Owned by the table once returned; asked again at every reload.
    virtual QWidget *viewForHeader(TableView *, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView *, TableViewCell *, const IndexPath &) {}
    virtual void didEndDisplayingCell(TableView *, TableViewCell *, const IndexPath &) {}
    virtual void didSelectRow(TableView *, const IndexPath &) {}
    virtual void didDeselectRow(TableView *, const IndexPath &) {}
};

enum class SeparatorStyle { None, SingleLine };
enum class ScrollPosition { None, Top, Middle, Bottom };

namespace detail {
// Scrolls the view so that a rect of its content (a row, an item) stands at the position; with
// None, only as far as it takes to show it whole. A null rect leaves the view as it is.
void scrollToShow(ScrollView *view, const QRectF &rect, ScrollPosition position, bool animated);
} // namespace detail

class RefreshHeader;
class LoadMoreFooter;

class TableView : public ScrollView {
    Q_OBJECT
public:
    explicit TableView(QWidget *parent = nullptr);
    ~TableView() override;

    TableDataSource *dataSource() const { return dataSource_.get(); }
    void setDataSource(TableDataSource *dataSource) { dataSource_ = dataSource; }
    TableDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(TableDelegate *delegate);

    using CellFactory = std::function<TableViewCell *()>;
    void registerCell(const QString &identifier, CellFactory factory);
    template <class Cell>
    void registerCell(const QString &identifier)
    {
        registerCell(identifier, [] { return new Cell; });
    }
    // A cell waiting for reuse (after prepareForReuse()) or a new one from the factory; null
    // when the identifier is not registered.
    TableViewCell *dequeueReusableCell(const QString &identifier);
    TableViewCell *dequeueReusableCell(const QString &identifier, const IndexPath &indexPath);

    void reloadData();
    // Asks again for the cells of these rows if they are on screen (heights stay).
    void reloadRows(const QList<IndexPath> &rows);

    // The estimated height of a row; below 0 (or not a number): ask the delegate at once.
    using HeightEstimator = std::function<double(const IndexPath &)>;
    // Null (the default): every row's height is asked at reload. Takes effect at the next reload.
    void setHeightEstimator(HeightEstimator estimator) { estimator_ = std::move(estimator); }
    bool hasHeightEstimator() const { return bool(estimator_); }

    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRows(int section) const;
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = std::max(0.0, height); }
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double height) { headerHeight_ = std::max(0.0, height); }

    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    void setSeparatorColor(const QColor &color);
    void setSeparatorInset(const EdgeInsets &inset);

    // Geometry in content coordinates.
    QRectF rectForRow(const IndexPath &indexPath) const;
    QRectF rectForHeader(int section) const;
    IndexPath indexPathForRowAt(const QPointF &contentPoint) const; // invalid (-1, -1) if none
    QList<IndexPath> indexPathsForVisibleRows() const;
    QList<TableViewCell *> visibleCells() const;
    // The cell of a visible row, else null.
    TableViewCell *cellForRow(const IndexPath &indexPath) const;
    IndexPath indexPathForCell(const TableViewCell *cell) const;
    QWidget *headerView(int section) const;
    void scrollToRow(const IndexPath &indexPath, ScrollPosition position, bool animated);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultiple_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultiple_ = allows; }
    void selectRow(const IndexPath &indexPath, bool animated = false, ScrollPosition position = ScrollPosition::None);
    void deselectRow(const IndexPath &indexPath, bool animated = false);
    IndexPath indexPathForSelectedRow() const; // invalid if none
    QList<IndexPath> indexPathsForSelectedRows() const;
    // The row the keyboard is on (invalid when none).
    IndexPath keyboardRow() const { return keyboardRow_; }

    // The pull-down header and the load-more footer; the table owns them, null removes.
    void setRefreshHeader(RefreshHeader *header);
    RefreshHeader *refreshHeader() const;
    void setLoadMoreFooter(LoadMoreFooter *footer);
    LoadMoreFooter *loadMoreFooter() const;

    // Counts since the table was made, for tests and benchmarks: cells made by factories, and
    // cells handed out again after waiting for reuse.
    int cellsMade() const { return cells_.queue().madeCount(); }
    int cellsReused() const { return cells_.queue().reuseCount(); }

signals:
    // Sent at the start of reloadData(): caches keyed by row go stale here.
    void willReload();

protected:
    void offsetChanged() override;
    void layoutSubviews() override;
    void tapped(const QPointF &contentPoint) override;
    // After a reload: an offset outside the content goes to its nearest end.
    void keepOffsetInContent();
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QRectF focusRingRect() const override;
    bool takesKeyboardFocus() const override;

private:
    struct Section {
        double headerTop = 0;
        double headerHeight = 0;
        QList<double> rowTops; // rows + 1 entries: the last is the section's end
        QList<bool> measured;  // per row: the height is the delegate's, not an estimate
    };
    void relayout(bool reposition);
    void computeLayout();
    void layoutVisible(bool reposition);
    double askHeight(const IndexPath &indexPath);
    // Measures an estimated row; returns how much its height changed (rows after it move).
    double measureRow(int section, int row);
    // Measures the estimated rows in [top, bottom) of the content, from the top down, until all
    // rows in there are measured. A row measured across `anchor` (the top edge on screen) keeps
    // its bottom in place: *shift collects how far the content above the edge grew. True when
    // some height changed.
    bool measureRowsIn(double top, double bottom, double anchor, double *shift);
    double contentEnd() const;
    void configureCell(TableViewCell *cell, const IndexPath &indexPath);
    void placeHeaders();
    void unhighlight();
    // Selects the row as a tap does, telling the delegate.
    void selectByUser(const IndexPath &indexPath);
    // The row after (before) `from` that has a height; the first (last) visible one without `from`.
    IndexPath keyboardStep(const IndexPath &from, bool down) const;
    // Hands the focus to the table when it is in a cell whose row is not in `staying`.
    void keepFocusFromLeavingCells(const QList<IndexPath> &staying);
    // Puts the controls of the rows on screen into the Tab order, top row first.
    void orderTabStops();

    WeakRef<TableDataSource> dataSource_;
    WeakRef<TableDelegate> delegate_;
    detail::VisibleCells<TableViewCell> cells_;
    QList<Section> sections_;
    QHash<int, QPointer<QWidget>> headers_;
    QList<IndexPath> selected_;
    QPointer<TableViewCell> highlightedCell_;
    double rowHeight_ = 44;
    double headerHeight_ = 0;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    QColor separatorColor_ = QColor(200, 199, 204);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    bool allowsSelection_ = true;
    bool allowsMultiple_ = false;
    bool updating_ = false;
    double laidOutWidth_ = -1;
    HeightEstimator estimator_;
    QPointer<RefreshHeader> header_;
    QPointer<LoadMoreFooter> footer_;
    IndexPath keyboardRow_{-1, -1};
    QList<QPointer<TableViewCell>> tabOrdered_; // the cells whose controls are in Tab order
};

} // namespace kit
