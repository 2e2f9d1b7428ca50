#pragma once

#include "ui/pages/ZQBaseStaticViewController.h"

#include <QSizeF>

namespace kit {
class ImageView;
} // namespace kit

// The wallet ("我的钱包"): one row, "消费记录", 20 points under the top on the page grey, which
// opens the consumption records, and the wallet picture (76 × 67) in the middle of the page.
// The page serves its one-row table itself; a banner moves the table down under it.
//
//   nav->pushPage(kit::make<ZQBidMyWalletViewController>(), false);
//
// Main thread only.
class ZQBidMyWalletViewController : public ZQBaseStaticViewController, public kit::TableDataSource {
    Q_OBJECT
public:
    ZQBidMyWalletViewController();
    ~ZQBidMyWalletViewController() override;

    static constexpr double kTableTop = 20;
    static constexpr double kTableTopUnderBanner = 65;
    static constexpr double kTableHeight = 45;
    static constexpr double kRowHeight = 44;
    static constexpr QSizeF kPictureSize{76, 67};

    void initTableView() override;

    int numberOfRows(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

    void back();

protected:
    void viewDidLoad() override;
};
