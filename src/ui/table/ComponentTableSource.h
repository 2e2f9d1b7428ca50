#pragma once

#include "ui/cells/ZQCellToControllerActionProtocal.h"

#include "kit/core/WeakRef.h"
#include "kit/ui/table/CellHeightCalculator.h"
#include "kit/ui/table/TableView.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class ZQBaseCell;
class ZQBaseModel;

// What the two table sources (ZQBaseTableViewSource for server lists, ZQBaseStaticTableViewSource
// for rows a page builds) share: rows made by component through ComponentRegistry, cells
// registered and filled in one order, and row heights measured from the cells and cached.
//
// A row model's identifier() is its stem, which names the cell the table dequeues. Filling a
// cell: actionDelegate, resetCell(), cellModel, updateCell(). Heights: the height calculator
// fills an off-screen cell the same way and measures it at the table's width (+1 point).
// Main thread only.
class ComponentTableSource : public kit::TableDataSource {
public:
    using ModelPtr = std::shared_ptr<ZQBaseModel>;
    using ModelList = QList<ModelPtr>;
    // Item kind (a server text such as a "displayType" value) → component stem.
    using Components = QHash<QString, QString>;
    using HeightCalculator = kit::CellHeightCalculator<ZQBaseModel>;

    ComponentTableSource();
    ~ComponentTableSource() override;

    // Hook: the source's fixed kind → stem table. Empty here.
    virtual Components registerComponents() { return {}; }
    const Components &componentsDic() const { return componentsDic_; }

    // A new model for the kind (its identifier() the stem); null for an empty kind, a kind
    // outside componentsDic() or a stem no library registered.
    ModelPtr detailModelWithName(const QString &kind) const;

    // Registers the cell of every stem of componentsDic() with the table (under the stem) and
    // with the height calculator, which then measures at the table's width. The page calls it
    // once it made the source.
    virtual void registerCellsToTable(kit::TableView *table);
    // Fills a dequeued cell with the model of the row; subclasses may add to it.
    virtual void prepareCell(ZQBaseCell *cell, const kit::IndexPath &indexPath);
    // The measured, cached height of the row (the page's table delegate forwards here).
    virtual double heightForRow(kit::TableView *table, const kit::IndexPath &indexPath);
    // The model shown at a row; null outside the rows.
    virtual ModelPtr modelAt(const kit::IndexPath &indexPath) const = 0;

    ZQCellToControllerActionProtocal *actionDelegate() const { return actionDelegate_.get(); }
    // Held weakly; handed to every cell.
    void setActionDelegate(ZQCellToControllerActionProtocal *delegate) { actionDelegate_ = delegate; }
    HeightCalculator &sizeingManager() { return sizeingManager_; }

    // kit::TableDataSource: dequeues the cell of the row model's stem and prepares it.
    kit::TableViewCell *cellForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

protected:
    // The construction step of the subclasses' initSubObject(): the component table.
    void loadComponents() { componentsDic_ = registerComponents(); }

private:
    Components componentsDic_;
    kit::WeakRef<ZQCellToControllerActionProtocal> actionDelegate_;
    HeightCalculator sizeingManager_;
};
