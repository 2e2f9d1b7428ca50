#pragma once

#include "ui/pages/ZQListBaseViewController.h"

// The consumption records ("消费记录"): the server's records page by page, or synchronised into
// the merchant's object database and shown from there in pages of 10, newest first
// (ZQBidConsumeRecordTableViewSource). The first refresh starts when the page loads; an empty
// list shows "暂无记录".
//
//   nav->pushPage(kit::make<ZQBidConsumeRecordViewController>(), true);
//
// Main thread only.
class ZQBidConsumeRecordViewController : public ZQListBaseViewController {
    Q_OBJECT
public:
    ZQBidConsumeRecordViewController();
    ~ZQBidConsumeRecordViewController() override;

    void initTableView() override;
    void initTableViewSource() override;
    void createAttachmentObject() override;

protected:
    void viewDidLoad() override;
};
