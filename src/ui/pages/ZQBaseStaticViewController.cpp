/*
 * Connects a page's static table source to the table that the table hooks created, and answers row
 * heights from that same source. The source is owned here through a shared pointer, and the table
 * holds only its raw pointer as data source.
 */
#include "ui/pages/ZQBaseStaticViewController.h"

#include "ui/table/ZQBaseStaticTableViewSource.h"

ZQBaseStaticViewController::ZQBaseStaticViewController() = default;

ZQBaseStaticViewController::~ZQBaseStaticViewController() = default;

void ZQBaseStaticViewController::installTableViewSource(std::shared_ptr<ZQBaseStaticTableViewSource> source)
{
    tableViewSource_ = std::move(source);
    // The source is kept even when no table exists yet, but it is wired only in this call, so a
    // page must install its table before its source.
    if (!tableViewSource_ || !tableView()) return;
    tableView()->setDataSource(tableViewSource_.get());
    tableViewSource_->registerCellsToTable(tableView());
    // Reloads at once because the source builds its rows when it is constructed, not when the
    // table asks.
    tableView()->reloadData(); // the rows exist from the source's construction on
}

ComponentTableSource *ZQBaseStaticViewController::componentSource() const { return tableViewSource_.get(); }
