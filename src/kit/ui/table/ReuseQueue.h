#pragma once

#include "kit/core/Debug.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

// Internal: the cell factories of a table or grid by reuse identifier, and the cells that left
// the screen, waiting to be reused.
namespace kit::detail {

template <class Cell>
class ReuseQueue {
public:
    using Factory = std::function<Cell *()>;

    void registerFactory(const QString &identifier, Factory factory) { factories_.insert(identifier, std::move(factory)); }
    bool isRegistered(const QString &identifier) const { return factories_.contains(identifier); }

    // A waiting cell of that identifier (prepared for reuse), else a new one; null when the
    // identifier has no factory and no cell waits. `adopt` receives new cells.
    Cell *dequeue(const QString &identifier, const std::function<void(Cell *)> &adopt)
    {
        QList<QPointer<Cell>> &waiting = pool_[identifier];
        while (!waiting.isEmpty()) {
            QPointer<Cell> cell = waiting.takeLast();
            if (!cell) continue;
            cell->prepareForReuse();
            ++reused_;
            return cell;
        }
        auto it = factories_.constFind(identifier);
        if (it == factories_.constEnd() || !*it) {
            debugLine(QStringLiteral("no cell is registered for reuse identifier ") + identifier);
            return nullptr;
        }
        Cell *cell = (*it)();
        if (!cell) return nullptr;
        cell->setReuseIdentifier(identifier);
        ++made_;
        if (adopt) adopt(cell);
        return cell;
    }

    void enqueue(Cell *cell)
    {
        if (!cell) return;
        pool_[cell->reuseIdentifier()].append(QPointer<Cell>(cell));
    }

    // How many cells were made and how many times one was reused.
    int madeCount() const { return made_; }
    int reuseCount() const { return reused_; }

private:
    QHash<QString, Factory> factories_;
    QHash<QString, QList<QPointer<Cell>>> pool_;
    int made_ = 0;
    int reused_ = 0;
};

} // namespace kit::detail
