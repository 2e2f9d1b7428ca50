/*
 * Turns row models into filled table cells and measured row heights. registerCellsToTable() gives
 * each distinct stem of the component table a cell factory from ComponentRegistry, for both the
 * table and the height calculator. Shown cells, prepared cells and the calculator's off-screen
 * cells are all filled through the same helper, so a measured height matches the displayed row.
 * Subclasses supply the row models through modelAt().
 */
#include "ui/table/ComponentTableSource.h"

#include "ui/cells/ZQBaseCell.h"
#include "ui/table/ComponentRegistry.h"

#include "foundation/tools/ZQBaseModel.h"
#include "kit/core/Debug.h"

#include <QSet>

namespace {

// Fills a cell for a row, in the one order every table uses.
void fill(ZQBaseCell *cell, const std::shared_ptr<ZQBaseModel> &model, ZQCellToControllerActionProtocal *actions)
{
    // Both shown cells and the calculator's measuring cells go through these four calls in this
    // order, so a cached height comes from a cell in the same state as the one on screen.
    cell->setActionDelegate(actions);
    cell->resetCell();
    cell->setCellModel(model);
    cell->updateCell();
}

} // namespace

ComponentTableSource::ComponentTableSource()
{
    // The calculator keys cells and heights by the model's identifier(), which is the stem the
    // cell was registered under in registerCellsToTable().
    sizeingManager_.setKindFunction([](const ZQBaseModel &model) { return model.identifier(); });
}

ComponentTableSource::~ComponentTableSource() = default;

ComponentTableSource::ModelPtr ComponentTableSource::detailModelWithName(const QString &kind) const
{
    if (kind.isEmpty()) return nullptr;
    const auto it = componentsDic_.constFind(kind);
    if (it == componentsDic_.constEnd()) return nullptr;
    // The registry can still return null here when no library registered the stem.
    return ComponentRegistry::shared().createModel(*it);
}

void ComponentTableSource::registerCellsToTable(kit::TableView *table)
{
    if (!table) return;
    // Several kinds may map to one stem, e.g. {"1": "A", "2": "A"}; iterating the hash yields the
    // stems, and done makes "A" register only once.
    QSet<QString> done;
    for (const QString &stem : componentsDic_) {
        if (done.contains(stem)) continue;
        done.insert(stem);
        const ComponentRegistry::CellFactory factory = ComponentRegistry::shared().cellFactory(stem);
        // A stem without a factory is logged and skipped; rows of that stem fail to dequeue and
        // get the blank cell from cellForRow().
        if (!factory) {
            kit::debugLine(QStringLiteral("no component registered for the stem %1").arg(stem));
            continue;
        }
        table->registerCell(stem, [factory]() -> kit::TableViewCell * { return factory(); });
        sizeingManager_.registerCell(stem, [factory]() -> kit::TableViewCell * { return factory(); },
                                      [this](kit::TableViewCell *cell, const ModelPtr &model) {
                                          // Cells that are not ZQBaseCell are measured unfilled.
                                          if (auto *row = qobject_cast<ZQBaseCell *>(cell)) fill(row, model, actionDelegate());
                                      });
    }
    // Attached only after every stem is registered, so the calculator knows all cells before it
    // first measures.
    sizeingManager_.attach(table);
}

void ComponentTableSource::prepareCell(ZQBaseCell *cell, const kit::IndexPath &indexPath)
{
    if (cell) fill(cell, modelAt(indexPath), actionDelegate());
}

double ComponentTableSource::heightForRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const ModelPtr model = modelAt(indexPath);
    if (!model) return 0;
    // Without a table the calculator measures with its own default width.
    return table ? sizeingManager_.height(model, indexPath, table->bounds().width()) : sizeingManager_.height(model, indexPath);
}

kit::TableViewCell *ComponentTableSource::cellForRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const ModelPtr model = modelAt(indexPath);
    auto *cell = model ? qobject_cast<ZQBaseCell *>(table->dequeueReusableCell(model->identifier(), indexPath)) : nullptr;
    // Covers a row with no model and a dequeued cell that is not a ZQBaseCell.
    if (!cell) return new kit::TableViewCell; // a row without a registered cell stays blank
    prepareCell(cell, indexPath);
    return cell;
}
