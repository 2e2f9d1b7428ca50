#pragma once

#include "ui/cells/ZQCellToControllerActionProtocal.h"
#include "ui/pages/ZQBaseViewController.h"

#include "kit/ui/table/TableView.h"

#include <QPointer>

class ComponentTableSource;

// What the list and the static page bases share: a table that fills the page's view, the three
// set-up hooks, row heights from the table source, and the banner slide (the table moves 45
// points down under a shown banner and back, in 0.2 s). Pages derive from
// ZQListBaseViewController or ZQBaseStaticViewController, not from this class.
//
// viewDidLoad() runs the page base's part, then initTableView(), initTableViewSource() and
// createAttachmentObject(), all empty here: a page that overrides none has no table. The page
// is the table's delegate and the receiver of the rows' actions. Main thread only.
class TablePage : public ZQBaseViewController, public kit::TableDelegate, public ZQCellToControllerActionProtocal {
    Q_OBJECT
public:
    ~TablePage() override;

    // --- hooks, run by viewDidLoad() in this order; empty here ---
    virtual void initTableView() {}
    virtual void initTableViewSource() {}
    virtual void createAttachmentObject() {}

    kit::TableView *tableView() const { return tableView_; }

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

    // kit::TableDelegate: the table source's height for the row (the table's row height
    // without a source).
    double heightForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

protected:
    TablePage();
    void viewDidLoad() override;
    // The duty of initTableView(): the page becomes the table's delegate, the table fills the
    // view (its edges pinned, which the banner slide moves).
    void installTableView(kit::TableView *table);
    // The same for a table that the page places itself (not filling the view, so the banner
    // slide leaves it where it is).
    void adoptTableView(kit::TableView *table);
    // The source that answers row heights.
    virtual ComponentTableSource *componentSource() const { return nullptr; }

private:
    QPointer<kit::TableView> tableView_;
    bool filling_ = false;
};
