/*
 * Runs the three table hooks after the page base's viewDidLoad() and makes the page the delegate
 * of whichever table a hook installs. It routes row heights to the subclass's componentSource().
 * The banner overrides add a slide to the base behaviour, and that slide moves the table only when
 * installTableView() pinned it to the view's edges.
 */
#include "ui/pages/TablePage.h"

#include "ui/table/ComponentTableSource.h"

TablePage::TablePage() = default;

TablePage::~TablePage() = default;

void TablePage::viewDidLoad()
{
    ZQBaseViewController::viewDidLoad();
    initTableView();
    initTableViewSource();
    createAttachmentObject();
}

void TablePage::installTableView(kit::TableView *table)
{
    if (!table) return;
    tableView_ = table;
    // Records that the table's edges are constrained to the view; slideMessageBar() re-insets
    // exactly those constraints.
    filling_ = true;
    table->setDelegate(this);
    addFillingSubview(table);
}

void TablePage::adoptTableView(kit::TableView *table)
{
    if (!table) return;
    // filling_ stays false, so the banner overrides pass null content and only the banner itself
    // moves.
    tableView_ = table;
    table->setDelegate(this);
}

double TablePage::heightForRow(kit::TableView *table, const kit::IndexPath &indexPath)
{
    ComponentTableSource *source = componentSource();
    // Returns −1 when the page has no source, and leaves the height to the table.
    return source ? source->heightForRow(table, indexPath) : -1;
}

void TablePage::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQBaseViewController::showMessageBar(model);
    // tableView_ is a QPointer, so a destroyed table gives null here and the slide moves only the
    // banner.
    slideMessageBar(filling_ ? tableView_.data() : nullptr, true);
}

void TablePage::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model)
{
    ZQBaseViewController::hideMessageBar(model);
    slideMessageBar(filling_ ? tableView_.data() : nullptr, false);
}
