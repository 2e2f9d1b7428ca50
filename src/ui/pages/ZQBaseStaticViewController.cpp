#include "ui/pages/ZQBaseStaticViewController.h"

#include "ui/table/ZQBaseStaticTableViewSource.h"

ZQBaseStaticViewController::ZQBaseStaticViewController() = default;

ZQBaseStaticViewController::~ZQBaseStaticViewController() = default;

void ZQBaseStaticViewController::viewDidLoad()
{
    ZQBaseViewController::viewDidLoad();
    initTableView();
    initTableViewSource();
    createAttachmentObject();
}

void ZQBaseStaticViewController::installTableView(kit::TableView *table)
{
    if (!table) return;
    tableView_ = table;
    table->setDelegate(this);
    addFillingSubview(table);
}

void ZQBaseStaticViewController::installTableViewSource(std::shared_ptr<ZQBaseStaticTableViewSource> source)
{
    tableViewSource_ = std::move(source);
    if (!tableViewSource_ || !tableView_) return;
    tableView_->setDataSource(tableViewSource_.get());
    tableViewSource_->registerCellsToTable(tableView_);
    tableView_->reloadData(); // the rows exist from the source's construction on
}

double ZQBaseStaticViewController::heightForRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    return tableViewSource_ ? tableViewSource_->heightForRow(table, indexPath) : -1;
}

void ZQBaseStaticViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQBaseViewController::showMessageBar(model);
    slideMessageBar(tableView_, true);
}

void ZQBaseStaticViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQBaseViewController::hideMessageBar(model);
    slideMessageBar(tableView_, false);
}
