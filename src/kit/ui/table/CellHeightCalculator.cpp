/*
 * Measures row heights with one off-screen cell per registered kind, caches them per row and
 * width, and gives an attached table estimates. registerCell() stores a factory, cell() builds the
 * cell on first use, measure() lays it out at the given width, and store() records the height and
 * a running mean. clearCache(), run at each table reload, keeps the old heights in before_ so that
 * estimatedHeight() can still return them.
 */
#include "kit/ui/table/CellHeightCalculator.h"

#include "kit/core/Guard.h"
#include "kit/ui/constraints/Layout.h"

#include <cmath>

namespace kit::detail {

CellMeasurer::CellMeasurer() = default;

CellMeasurer::~CellMeasurer()
{
    // Stops the table's reload signal from calling clearCache() on a destroyed object.
    QObject::disconnect(reload_);
}

void CellMeasurer::registerCell(const QString &kind, std::function<TableViewCell *()> factory)
{
    Entry &e = kinds_[kind];
    e.factory = std::move(factory);
    // Registering a kind again drops its old cell, so the next cell() call builds one from the new
    // factory.
    e.cell.reset();
}

bool CellMeasurer::isRegistered(const QString &kind) const { return kinds_.count(kind) > 0; }

TableViewCell *CellMeasurer::cell(const QString &kind)
{
    auto it = kinds_.find(kind);
    if (it == kinds_.end()) return nullptr;
    Entry &e = it->second;
    if (!e.cell && e.factory) e.cell.reset(e.factory());
    return e.cell.get();
}

double CellMeasurer::measure(TableViewCell *cell, double width) const
{
    const_cast<CellMeasurer *>(this)->measurements++;
    const double current = cell->frame().height();
    kit::setFrame(cell, QRectF(0, 0, width, current > 0 ? current : 44));
    kit::layoutIfNeeded(cell);
    View *content = cell->contentView();
    double h = 0;
    bool constrained = false;
    for (QObject *o : content->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && isConstraintDriven(w)) constrained = true;
    if (constrained)
        h = fittingSize(content, content->frame().width()).height();
    else
        h = cell->sizeThatFits(QSizeF(width, 0)).height();
    // Rounds up to the next half point, then adds extraHeight: 40.2 becomes 40.5, and the default
    // 1 gives 41.5.
    return std::ceil(h * 2) / 2 + extraHeight;
}

bool CellMeasurer::cached(const IndexPath &row, double width, double *height) const
{
    auto it = cache_.constFind(row);
    // A height cached at a different width counts as a miss.
    if (it == cache_.constEnd() || it->first != width) return false;
    *height = it->second;
    return true;
}

void CellMeasurer::store(const IndexPath &row, double width, double height)
{
    cache_.insert(row, {width, height});
    measuredTotal_ += height;
    ++measuredCount_;
}

void CellMeasurer::clearCache()
{
    // Rows already in before_ take the newer height, so each row keeps the latest height measured
    // for it.
    before_.insert(cache_);
    cache_.clear();
}

double CellMeasurer::estimatedHeight(const IndexPath &row, double width) const
{
    double h = 0;
    if (cached(row, width, &h)) return h;
    const auto it = before_.constFind(row);
    if (it != before_.constEnd() && it->first == width) return it->second;
    if (measuredCount_ > 0) return measuredTotal_ / measuredCount_;
    return table_ ? table_->rowHeight() : 44;
}

void CellMeasurer::attach(TableView *table)
{
    QObject::disconnect(reload_);
    // Only a different previous table loses its estimator; for the same table it is replaced
    // below.
    if (table_ && table_ != table) table_->setHeightEstimator(nullptr);
    table_ = table;
    if (!table) return;
    reload_ = QObject::connect(table, &TableView::willReload, table, [this] { clearCache(); });
    // Once this calculator is gone the table asks every height itself.
    table->setHeightEstimator([this, owner = Guard::of(this)](const IndexPath &row) {
        if (!owner.alive() || !table_) return -1.0;
        return estimatedHeight(row, table_->bounds().width());
    });
}

} // namespace kit::detail
