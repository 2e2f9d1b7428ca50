#pragma once

#include "ui/pages/ZQListBaseViewController.h"

#include "kit/core/NotificationCenter.h"

// The system notice list ("通知资讯"): the server's notices, page by page or synchronised into
// the merchant's object database (ZQBidSystemInfoTableViewSource). Opening it marks notices as
// read and keeps only the newest stored notice message; a notice arriving while it is open
// refreshes it. A notice without a link opens the text page, one with a link the web page.
//
//   nav->pushPage(kit::make<ZQBidSystemInfoViewController>(), true);
//
// Main thread only.
class ZQBidSystemInfoViewController : public ZQListBaseViewController {
    Q_OBJECT
public:
    ZQBidSystemInfoViewController();
    ~ZQBidSystemInfoViewController() override;

    void initTableView() override;
    void initTableViewSource() override;
    void createAttachmentObject() override;

    qint64 supportMessageBarType() const override;
    bool handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model) override;

    void didSelectRow(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void userReceiveNewSystemMessage();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    kit::Observation newMessageObservation_;
};
