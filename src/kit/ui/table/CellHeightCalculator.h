#pragma once

#include "kit/ui/table/IndexPath.h"
#include "kit/ui/table/TableView.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <typeinfo>

// Row heights measured from the cells themselves. For each kind of row model a cell class is
// registered with a step that fills the cell from a model; the calculator keeps one off-screen
// cell per kind, fills it with a row's model, measures the smallest height its constraints
// allow at the table's width (plus one point for the separator), and caches it per row.
//
//   kit::CellHeightCalculator<RowModel> heights;
//   heights.setKindFunction([](const RowModel &m) { return m.kindName(); });
//   heights.registerCell("OrderModel", [] { return new OrderCell; },
//       [](kit::TableViewCell *cell, const std::shared_ptr<RowModel> &m) {
//           static_cast<OrderCell *>(cell)->fill(*m);
//       });
//   heights.attach(table);                        // cache cleared whenever the table reloads
//   double h = heights.height(models[row], {0, row});
//
// Attached to a table, it also gives the table its height estimates (TableView's estimator),
// so that a reload measures only the rows that come into view: a row's estimate is its height
// before the reload, else the mean of the heights measured so far, else the table's row height.
//
// A cell without constraints is measured by its sizeThatFits(). Unregistered kinds give the
// table's row height. Main thread only.
namespace kit {

namespace detail {

class CellMeasurer : public Referable {
public:
    CellMeasurer();
    ~CellMeasurer();
    CellMeasurer(const CellMeasurer &) = delete;
    CellMeasurer &operator=(const CellMeasurer &) = delete;

    void registerCell(const QString &kind, std::function<TableViewCell *()> factory);
    bool isRegistered(const QString &kind) const;
    // The kind's off-screen cell, made on first use.
    TableViewCell *cell(const QString &kind);
    double measure(TableViewCell *cell, double width) const;

    bool cached(const IndexPath &row, double width, double *height) const;
    void store(const IndexPath &row, double width, double height);
    // Forgets the heights; they stay as estimates for the same rows.
    void clearCache();
    void invalidate(const IndexPath &row) { cache_.remove(row); }
    double estimatedHeight(const IndexPath &row, double width) const;

    void attach(TableView *table);
    TableView *table() const { return table_; }
    double extraHeight = 1;
    int measurements = 0;

private:
    struct Entry {
        std::function<TableViewCell *()> factory;
        std::unique_ptr<TableViewCell> cell;
    };
    using Heights = QHash<IndexPath, QPair<double, double>>; // row -> (width, height)
    std::map<QString, Entry> kinds_;
    Heights cache_;
    Heights before_; // heights of earlier reloads, for estimates
    double measuredTotal_ = 0;
    int measuredCount_ = 0;
    QPointer<TableView> table_;
    QMetaObject::Connection reload_;
};

} // namespace detail

template <class Model>
class CellHeightCalculator {
public:
    using ModelPtr = std::shared_ptr<Model>;
    using Configure = std::function<void(TableViewCell *cell, const ModelPtr &model)>;
    using KindFunction = std::function<QString(const Model &model)>;

    CellHeightCalculator()
        : kindOf_([](const Model &m) { return QString::fromLatin1(typeid(m).name()); })
    {
    }

    void setKindFunction(KindFunction kindOf) { kindOf_ = std::move(kindOf); }
    void registerCell(const QString &kind, std::function<TableViewCell *()> factory, Configure configure)
    {
        measurer_.registerCell(kind, std::move(factory));
        configure_.insert(kind, std::move(configure));
    }
    // Keyed by the model's dynamic type (with the default kind function).
    template <class M>
    void registerCell(std::function<TableViewCell *()> factory, Configure configure)
    {
        registerCell(QString::fromLatin1(typeid(M).name()), std::move(factory), std::move(configure));
    }

    // Clears the cache at every reload of the table; heights are measured at its width.
    void attach(TableView *table) { measurer_.attach(table); }

    double height(const ModelPtr &model, const IndexPath &row)
    {
        TableView *t = measurer_.table();
        return height(model, row, t ? t->bounds().width() : 0);
    }

    double height(const ModelPtr &model, const IndexPath &row, double width)
    {
        double h = 0;
        if (measurer_.cached(row, width, &h)) return h;
        TableView *t = measurer_.table();
        const double fallback = t ? t->rowHeight() : 44;
        if (!model) return fallback;
        const QString kind = kindOf_(*model);
        TableViewCell *cell = measurer_.isRegistered(kind) ? measurer_.cell(kind) : nullptr;
        if (!cell) return fallback;
        if (const Configure &configure = configure_.value(kind)) configure(cell, model);
        h = measurer_.measure(cell, width);
        measurer_.store(row, width, h);
        return h;
    }

    void clearCache() { measurer_.clearCache(); }
    void invalidate(const IndexPath &row) { measurer_.invalidate(row); }
    // The row's height when cached, else an estimate (see above); nothing is measured.
    double estimatedHeight(const IndexPath &row)
    {
        TableView *t = measurer_.table();
        return measurer_.estimatedHeight(row, t ? t->bounds().width() : 0);
    }
    // Added to every measured height (default 1: room for the separator line).
    void setExtraHeight(double extra) { measurer_.extraHeight = extra; }
    // How many heights were measured (not taken from the cache).
    int measurements() const { return measurer_.measurements; }

private:
    detail::CellMeasurer measurer_;
    QHash<QString, Configure> configure_;
    KindFunction kindOf_;
};

} // namespace kit
