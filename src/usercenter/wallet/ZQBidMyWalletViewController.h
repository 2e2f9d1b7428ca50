#pragma once

#include "ui/pages/ZQBaseStaticViewController.h"

namespace kit {
class ImageView;
} // namespace kit

// The wallet ("我的钱包"): a picture and one row, "消费记录", which opens the consumption
// records. The page serves its one-row table itself.
//
//   nav->pushPage(kit::make<ZQBidMyWalletViewController>(), false);
//
// Main thread only.
class ZQBidMyWalletViewController : public ZQBaseStaticViewController, public kit::TableDataSource {
    Q_OBJECT
public:
    ZQBidMyWalletViewController();
    ~ZQBidMyWalletViewController() override;

    static constexpr double kPictureHeight = 180;
    static constexpr double kRowHeight = 50;

    void initTableView() override;

    int numberOfRows(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

    void back();

protected:
    void viewDidLoad() override;
};
