#pragma once

#include "ui/cells/ZQCellToControllerActionProtocal.h"
#include "ui/pages/ZQBaseViewController.h"

#include "kit/ui/table/TableView.h"

#include <QPointer>

#include <memory>

class ZQBaseStaticTableViewSource;

// The base of pages whose table rows the page builds itself (message lists, the user center,
// the settings-like pages): a table fed by a ZQBaseStaticTableViewSource, no refresh header, no
// paging, and the banner slide of the list pages (the table moves 45 points down under a shown
// banner, in 0.2 s).
//
//   class ZQBiddingMessageViewController : public ZQBaseStaticViewController {
//       void initTableView() override { installTableView(new kit::TableView); }
//       void initTableViewSource() override
//       {
//           installTableViewSource(kit::make<ZQBiddingMessageTableViewSource>(this, this));
//       }
//   };
//
// viewDidLoad() runs the page base's part, then initTableView(), initTableViewSource() and
// createAttachmentObject(), all empty here: a page that overrides none has no table. A page
// may also serve its table itself (its own data source and delegate). Main thread only.
class ZQBaseStaticViewController : public ZQBaseViewController,
                                   public kit::TableDelegate,
                                   public ZQCellToControllerActionProtocal {
    Q_OBJECT
public:
    ZQBaseStaticViewController();
    ~ZQBaseStaticViewController() override;

    // --- hooks, run by viewDidLoad() in this order; empty here ---
    virtual void initTableView() {}
    virtual void initTableViewSource() {}
    virtual void createAttachmentObject() {}

    kit::TableView *tableView() const { return tableView_; }
    std::shared_ptr<ZQBaseStaticTableViewSource> tableViewSource() const { return tableViewSource_; }

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

    // kit::TableDelegate: the source's height for the row (the table's row height without one).
    double heightForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    // The duty of initTableView(): the page becomes the table's delegate, the table fills the view.
    void installTableView(kit::TableView *table);
    // The duty of initTableViewSource(): the source feeds the table, registers its cells, and the
    // table shows the rows the source made.
    void installTableViewSource(std::shared_ptr<ZQBaseStaticTableViewSource> source);

private:
    QPointer<kit::TableView> tableView_;
    std::shared_ptr<ZQBaseStaticTableViewSource> tableViewSource_;
};
