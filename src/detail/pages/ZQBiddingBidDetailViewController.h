#pragma once

#include "detail/framework/ZQDetailBaseViewController.h"
#include "detail/pages/ZQBiddingBottomView.h"

#include <QPointer>

class ZQBiddingRobOrderWrapper;

// The detail of a bid on offer: its common information, supplement and time and fee
// (ZQBidDetailViewSource), titled "详情", with the grab bar (ZQBiddingBottomView) along the
// bottom once an answer brought page extras. The bar is made once and shows the newest
// answer's extras; the table keeps its last rows 70 points clear of it.
//
// A grab (robBidAction()) takes the bid id of the newest answer's "log" ("bidID"), else the id
// the page was opened for (the context's "bidId", or the id it was opened with); without one
// it grabs nothing and tells the merchant. Otherwise it reports "ZQBidDPRobBtn", shows
// "正在抢单...", logs event 306 (type 4) and hands the bid to the grab wrapper of the order
// grabbing with source 2 (ZQRobSourceDetail) and the context's "userState" (0 without one),
// which shows the outcome; while a grab of that bid is under way a tap only reports
// "ZQBidDPRobBtn". Coming back, the page reloads and the bar follows the bid's state. Each
// appearance tells the bid it was opened for in sight (BidInSight).
//
//   auto page = kit::make<ZQBiddingBidDetailViewController>(context);   // {"bidId", "userState"}
//
// Banners: new bids, grab results, system notices and network state (30), in both modes.
// Main thread only.
class ZQBiddingBidDetailViewController : public ZQDetailBaseViewController {
    Q_OBJECT
public:
    using ZQDetailBaseViewController::ZQDetailBaseViewController;
    ~ZQBiddingBidDetailViewController() override;

    std::shared_ptr<ZQDetailViewSource> detailViewSource() override;
    void otherDataDidResoulved() override;
    qint64 supportMessageBarType() const override { return kMessageBarMask; }

    ZQBiddingBottomView *bottomView() const { return bottomView_; }
    std::shared_ptr<ZQBiddingRobOrderWrapper> robWrapper() const { return robWrapper_; }
    // The bid a grab is for (see the class comment); empty when there is none.
    QString grabBidId() const;
    // The grab bar's action.
    void robBidAction();

    static constexpr qint64 kMessageBarMask = 30;
    static constexpr double kBottomInset = 70;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void makeBottomViewConstains();

    QPointer<ZQBiddingBottomView> bottomView_;
    std::shared_ptr<ZQBiddingRobOrderWrapper> robWrapper_;
};
