#pragma once

#include "ui/pages/ZQBaseStaticViewController.h"

#include "kit/core/NotificationCenter.h"

#include <vector>

// The message center: one row per stored message kind (grab results, contact reminders,
// system notices) with the newest message, its time and the unread badge; a row opens the list
// of its kind. The rows are rebuilt on every count or clear notification.
//
//   nav->pushPage(kit::make<ZQBiddingMessageViewController>(), true);
//
// Banners: only the network banner in service mode, also the new-order banner in rest mode; a
// tapped grab-result, reminder or notice message opens nothing more (the rows lead there).
// Main thread only.
class ZQBiddingMessageViewController : public ZQBaseStaticViewController {
    Q_OBJECT
public:
    ZQBiddingMessageViewController();
    ~ZQBiddingMessageViewController() override;

    void initTableView() override;
    void initTableViewSource() override;

    qint64 supportMessageBarType() const override;
    bool handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model) override;

    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;

    // Rebuild the rows from the history and the counters.
    void userNewMessageCountChanged();
    void userMessageCleared();
    void back();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void rebuildRows();

    std::vector<kit::Observation> observations_;
};
