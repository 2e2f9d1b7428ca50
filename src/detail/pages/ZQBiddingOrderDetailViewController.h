#pragma once

#include "detail/framework/ZQDetailBaseViewController.h"

// The detail of one of the merchant's orders: its state and customer with the phone button,
// its price with the entry to a return, and the category's order details
// (ZQOrderDetailViewSource). The page receives its rows' actions:
//
//   ZQCellActionTagCallPhone   logs event 322 (type 31) with the order id, the context's
//                              "orderState" (0 without one) and "callStyle" 1
//   ZQCellActionTagCancelOrder logs event 320 (type 32) and pushes the return page of the price
//                              model's return state, for the model's order id:
//                                0 ZQBidCancelNotStartViewController  {"orderId"}
//                                1 ZQBidCancelOrderViewController     {"orderId"}
//                                2 ZQBidCancelStatusViewController    {"orderId", "addEvidence": "1"}
//                                3 ZQBidCancelStatusViewController    {"orderId", "addEvidence": "0"}
//                                any other: none
// The return pages are made by class name through PageFactory with that context (the return
// pages register themselves there). The order id is the context's "orderId", else the id the
// page was opened with; every row's model carries it.
//
//   auto page = kit::make<ZQBiddingOrderDetailViewController>(context);       // {"orderId", "orderState"}
//   auto byId = kit::make<ZQBiddingOrderDetailViewController>(QString("660001"));
//
// The pop-up of new bids may cover this page. Main thread only.
class ZQBiddingOrderDetailViewController : public ZQDetailBaseViewController {
    Q_OBJECT
public:
    using ZQDetailBaseViewController::ZQDetailBaseViewController;
    ~ZQBiddingOrderDetailViewController() override;

    std::shared_ptr<ZQDetailViewSource> detailViewSource() override;
    bool needShowAlertWindow() const override { return true; }
    void ActionFromView(QWidget *view, qint32 tag, const std::any &parameter) override;

    // The order the page shows.
    QString orderId() const;
    // The class name of the return page for a return state; null for a state without one.
    static QString returnPageClass(qint64 cancelOrderState);

    // The context key of the return status page's flag ("1" evidence may be added, "0" not).
    static const QString kAddEvidenceKey;
};
