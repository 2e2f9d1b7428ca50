/*
 * Lays out a sectioned table as per-section lists of cumulative row tops, and keeps cells only for
 * the rows that cross the screen. reloadData runs relayout, which runs computeLayout (counts,
 * headers, and real or estimated heights from the data source and delegate) and then layoutVisible
 * (measures estimated rows coming into view, recycles cells that left, asks for new ones).
 * Scrolling reaches layoutVisible through offsetChanged, and a new width reaches relayout through
 * layoutSubviews. Measuring a row moves every top after it, and changes above the top edge become
 * an offset shift, so rows on screen stay put. Selection, the press highlight, the keyboard ring
 * and the Tab order are kept alongside in selected_, highlightedCell_, keyboardRow_ and
 * tabOrdered_.
 */
#include "kit/ui/table/TableView.h"

#include "kit/ui/constraints/Layout.h"
#include "kit/ui/table/RefreshControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The vertical offset at which the rect stands at the position (see scrollToShow).
double offsetToShow(const ScrollView *view, const QRectF &r, ScrollPosition position)
{
    const double h = view->bounds().height();
    double y = view->contentOffset().y();
    switch (position) {
    case ScrollPosition::Top: y = r.top(); break;
    case ScrollPosition::Middle: y = r.center().y() - h / 2; break;
    case ScrollPosition::Bottom: y = r.bottom() - h; break;
    // Moves only as far as needed, and the top wins when the rect is taller than the view. With
    // h=500 and y=100, a rect at 50..80 gives y=50, and a rect at 550..650 gives y=150.
    case ScrollPosition::None:
        if (r.top() < y)
            y = r.top();
        else if (r.bottom() > y + h)
            y = r.bottom() - h;
        break;
    }
    // Clamped so Top, Middle or Bottom near an end never scrolls past the content. Middle on a
    // 44-high row at 0 in a 500-high view asks for 22-250=-228, which becomes the minimum.
    return std::clamp(y, view->minimumContentOffset().y(), view->maximumContentOffset().y());
}

} // namespace

void detail::scrollToShow(ScrollView *view, const QRectF &r, ScrollPosition position, bool animated)
{
    // A null rect is what rectForRow returns for a row it does not have.
    if (r.isNull()) return;
    view->setContentOffset(QPointF(view->contentOffset().x(), offsetToShow(view, r, position)), animated);
}

TableView::TableView(QWidget *parent)
    : ScrollView(parent), cells_([this](TableViewCell *cell, const IndexPath &indexPath) {
          if (cell == highlightedCell_) highlightedCell_ = nullptr;
          if (auto *d = delegate_.get()) d->didEndDisplayingCell(this, cell, indexPath);
      })
{
    setAlwaysBounceVertical(true);
    setBackgroundColor(Qt::white);
    // A drag that starts on a pressed row takes its highlight away.
    connect(this, &ScrollView::willBeginDragging, this, &TableView::unhighlight);
}

TableView::~TableView()
{
    // The header and footer restore insets when they go; do it while the table is whole.
    delete header_.data();
    delete footer_.data();
}

void TableView::setDelegate(TableDelegate *delegate)
{
    // The delegate is kept weakly as a TableDelegate for the table's own calls, and is also handed
    // to the scroll view.
    delegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::registerCell(const QString &identifier, CellFactory factory)
{
    cells_.queue().registerFactory(identifier, std::move(factory));
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier)
{
    // The dequeue callback hides the cell and puts it under the content view. configureCell shows
    // it only once it has its frame.
    return cells_.queue().dequeue(identifier, [this](TableViewCell *cell) {
        cell->hide();
        cell->setParent(contentView());
    });
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier, const IndexPath &)
{
    // The index path plays no part in which cell is handed out.
    return dequeueReusableCell(identifier);
}

int TableView::numberOfRows(int section) const
{
    if (section < 0 || section >= sections_.size()) return 0;
    // rowTops holds one entry more than there are rows. Four tops mean three rows.
    return int(sections_[section].rowTops.size()) - 1;
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    if (separatorStyle_ == style) return;
    separatorStyle_ = style;
    // Only the style change is pushed to cells already on screen. Color and inset are stored and
    // reach cells in configureCell.
    cells_.forEach([&](const IndexPath &, TableViewCell *cell) {
        if (cell) cell->setSeparator(style == SeparatorStyle::SingleLine, separatorColor_, separatorInset_);
    });
}

void TableView::setSeparatorColor(const QColor &color) { separatorColor_ = color; }
void TableView::setSeparatorInset(const EdgeInsets &inset) { separatorInset_ = inset; }

void TableView::reloadData()
{
    emit willReload();
    // The order matters. The highlight and the focus leave the cells before recycleAll takes every
    // cell back (no row stays, hence the empty list). Layout then asks for fresh cells, and the
    // offset is clamped only once the new content size is known.
    unhighlight();
    keepFocusFromLeavingCells({});
    cells_.recycleAll();
    relayout(false);
    keepOffsetInContent();
    // A ring on a row that no longer exists is dropped.
    if (keyboardRow_.isValid() && rectForRow(keyboardRow_).isNull()) keyboardRow_ = IndexPath{-1, -1};
    // The row count decides takesKeyboardFocus, so it may have changed.
    updateFocusPolicy();
}

void TableView::keepOffsetInContent()
{
    if (isDragging()) return; // the rubber band springs back on release
    const QPointF min = minimumContentOffset(), max = maximumContentOffset();
    const auto inside = [&](const QPointF &o) {
        return QPointF(std::clamp(o.x(), min.x(), max.x()), std::clamp(o.y(), min.y(), max.y()));
    };
    // Checks the target rather than the current offset, so an animation already heading to a place
    // inside is left alone. Example: after 100 rows of 44 shrink to 5, an offset of 3000 goes to
    // the maximum.
    const QPointF target = targetContentOffset();
    if (inside(target) != target) setContentOffset(inside(target), false);
}

void TableView::relayout(bool reposition)
{
    // With estimated heights, or at a new width (rows take other heights), the row at the top
    // edge keeps its place on screen.
    const double top = contentOffset().y();
    IndexPath anchor{-1, -1};
    double anchorOnScreen = 0;
    // At or above the minimum offset the table shows its start, and no row needs holding.
    if ((estimator_ || reposition) && top > minimumContentOffset().y()) {
        anchor = indexPathForRowAt(QPointF(0, top));
        // anchorOnScreen is negative when the anchor row is partly above the edge.
        anchorOnScreen = rectForRow(anchor).top() - top;
    }
    computeLayout();
    // Selected rows that no longer exist are forgotten.
    detail::forgetMissing(selected_, [this](int section) { return numberOfRows(section); });
    const QRectF anchorRect = anchor.isValid() ? rectForRow(anchor) : QRectF();
    // The offset moves by the anchor row's change in top. With an old top of 1000, an offset of
    // 1020 (on screen -20) and a new top of 1300, the shift is 1300+20-1020=300, and the row is
    // again 20 above the edge.
    if (!anchorRect.isNull()) shiftContentOffset(QPointF(0, anchorRect.top() - anchorOnScreen - top));
    layoutVisible(reposition);
}

void TableView::reloadRows(const QList<IndexPath> &rows)
{
    // Rows not being reloaded keep their cells. Focus inside a reloaded row goes to the table
    // first.
    QList<IndexPath> staying = cells_.indexPaths();
    for (const IndexPath &p : rows) staying.removeAll(p);
    keepFocusFromLeavingCells(staying);
    cells_.recycle(rows);
    // computeLayout is not called, so heights stay. The recycled rows are no longer in cells_, so
    // layoutVisible asks the data source for them again.
    layoutVisible(false);
}

void TableView::computeLayout()
{
    sections_.clear();
    QHash<int, QPointer<QWidget>> oldHeaders = headers_;
    headers_.clear();
    TableDataSource *ds = dataSource_.get();
    TableDelegate *d = delegate_.get();
    double y = 0;
    // The count is greater than zero only with a data source, so ds is non-null where it is used
    // in the loop below.
    const int count = ds ? std::max(0, ds->numberOfSections(this)) : 0;
    sections_.reserve(count);
    for (int s = 0; s < count; ++s) {
        Section sec;
        QWidget *header = d ? d->viewForHeader(this, s) : nullptr;
        double hh = d ? d->heightForHeader(this, s) : -1;
        // !(hh >= 0) also catches NaN. The header view's own height comes next, and
        // sectionHeaderHeight() is the last resort.
        if (!(hh >= 0)) hh = header ? frameOf(header).height() : headerHeight_;
        sec.headerTop = y;
        sec.headerHeight = hh;
        y += hh;
        if (header) {
            // The header is adopted into the content view; the table owns it from here.
            if (header->parentWidget() != contentView()) header->setParent(contentView());
            headers_.insert(s, header);
        }
        const int rows = std::max(0, ds->numberOfRows(this, s));
        sec.rowTops.reserve(rows + 1);
        sec.measured.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            sec.rowTops.append(y);
            double h = estimator_ ? estimator_({s, r}) : -1;
            // Negative, NaN or infinite estimates mean measuring now. Rows measured here are never
            // asked again until the next reload.
            const bool measured = !(h >= 0) || !std::isfinite(h);
            if (measured) h = askHeight({s, r});
            sec.measured.append(measured);
            y += h;
        }
        // The closing top is the section's end. For rows of 44 after a 20-high header at y=0,
        // rowTops is 20, 64, 108, …
        sec.rowTops.append(y);
        sections_.append(sec);
    }
    // Header views not given again are the table's to drop.
    for (const QPointer<QWidget> &h : std::as_const(oldHeaders)) {
        if (!h) continue;
        bool kept = false;
        // Compared by pointer, so a view handed back for another section is kept.
        for (const QPointer<QWidget> &n : std::as_const(headers_)) kept |= n == h;
        // Only views still under the content view are dropped. A view the delegate has moved
        // elsewhere is left to it.
        if (!kept && h->parentWidget() == contentView()) {
            h->hide();
            h->deleteLater();
        }
    }
    // layoutSubviews compares against this width to decide whether heights must be asked again.
    laidOutWidth_ = bounds().width();
    setContentSize(QSizeF(bounds().width(), y));
    placeHeaders();
}

double TableView::askHeight(const IndexPath &p)
{
    TableDelegate *d = delegate_.get();
    const double h = d ? d->heightForRow(this, p) : -1;
    // Negative, NaN or infinite answers fall back to rowHeight().
    return h >= 0 && std::isfinite(h) ? h : rowHeight_;
}

// The indices are not checked, so callers must pass a row that exists.
double TableView::measureRow(int section, int row)
{
    Section &sec = sections_[section];
    // The row is marked measured even when its height does not change, so it is asked only once.
    sec.measured[row] = true;
    // delta is the real height minus the estimate. An estimate of 44 and an answer of 80 give 36,
    // which is added to every later top in this section and to every header and row top of the
    // sections after it.
    const double delta = askHeight({section, row}) - (sec.rowTops[row + 1] - sec.rowTops[row]);
    if (delta == 0) return 0;
    for (int r = row + 1; r < sec.rowTops.size(); ++r) sec.rowTops[r] += delta;
    for (int s = section + 1; s < sections_.size(); ++s) {
        sections_[s].headerTop += delta;
        for (double &t : sections_[s].rowTops) t += delta;
    }
    return delta;
}

bool TableView::measureRowsIn(double top, double bottom, double anchor, double *shift)
{
    bool changed = false;
    // Each change moves the rows below it, so the scan starts over from the first section. Every
    // pass either marks one more row measured or ends, so the loop stops.
    for (bool again = true; again;) {
        again = false;
        for (int s = 0; s < sections_.size() && !again; ++s) {
            const QList<double> &tops = sections_[s].rowTops;
            if (tops.size() < 2 || tops.last() <= top || tops.first() >= bottom) continue;
            // upper_bound finds the first top past `top`, and one less is the row that contains
            // it. With tops 0, 44, 88, 132 and top=50, it gives index 2, so row 1.
            int r = std::max(0, int(std::upper_bound(tops.begin(), tops.end(), top) - tops.begin()) - 1);
            for (; r + 1 < tops.size() && tops[r] < bottom; ++r) {
                if (sections_[s].measured[r]) continue;
                const double rowTop = tops[r];
                const double delta = measureRow(s, r);
                if (delta == 0) continue;
                changed = true;
                // A row that starts above the edge moves the window and the anchor along with the
                // content, so the rows then in view are still the ones measured.
                if (rowTop < anchor) {
                    // Above the edge: the content above it changed, not what is on screen.
                    *shift += delta;
                    top += delta;
                    bottom += delta;
                    anchor += delta;
                }
                again = true; // the rows below moved: look again from the top
                break;
            }
        }
    }
    return changed;
}

double TableView::contentEnd() const
{
    if (sections_.isEmpty()) return 0;
    const Section &last = sections_.last();
    // The last section's end, where computeLayout's running y stopped.
    return last.rowTops.isEmpty() ? last.headerTop + last.headerHeight : last.rowTops.last();
}

void TableView::placeHeaders()
{
    const double w = bounds().width();
    for (auto it = headers_.cbegin(); it != headers_.cend(); ++it) {
        QWidget *h = it.value();
        // A header keyed past the last section is left where it is.
        if (!h || it.key() >= sections_.size()) continue;
        const Section &sec = sections_[it.key()];
        kit::setFrame(h, QRectF(0, sec.headerTop, w, sec.headerHeight));
        h->show();
    }
}

QRectF TableView::rectForRow(const IndexPath &p) const
{
    if (p.section < 0 || p.section >= sections_.size()) return {};
    const Section &sec = sections_[p.section];
    // A row index outside the section gives a null rect, which callers treat as no such row.
    if (p.row < 0 || p.row + 1 >= sec.rowTops.size()) return {};
    return QRectF(0, sec.rowTops[p.row], bounds().width(), sec.rowTops[p.row + 1] - sec.rowTops[p.row]);
}

QRectF TableView::rectForHeader(int section) const
{
    if (section < 0 || section >= sections_.size()) return {};
    return QRectF(0, sections_[section].headerTop, bounds().width(), sections_[section].headerHeight);
}

IndexPath TableView::indexPathForRowAt(const QPointF &point) const
{
    for (int s = 0; s < sections_.size(); ++s) {
        const QList<double> &tops = sections_[s].rowTops;
        // Points in a header or below a section's end fall through. A point in no section at all
        // gives (-1, -1).
        if (tops.size() < 2 || point.y() < tops.first() || point.y() >= tops.last()) continue;
        // upper_bound skips zero-height rows. With tops 0, 44, 44, 88 and y=44, it gives index 3,
        // so row 2 rather than the empty row 1.
        const auto it = std::upper_bound(tops.begin(), tops.end(), point.y());
        return IndexPath{s, int(it - tops.begin()) - 1};
    }
    return IndexPath{-1, -1};
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const { return cells_.indexPaths(); }

QList<TableViewCell *> TableView::visibleCells() const { return cells_.cells(); }

TableViewCell *TableView::cellForRow(const IndexPath &p) const { return cells_.cell(p); }

IndexPath TableView::indexPathForCell(const TableViewCell *cell) const { return cells_.indexPathFor(cell); }

QWidget *TableView::headerView(int section) const { return headers_.value(section); }

void TableView::scrollToRow(const IndexPath &p, ScrollPosition position, bool animated)
{
    // Without an estimator every height is already known, so the code goes straight to
    // scrollToShow.
    if (estimator_ && !rectForRow(p).isNull()) {
        // Measure the rows that will be on screen there (and, for an animation, those it passes)
        // first, so that the row lands where asked and nothing moves on the way.
        // Rows measured above the screen move the offset with them, as in a scroll.
        double now = contentOffset().y();
        const double h = bounds().height();
        double shift = 0;
        bool changed = false;
        for (;;) { // each pass measures at least one more row, or ends
            // The target is worked out again on each pass, because measuring moves the row and the
            // range of offsets.
            const double target = offsetToShow(this, rectForRow(p), position);
            // An animated scroll covers everything between the current offset and the target, plus
            // a screen's height.
            const double from = animated ? std::min(now, target) : target;
            const double to = (animated ? std::max(now, target) : target) + h;
            double moved = 0;
            if (!measureRowsIn(from, to, now, &moved)) break;
            // `now` follows the content, so later passes judge above and below the edge from the
            // shifted offset.
            now += moved;
            shift += moved;
            changed = true;
            setContentSize(QSizeF(bounds().width(), contentEnd())); // the range of offsets too
        }
        if (changed) {
            placeHeaders();
            shiftContentOffset(QPointF(0, shift));
            // Cells already on screen get their new frames before the scroll starts.
            layoutVisible(true);
        }
    }
    detail::scrollToShow(this, rectForRow(p), position, animated);
}

void TableView::configureCell(TableViewCell *cell, const IndexPath &p)
{
    // Reparenting adopts a cell the data source made without dequeuing it.
    if (cell->parentWidget() != contentView()) cell->setParent(contentView());
    cell->setSelected(selected_.contains(p));
    cell->setSeparator(separatorStyle_ == SeparatorStyle::SingleLine, separatorColor_, separatorInset_);
    kit::setFrame(cell, rectForRow(p));
    // Laid out before being shown, so the cell never paints at a stale size.
    kit::layoutIfNeeded(cell);
    cell->show();
}

void TableView::layoutVisible(bool reposition)
{
    // A nested call returns at once. The flag is cleared before the final shift, so a layout that
    // the shift sets off is not skipped.
    if (updating_) return;
    updating_ = true;
    double top = contentOffset().y();
    // Estimated rows coming into view are measured first; the offset follows the content that
    // grew or shrank above the top edge, once the cells are placed.
    double shift = 0;
    if (estimator_ && measureRowsIn(top, top + bounds().height(), top, &shift)) {
        // Heights changed, so the cells already on screen must move to their new frames.
        reposition = true;
        setContentSize(QSizeF(bounds().width(), contentEnd()));
        placeHeaders();
        // The window is computed where the offset will stand after the shift that is applied at
        // the end.
        top += shift;
    }
    const double bottom = top + bounds().height();
    QList<IndexPath> wanted;
    for (int s = 0; s < sections_.size(); ++s) {
        const QList<double> &tops = sections_[s].rowTops;
        if (tops.size() < 2 || tops.last() <= top || tops.first() >= bottom) continue;
        auto it = std::upper_bound(tops.begin(), tops.end(), top);
        int r = std::max(0, int(it - tops.begin()) - 1);
        // Zero-height rows are in range but get no cell.
        for (; r + 1 < tops.size() && tops[r] < bottom; ++r)
            if (tops[r + 1] > tops[r]) wanted.append({s, r});
    }
    // Rows that left the screen give their cells back first, then new rows can reuse them.
    keepFocusFromLeavingCells(wanted);
    // Cells that left are recycled before new rows dequeue, so they can be reused in the same
    // pass.
    cells_.recycleAllBut(wanted);
    if (reposition) cells_.forEach([this](const IndexPath &p, TableViewCell *cell) { kit::setFrame(cell, rectForRow(p)); });
    TableDataSource *ds = dataSource_.get();
    for (const IndexPath &p : std::as_const(wanted)) {
        // A row that already has a cell is not asked for again; it is configured once while it
        // stays on screen.
        if (cells_.contains(p) || !ds) continue;
        TableViewCell *cell = ds->cellForRow(this, p);
        // A null cell leaves the row empty, and it is asked for again at the next layout.
        if (!cell) continue;
        configureCell(cell, p);
        cells_.insert(p, cell);
        if (auto *d = delegate_.get()) d->willDisplayCell(this, cell, p);
    }
    updating_ = false;
    shiftContentOffset(QPointF(0, shift));
    orderTabStops();
}

void TableView::offsetChanged()
{
    // Before the first reload there is nothing to lay out.
    if (!sections_.isEmpty()) layoutVisible(false);
    // The ring's rect is in viewport coordinates, so it moves with every offset change.
    if (keyboardRow_.isValid() && hasFocus()) updateFocusRing();
}

void TableView::keepFocusFromLeavingCells(const QList<IndexPath> &staying)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !contentView()->isAncestorOf(focused)) return;
    QWidget *holder = focused;
    while (holder && holder->parentWidget() != contentView()) holder = holder->parentWidget();
    auto *cell = qobject_cast<TableViewCell *>(holder);
    if (!cell) return; // a header or the footer: they stay
    const IndexPath p = indexPathForCell(cell);
    // A cell no longer in cells_ (no valid path) or leaving the screen would be hidden or reused
    // while focused.
    if (!p.isValid() || !staying.contains(p)) setFocus(Qt::OtherFocusReason);
}

void TableView::orderTabStops()
{
    // Reused cells stand in the focus chain in the order they were made; Tab follows the
    // rows. Only when the rows on screen change: this runs at every step of a scroll.
    QList<TableViewCell *> cells = cells_.cells();
    // QPointer entries become null when a cell is destroyed, so a deleted cell also makes the
    // lists differ.
    QList<QPointer<TableViewCell>> order(cells.cbegin(), cells.cend());
    if (order == tabOrdered_) return;
    tabOrdered_ = order;
    // The chain starts at the table itself, so Tab goes from the table into the top row.
    QWidget *previous = this;
    for (TableViewCell *cell : std::as_const(cells)) {
        const QList<QWidget *> inside = cell->findChildren<QWidget *>();
        for (QWidget *w : inside) {
            // Only widgets reachable by Tab and without a focus proxy join the chain.
            if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

bool TableView::takesKeyboardFocus() const
{
    if (ScrollView::takesKeyboardFocus()) return true;
    if (!allowsSelection_) return false;
    for (const Section &section : sections_)
        if (section.rowTops.size() > 1) return true;
    return false;
}

IndexPath TableView::keyboardStep(const IndexPath &from, bool down) const
{
    auto hasHeight = [this](const IndexPath &p) {
        const QRectF r = rectForRow(p);
        return !r.isNull() && r.height() > 0;
    };
    if (!from.isValid()) {
        // From the rows on screen: the first whose top shows going down, the last whose bottom
        // shows going up (else the first or last partly shown).
        const double top = contentOffset().y();
        const double bottom = top + bounds().height();
        IndexPath whole{-1, -1}, partly{-1, -1};
        for (int s = 0; s < sections_.size(); ++s) {
            for (int r = 0; r < numberOfRows(s); ++r) {
                const IndexPath p{s, r};
                if (!hasHeight(p)) continue;
                const QRectF rect = rectForRow(p);
                if (rect.bottom() <= top || rect.top() >= bottom) continue;
                // A half-pixel slack tolerates fractional offsets. With the view at 20..520 and
                // rows of 44, going down picks row 1 (top 44), and going up picks row 10 (bottom
                // 484).
                const bool shows = down ? rect.top() >= top - 0.5 : rect.bottom() <= bottom + 0.5;
                // Going down keeps the first match; going up keeps overwriting and ends on the
                // last.
                if (shows && (!down || !whole.isValid())) whole = p;
                if (!down || !partly.isValid()) partly = p;
            }
        }
        return whole.isValid() ? whole : partly;
    }
    IndexPath p = from;
    for (;;) {
        if (down) {
            if (p.row + 1 < numberOfRows(p.section)) {
                ++p.row;
            } else {
                // Empty sections are skipped, and past either end the step returns `from`, so the
                // ring stays put.
                int s = p.section + 1;
                while (s < sections_.size() && numberOfRows(s) == 0) ++s;
                if (s >= sections_.size()) return from;
                p = IndexPath{s, 0};
            }
        } else {
            if (p.row > 0) {
                --p.row;
            } else {
                int s = p.section - 1;
                while (s >= 0 && numberOfRows(s) == 0) --s;
                if (s < 0) return from;
                p = IndexPath{s, numberOfRows(s) - 1};
            }
        }
        // Zero-height rows are stepped over; they cannot be shown.
        if (hasHeight(p)) return p;
    }
}

void TableView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad flag is ignored so that arrow keys on the numeric pad count as plain.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Rows are the table's own keys: only while it has the focus itself, not a control inside.
    if (hasFocus() && allowsSelection_ && plain) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const IndexPath next = keyboardStep(keyboardRow_, key == Qt::Key_Down);
            // The key is consumed even without a row to go to, so Up and Down never scroll the
            // view here.
            event->accept();
            if (!next.isValid()) return;
            keyboardRow_ = next;
            scrollToRow(next, ScrollPosition::None, true);
            updateFocusRing();
            return;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && keyboardRow_.isValid()) {
            event->accept();
            // An auto-repeat is ignored, so holding the key does not toggle the row over and over.
            if (!event->isAutoRepeat()) selectByUser(keyboardRow_);
            return;
        }
    }
    // Space reaches this point only without a ring row, and it then scrolls like the other keys.
    const bool moves = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End ||
                       key == Qt::Key_Space;
    ScrollView::keyPressEvent(event);
    if (moves && event->isAccepted() && keyboardRow_.isValid()) {
        keyboardRow_ = IndexPath{-1, -1}; // the ring goes back round the table
        updateFocusRing();
    }
}

QRectF TableView::focusRingRect() const
{
    if (keyboardRow_.isValid()) {
        const QRectF row = rectForRow(keyboardRow_).translated(-contentOffset());
        // The row in viewport coordinates is clipped to the widget. A row scrolled fully out of
        // view falls back to a ring round the table.
        const QRectF shown = row.intersected(QRectF(rect()));
        if (!shown.isEmpty()) return shown;
    }
    return ScrollView::focusRingRect();
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (sections_.isEmpty()) return;
    if (bounds().width() != laidOutWidth_) {
        // Heights may follow the width: ask again, and move the cells on screen.
        relayout(true);
        // Rows grown lower may leave blank below the last one: the end comes back to the edge.
        const QPointF max = maximumContentOffset();
        // Not done while a finger or a glide owns the offset. The offset > 0 test leaves a short
        // table at its top.
        if (!isTracking() && !isDecelerating() && contentOffset().y() > max.y() && contentOffset().y() > 0)
            setContentOffset(QPointF(contentOffset().x(), max.y()));
    } else {
        layoutVisible(false);
    }
}

// The animated flag is ignored, and so is a row the table does not have.
void TableView::selectRow(const IndexPath &p, bool, ScrollPosition position)
{
    if (rectForRow(p).isNull()) return;
    if (!allowsMultiple_) {
        // Single selection clears the others here without telling the delegate; selectByUser does
        // the telling.
        for (const IndexPath &old : std::as_const(selected_))
            if (auto *c = cellForRow(old)) c->setSelected(false);
        selected_.clear();
    }
    if (!selected_.contains(p)) selected_.append(p);
    if (auto *c = cellForRow(p)) c->setSelected(true);
    // The scroll to the row is never animated.
    if (position != ScrollPosition::None) scrollToRow(p, position, false);
}

void TableView::deselectRow(const IndexPath &p, bool animated)
{
    selected_.removeAll(p);
    if (auto *c = cellForRow(p)) c->setSelected(false, animated);
}

IndexPath TableView::indexPathForSelectedRow() const
{
    if (selected_.isEmpty()) return IndexPath{-1, -1};
    // The lowest index path in IndexPath order, not the row selected most recently.
    return *std::min_element(selected_.begin(), selected_.end());
}

QList<IndexPath> TableView::indexPathsForSelectedRows() const
{
    QList<IndexPath> list = selected_;
    std::sort(list.begin(), list.end());
    return list;
}

void TableView::tapped(const QPointF &contentPoint)
{
    // The offset is subtracted so the point is in the same coordinates as the footer's frame.
    if (footer_ && footer_->isVisible() && frameOf(footer_).contains(contentPoint - contentOffset())) {
        footer_->tapped();
        return;
    }
    if (!allowsSelection_) return;
    const IndexPath p = indexPathForRowAt(contentPoint);
    if (!p.isValid()) return;
    selectByUser(p);
}

void TableView::selectByUser(const IndexPath &p)
{
    TableDelegate *d = delegate_.get();
    // With multiple selection, tapping a selected row toggles it off.
    if (allowsMultiple_ && selected_.contains(p)) {
        deselectRow(p);
        if (d) d->didDeselectRow(this, p);
        return;
    }
    if (!allowsMultiple_) {
        // A copy is iterated, because deselectRow edits selected_.
        const QList<IndexPath> previous = selected_;
        for (const IndexPath &old : previous) {
            if (old == p) continue;
            deselectRow(old);
            // The delegate is fetched again before each call, so one that goes away during a
            // callback is not called.
            if (auto *dd = delegate_.get()) dd->didDeselectRow(this, old);
        }
    }
    selectRow(p);
    if (auto *dd = delegate_.get()) dd->didSelectRow(this, p);
}

void TableView::unhighlight()
{
    if (highlightedCell_) highlightedCell_->setHighlighted(false);
    highlightedCell_ = nullptr;
}

void TableView::mousePressEvent(QMouseEvent *event)
{
    ScrollView::mousePressEvent(event);
    // Works only on a press the scroll view accepted. The viewport position plus the offset gives
    // the content point.
    if (!event->isAccepted() || !allowsSelection_) return;
    const IndexPath p = indexPathForRowAt(event->position() + contentOffset());
    TableViewCell *cell = p.isValid() ? cellForRow(p) : nullptr;
    if (cell && cell->selectionStyle() != CellSelectionStyle::None) {
        cell->setHighlighted(true);
        highlightedCell_ = cell;
    }
}

void TableView::mouseReleaseEvent(QMouseEvent *event)
{
    // The highlight goes before the base handler, which may turn the release into a tap and
    // select.
    unhighlight();
    ScrollView::mouseReleaseEvent(event);
}

void TableView::setRefreshHeader(RefreshHeader *header)
{
    // Setting the same header again returns here, so the current one is not deleted.
    if (header_ == header) return;
    delete header_.data();
    header_ = header;
    if (header) header->attachTo(this);
}

RefreshHeader *TableView::refreshHeader() const { return header_; }

void TableView::setLoadMoreFooter(LoadMoreFooter *footer)
{
    if (footer_ == footer) return;
    // The old footer is deleted before the new one attaches to the table.
    delete footer_.data();
    footer_ = footer;
    if (footer) footer->attachTo(this);
}

LoadMoreFooter *TableView::loadMoreFooter() const { return footer_; }

} // namespace kit
