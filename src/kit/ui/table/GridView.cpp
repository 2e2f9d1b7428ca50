/*
 * Lays out a vertically scrolling grid of sectioned items and keeps cells only for the items on
 * screen. reloadData asks the data source for counts and the delegate for sizes, and computeLayout
 * turns them into one frame per item, grouped in lines. layoutVisible uses those lines to find the
 * items in view, hand back the cells of items that left and ask the data source for cells for
 * items that arrived. The layout is computed again only when the width changes; scrolling reruns
 * layoutVisible alone. Selection is kept in selected_ by index path, apart from the cells, and
 * copied onto each cell as it is shown.
 */
#include "kit/ui/table/GridView.h"

#include "kit/ui/constraints/Layout.h"

#include <algorithm>
#include <cmath>

namespace kit {

GridViewCell::GridViewCell(QWidget *parent) : View(parent), content_(new View(this))
{
    content_->show();
}

void GridViewCell::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

void GridViewCell::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    update();
}

// Clears the flags without update(); layoutVisible sets the selection again before a reused cell
// is shown.
void GridViewCell::prepareForReuse()
{
    selected_ = false;
    highlighted_ = false;
}

void GridViewCell::layoutSubviews() { kit::setFrame(content_, bounds()); }

GridView::GridView(QWidget *parent)
    : ScrollView(parent), cells_([this](GridViewCell *cell, const IndexPath &indexPath) {
          // Cells that cells_ reports through this callback are passed on to the delegate's
          // didEndDisplayingCell, if a delegate is still alive.
          if (auto *d = delegate_.get()) d->didEndDisplayingCell(this, cell, indexPath);
      })
{
    setAlwaysBounceVertical(true);
}

GridView::~GridView() = default;

void GridView::setDelegate(GridDelegate *delegate)
{
    delegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void GridView::registerCell(const QString &identifier, CellFactory factory)
{
    cells_.queue().registerFactory(identifier, std::move(factory));
}

GridViewCell *GridView::dequeueReusableCell(const QString &identifier, const IndexPath &)
{
    // The adopt callback runs only for newly made cells, which start hidden inside the content
    // view; reused cells keep the parent they already have.
    return cells_.queue().dequeue(identifier, [this](GridViewCell *cell) {
        cell->hide();
        cell->setParent(contentView());
    });
}

int GridView::numberOfItems(int section) const
{
    if (section < 0 || section >= sections_.size()) return 0;
    return int(sections_[section].frames.size());
}

void GridView::reloadData()
{
    emit willReload();
    // Every cell goes back to the reuse queue before the layout changes, because old index paths
    // may no longer exist or may point at other data.
    cells_.recycleAll();
    computeLayout();
    // Runs after computeLayout, so the item counts it is given are those of the reloaded data.
    detail::forgetMissing(selected_, [this](int section) { return numberOfItems(section); });
    layoutVisible(false);
}

void GridView::reloadItems(const QList<IndexPath> &items)
{
    cells_.recycle(items);
    layoutVisible(false);
}

void GridView::computeLayout()
{
    sections_.clear();
    GridDataSource *ds = dataSource_.get();
    GridDelegate *d = delegate_.get();
    const double width = bounds().width();
    const double left = sectionInset_.left;
    const double avail = std::max(0.0, width - sectionInset_.horizontal());
    double y = 0;
    const int count = ds ? std::max(0, ds->numberOfSections(this)) : 0;
    for (int s = 0; s < count; ++s) {
        Section sec;
        const int n = std::max(0, ds->numberOfItems(this, s));
        QList<QSizeF> sizes;
        sizes.reserve(n);
        for (int i = 0; i < n; ++i) {
            QSizeF size = d ? d->sizeForItem(this, {s, i}) : QSizeF();
            // QSizeF::isEmpty is true when either side is zero or less, so a delegate answer of
            // (0, 40) also falls back to itemSize_.
            if (size.isEmpty()) size = itemSize_;
            sizes.append(QSizeF(std::max(0.0, size.width()), std::max(0.0, size.height())));
        }
        sec.frames.resize(n);
        y += sectionInset_.top;
        double lastSpacing = interitem_;
        int i = 0;
        while (i < n) {
            // Take the items of one line.
            int j = i;
            double used = sizes[i].width();
            // The 0.001 tolerance lets an item that fits exactly still join the line despite
            // floating-point rounding.
            while (j + 1 < n && used + interitem_ + sizes[j + 1].width() <= avail + 0.001) {
                ++j;
                used += interitem_ + sizes[j].width();
            }
            const int items = j - i + 1;
            double widths = 0, height = 0;
            for (int k = i; k <= j; ++k) {
                widths += sizes[k].width();
                height = std::max(height, sizes[k].height());
            }
            // A line is full when items follow it in the section, meaning the next item did not
            // fit; the section's last line is never full.
            const bool full = j + 1 < n;
            double spacing = interitem_;
            // With avail 100, items 30 wide and spacing 10, a full line holds two items, and
            // spacing becomes (100 - 60) / 1 = 40. A last line of two items keeps 40 (the larger
            // of 10 and 40), so its items sit in the same columns.
            if (items > 1) spacing = full ? (avail - widths) / (items - 1) : std::max(interitem_, lastSpacing);
            // If the inherited spacing would push a partial line past avail, the line falls back
            // to the minimum spacing. For example, wider items 40 and 30 with spacing 40 would
            // need 110.
            if (!full && used - interitem_ * (items - 1) + spacing * (items - 1) > avail + 0.001) spacing = interitem_;
            if (full) lastSpacing = spacing;
            double x = left;
            for (int k = i; k <= j; ++k) {
                // Items shorter than the line sit in its middle.
                sec.frames[k] = QRectF(x, y + (height - sizes[k].height()) / 2, sizes[k].width(), sizes[k].height());
                x += sizes[k].width() + spacing;
            }
            sec.lines.append({y, y + height, i, j});
            y += height;
            i = j + 1;
            if (i < n) y += lineSpacing_;
        }
        y += sectionInset_.bottom;
        sections_.append(sec);
    }
    // layoutSubviews compares the width against this value to decide whether the frames must be
    // computed again.
    laidOutWidth_ = width;
    setContentSize(QSizeF(width, y));
}

QRectF GridView::frameForItem(const IndexPath &p) const
{
    if (p.section < 0 || p.section >= sections_.size()) return {};
    const Section &sec = sections_[p.section];
    // Out-of-range paths give a null QRectF, which selectItem treats as no such item.
    if (p.row < 0 || p.row >= sec.frames.size()) return {};
    return sec.frames[p.row];
}

IndexPath GridView::indexPathForItemAt(const QPointF &point) const
{
    for (int s = 0; s < sections_.size(); ++s) {
        for (const Line &line : sections_[s].lines) {
            // Only lines whose vertical band holds the point are searched. A point in a spacing
            // gap returns the invalid {-1, -1}.
            if (point.y() < line.top || point.y() >= line.bottom) continue;
            for (int i = line.first; i <= line.last; ++i)
                if (sections_[s].frames[i].contains(point)) return IndexPath{s, i};
        }
    }
    return IndexPath{-1, -1};
}

QList<IndexPath> GridView::indexPathsForVisibleItems() const { return cells_.indexPaths(); }

QList<GridViewCell *> GridView::visibleCells() const { return cells_.cells(); }

GridViewCell *GridView::cellForItem(const IndexPath &p) const { return cells_.cell(p); }

void GridView::scrollToItem(const IndexPath &p, ScrollPosition position, bool animated)
{
    detail::scrollToShow(this, frameForItem(p), position, animated);
}

void GridView::layoutVisible(bool reposition)
{
    // A call made while an earlier call is still running returns at once, so the visible set is
    // never changed while it is being filled.
    if (updating_) return;
    updating_ = true;
    const double top = contentOffset().y();
    const double bottom = top + bounds().height();
    QList<IndexPath> wanted;
    for (int s = 0; s < sections_.size(); ++s) {
        const QList<Line> &lines = sections_[s].lines;
        // Lines are sorted by y within a section, so upper_bound finds the first line whose bottom
        // lies below the visible top. The loop stops at the first line that starts below the
        // visible bottom.
        auto it = std::upper_bound(lines.begin(), lines.end(), top, [](double v, const Line &l) { return v < l.bottom; });
        for (; it != lines.end() && it->top < bottom; ++it)
            for (int i = it->first; i <= it->last; ++i)
                if (!sections_[s].frames[i].isEmpty()) wanted.append({s, i});
    }
    // Items that left the screen give their cells back first, then new items can reuse them.
    cells_.recycleAllBut(wanted);
    // After a width change, the cells that stay on screen are moved to their new frames.
    if (reposition) cells_.forEach([this](const IndexPath &p, GridViewCell *cell) { kit::setFrame(cell, frameForItem(p)); });
    GridDataSource *ds = dataSource_.get();
    for (const IndexPath &p : std::as_const(wanted)) {
        if (cells_.contains(p) || !ds) continue;
        GridViewCell *cell = ds->cellForItem(this, p);
        if (!cell) continue;
        if (cell->parentWidget() != contentView()) cell->setParent(contentView());
        // Reused cells arrive with the selection cleared by prepareForReuse, so the state comes
        // from selected_.
        cell->setSelected(selected_.contains(p));
        kit::setFrame(cell, frameForItem(p));
        kit::layoutIfNeeded(cell);
        cell->show();
        // The cell is recorded before willDisplayCell, so cellForItem finds it during the delegate
        // call.
        cells_.insert(p, cell);
        if (auto *d = delegate_.get()) d->willDisplayCell(this, cell, p);
    }
    updating_ = false;
}

void GridView::offsetChanged()
{
    // Before the first layout there are no lines, so there is nothing to place.
    if (!sections_.isEmpty()) layoutVisible(false);
}

void GridView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (sections_.isEmpty()) return;
    // A width change alters how many items fit per line, so the frames are computed again and the
    // cells already shown are repositioned.
    if (bounds().width() != laidOutWidth_) {
        computeLayout();
        layoutVisible(true);
    } else {
        layoutVisible(false);
    }
}

void GridView::selectItem(const IndexPath &p)
{
    // A zero-by-zero frame is also null, so an item laid out with no size cannot be selected.
    if (frameForItem(p).isNull()) return;
    if (!allowsMultiple_) {
        for (const IndexPath &old : std::as_const(selected_))
            if (auto *c = cellForItem(old)) c->setSelected(false);
        selected_.clear();
    }
    if (!selected_.contains(p)) selected_.append(p);
    if (auto *c = cellForItem(p)) c->setSelected(true);
}

void GridView::deselectItem(const IndexPath &p)
{
    selected_.removeAll(p);
    if (auto *c = cellForItem(p)) c->setSelected(false);
}

QList<IndexPath> GridView::indexPathsForSelectedItems() const
{
    QList<IndexPath> list = selected_;
    // selected_ keeps the order of selection; the copy is sorted by section, then by row.
    std::sort(list.begin(), list.end());
    return list;
}

void GridView::tapped(const QPointF &contentPoint)
{
    if (!allowsSelection_) return;
    const IndexPath p = indexPathForItemAt(contentPoint);
    if (!p.isValid()) return;
    // In multiple selection, a tap on a selected item toggles it off and selects nothing.
    if (allowsMultiple_ && selected_.contains(p)) {
        deselectItem(p);
        if (auto *d = delegate_.get()) d->didDeselectItem(this, p);
        return;
    }
    if (!allowsMultiple_) {
        // The loop works on a copy because deselectItem removes entries from selected_. Each item
        // that is dropped is reported to the delegate before the new selection.
        const QList<IndexPath> previous = selected_;
        for (const IndexPath &old : previous) {
            if (old == p) continue;
            deselectItem(old);
            if (auto *d = delegate_.get()) d->didDeselectItem(this, old);
        }
    }
    selectItem(p);
    if (auto *d = delegate_.get()) d->didSelectItem(this, p);
}

} // namespace kit
