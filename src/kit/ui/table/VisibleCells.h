#pragma once

#include "kit/ui/table/IndexPath.h"
#include "kit/ui/table/ReuseQueue.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <utility>

// Internal: the cells on screen of a table or grid by index path, and the queue their cells go
// back to when they leave it. The view passes in what it does when a cell ends displaying
// (after the cell is hidden, before it is queued or dropped).
namespace kit::detail {

template <class Cell>
class VisibleCells {
public:
    using EndedDisplaying = std::function<void(Cell *, const IndexPath &)>;

    explicit VisibleCells(EndedDisplaying ended) : ended_(std::move(ended)) {}

    ReuseQueue<Cell> &queue() { return queue_; }
    const ReuseQueue<Cell> &queue() const { return queue_; }

    bool contains(const IndexPath &p) const { return cells_.contains(p); }
    void insert(const IndexPath &p, Cell *cell) { cells_.insert(p, cell); }
    Cell *cell(const IndexPath &p) const { return cells_.value(p); }

    IndexPath indexPathFor(const Cell *cell) const
    {
        for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
            if (it.value() == cell) return it.key();
        return IndexPath{-1, -1};
    }

    // The index paths whose cells still live, in order, and those cells.
    QList<IndexPath> indexPaths() const
    {
        QList<IndexPath> list;
        for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
            if (it.value()) list.append(it.key());
        std::sort(list.begin(), list.end());
        return list;
    }
    QList<Cell *> cells() const
    {
        QList<Cell *> list;
        for (const IndexPath &p : indexPaths()) list.append(cells_.value(p));
        return list;
    }

    template <class Fn>
    void forEach(Fn fn) const
    {
        for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) fn(it.key(), it.value().data());
    }

    // Takes the cell off screen: hidden, reported, then dropped when it has no reuse identifier
    // (made by the data source itself: nothing can reuse it), else queued for reuse.
    void recycle(const IndexPath &p, Cell *cell)
    {
        if (!cell) return;
        cell->hide();
        if (ended_) ended_(cell, p);
        if (cell->reuseIdentifier().isEmpty())
            cell->deleteLater();
        else
            queue_.enqueue(cell);
    }

    // These, where on screen, in the order given.
    void recycle(const QList<IndexPath> &paths)
    {
        for (const IndexPath &p : paths) {
            auto it = cells_.find(p);
            if (it == cells_.end()) continue;
            QPointer<Cell> cell = *it;
            cells_.erase(it);
            recycle(p, cell);
        }
    }

    // Every cell, in index-path order.
    void recycleAll() { recycleSorted(cells_.keys()); }

    // Cells gone or not wanted any more, in index-path order (so that the same scroll reuses
    // the same cells).
    void recycleAllBut(const QList<IndexPath> &wanted)
    {
        QList<IndexPath> gone;
        for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
            if (!it.value() || !wanted.contains(it.key())) gone.append(it.key());
        recycleSorted(std::move(gone));
    }

private:
    void recycleSorted(QList<IndexPath> paths)
    {
        std::sort(paths.begin(), paths.end());
        for (const IndexPath &p : std::as_const(paths)) recycle(p, cells_.take(p));
    }

    EndedDisplaying ended_;
    ReuseQueue<Cell> queue_;
    QHash<IndexPath, QPointer<Cell>> cells_;
};

// Forgets selected index paths past the end of their section.
template <class CountFn>
void forgetMissing(QList<IndexPath> &selected, CountFn count)
{
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [&count](const IndexPath &p) { return p.row >= count(p.section); }),
                   selected.end());
}

} // namespace kit::detail
