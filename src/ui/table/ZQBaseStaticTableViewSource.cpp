/*
 * Serves rows that a page builds itself, as a list of sections of row models. Construction loads
 * the component table and then lets the subclass fill the sections. Section and row counts and
 * modelAt() all read the same list, and indexes outside it give 0 or null.
 */
#include "ui/table/ZQBaseStaticTableViewSource.h"

#include "kit/core/Registry.h"

ZQBaseStaticTableViewSource::ZQBaseStaticTableViewSource(ZQCellToControllerActionProtocal *actionDelegate,
                                                         QObject *contentDelegate)
    : contentDelegate_(contentDelegate)
{
    // Construction must go through kit::make so that postConstruct() runs initSubObject().
    kit::requireMade(this, "ZQBaseStaticTableViewSource");
    setActionDelegate(actionDelegate);
}

ZQBaseStaticTableViewSource::~ZQBaseStaticTableViewSource() = default;

void ZQBaseStaticTableViewSource::initSubObject()
{
    // Must come before getModelArray(), whose detailModelWithName() calls look kinds up in
    // componentsDic(); the other order would give null models.
    loadComponents();
    getModelArray();
}

void ZQBaseStaticTableViewSource::updateCellHeightCacheWithSize(qint64 size)
{
    Q_UNUSED(size);
    sizeingManager().clearCache();
}

int ZQBaseStaticTableViewSource::numberOfSections(kit::TableView *) { return int(modelArray_.size()); }

int ZQBaseStaticTableViewSource::numberOfRows(kit::TableView *, int section)
{
    // With two sections of 3 and 1 models, section 1 has 1 row and section 2 has 0 rows.
    return section >= 0 && section < modelArray_.size() ? int(modelArray_.at(section).size()) : 0;
}

ComponentTableSource::ModelPtr ZQBaseStaticTableViewSource::modelAt(const kit::IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= modelArray_.size()) return nullptr;
    const ModelList &rows = modelArray_.at(indexPath.section);
    return indexPath.row >= 0 && indexPath.row < rows.size() ? rows.at(indexPath.row) : nullptr;
}
