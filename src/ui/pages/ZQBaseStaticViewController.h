#pragma once

#include "ui/pages/TablePage.h"

#include <memory>

class ZQBaseStaticTableViewSource;

// The base of pages whose table rows the page builds itself (message lists, the user center,
// the settings-like pages): a table fed by a ZQBaseStaticTableViewSource, no refresh header, no
// paging, and the banner slide of the list pages (TablePage).
//
//   class ZQBiddingMessageViewController : public ZQBaseStaticViewController {
//       void initTableView() override { installTableView(new kit::TableView); }
//       void initTableViewSource() override
//       {
//           installTableViewSource(kit::make<ZQBiddingMessageTableViewSource>(this, this));
//       }
//   };
//
// A page may also serve its table itself (its own data source, and heightForRow()).
// Main thread only.
class ZQBaseStaticViewController : public TablePage {
    Q_OBJECT
public:
    ZQBaseStaticViewController();
    ~ZQBaseStaticViewController() override;

    std::shared_ptr<ZQBaseStaticTableViewSource> tableViewSource() const { return tableViewSource_; }

protected:
    // The duty of initTableViewSource(): the source feeds the table, registers its cells, and the
    // table shows the rows the source made.
    void installTableViewSource(std::shared_ptr<ZQBaseStaticTableViewSource> source);
    ComponentTableSource *componentSource() const override;

private:
    std::shared_ptr<ZQBaseStaticTableViewSource> tableViewSource_;
};
