#pragma once

#include "usercenter/center/ZQBidUserCenterTableViewSourceDelegate.h"

#include "ui/table/ZQBaseStaticTableViewSource.h"

#include "foundation/network/OVDataSourceDelegate.h"
#include "kit/core/WeakRef.h"

#include <memory>

class ZQUserinfoDataSource;

// The user center's six rows in two sections: the balance and the wallet; the settings, the
// messages (with the unread total), help and about. It also runs the balance request: each
// refreshBalance() cancels the running one and starts a new one; a successful answer sets the
// balance ("0.00" until the first) and rebuilds the rows. Every report of a balance request
// (tag 10), also of one a newer request replaced, reaches the refresh delegate.
//
//   auto source = kit::make<ZQBidUserCenterTableViewSource>(page, page);
//   source->setRefreshBalanceDelegate(page);
//   source->refreshBalance();
//
// Main thread only.
class ZQBidUserCenterTableViewSource : public ZQBaseStaticTableViewSource,
                                       public OVDataSourceDelegate,
                                       public std::enable_shared_from_this<ZQBidUserCenterTableViewSource> {
public:
    using ZQBaseStaticTableViewSource::ZQBaseStaticTableViewSource;
    ~ZQBidUserCenterTableViewSource() override;

    static constexpr double kRowHeight = 44;

    void initSubObject() override;
    Components registerComponents() override;
    void getModelArray() override;

    void refreshBalance();
    QString getBalance() const { return balance_; }
    std::shared_ptr<ZQUserinfoDataSource> dataSource() const { return dataSource_; }

    ZQBidUserCenterTableViewSourceDelegate *refreshBalanceDelegate() const { return refreshBalanceDelegate_.get(); }
    void setRefreshBalanceDelegate(ZQBidUserCenterTableViewSourceDelegate *delegate) { refreshBalanceDelegate_ = delegate; }

    int numberOfSections(kit::TableView *table) override;
    int numberOfRows(kit::TableView *table, int section) override;
    double heightForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

    void dataSourceWillStart(OVDataSource *dataSource) override;
    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
    void dataSourceCancelled(OVDataSource *dataSource) override;
    void dataSourceProgress(OVDataSource *dataSource, double fraction) override;

private:
    QString balance_ = QStringLiteral("0.00");
    std::shared_ptr<ZQUserinfoDataSource> dataSource_;
    kit::WeakRef<ZQBidUserCenterTableViewSourceDelegate> refreshBalanceDelegate_;
};
