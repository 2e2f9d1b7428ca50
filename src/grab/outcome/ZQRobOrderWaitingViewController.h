#pragma once

#include "grab/outcome/RobUnconfirmedView.h"
#include "grab/outcome/ZQRobFailureView.h"
#include "grab/outcome/ZQRobSuccessView.h"

#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/pages/ZQBaseViewController.h"

#include "kit/core/Timer.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

// The page a grab's outcome opens (pushed by ZQBiddingRobOrderWrapper): success (check the
// order or go on grabbing), failure (go on grabbing) or sold out (a notice), by its state; and,
// for a grab whose answer never came, confirming the result, then "not known yet".
//
//   auto page = kit::make<ZQRobOrderWaitingViewController>(0, bidId);
//   page->setState(ZQRobOrderWaitingViewController::kSuccess);  // loads the view, shows success
//   nav->pushPage(page, true);
//
// While it is on screen a grab-result notification of its own bid switches it to success
// (detail "status" 1) or failure (any other status): as a skipped banner in front (its banner
// mask is the network banner only) or as a tapped notification, which it then answers as
// handled. Grab results of other bids leave it as it is. New bids may pop up over it.
//
// Confirming (kConfirming) waits kConfirmSeconds on kit's main scheduler for that
// notification, then shows kUnconfirmed: the result is not known yet, with "查看订单" and
// "继续抢单". A notification that comes later still settles it.
//
// "继续抢单" returns to the main page and "查看订单" opens the my-orders page, both through the
// root page (ShellRouting); both log their usage event and report their statistics event.
// Main thread only.
class ZQRobOrderWaitingViewController : public ZQBaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kFailure = 1;
    static constexpr qint64 kSuccess = 3;
    static constexpr qint64 kSoldOut = 6;
    static constexpr qint64 kConfirming = 9;
    static constexpr qint64 kUnconfirmed = 10;
    // How long a confirming page waits for the grab-result push of its bid.
    static constexpr double kConfirmSeconds = 30;

    ZQRobOrderWaitingViewController(qint64 state, const QString &bidId);

    qint64 state() const { return state_; }
    // Stores the state and, for 1, 3, 6, 9 or 10, shows its view (making it on first use; the
    // page's view loads) and title; the other views hide. Other states show nothing.
    void setState(qint64 state);
    QString bidId() const { return bidId_; }

    // Null until first shown.
    ZQRobSuccessView *successView() const { return successView_; }
    ZQRobFailureView *failureView() const { return failureView_; }
    ZQEmptyActionIndicatorView *soldOutView() const { return soldOutView_; }
    RobUnconfirmedView *confirmingView() const { return confirmingView_; }
    RobUnconfirmedView *unconfirmedView() const { return unconfirmedView_; }

    qint64 supportMessageBarType() const override { return 16; }
    bool needShowAlertWindow() const override { return true; }
    void skippedMessageBarModel(const std::shared_ptr<ZQMessageBarModel> &model) override;
    bool handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model) override;

    void continueRob();
    void checkOrder();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    // Switches by a grab result of this page's bid; false for any other model.
    bool takeGrabResult(const std::shared_ptr<ZQMessageBarModel> &model);
    ZQRobSuccessView *madeSuccessView();
    ZQRobFailureView *madeFailureView();
    ZQEmptyActionIndicatorView *madeSoldOutView();
    RobUnconfirmedView *madeUnconfirmedView(RobUnconfirmedView::Stage stage);
    // Adds an outcome view (hidden), centred across the page at its own width; vertically at
    // `raise` above the window's half height from the page's top (the window's middle on a page
    // under a navigation bar), or without one in the middle of the page.
    void place(kit::View *outcome, double height, std::optional<double> raise);
    static double centerYFor(double raise);
    struct Raised {
        QPointer<kit::View> view;
        double raise = 0;
    };
    QList<Raised> raised_;
    void logButton(const QString &code, qint64 eventType, const QString &statisticsId);

    qint64 state_;
    const QString bidId_;
    QPointer<ZQRobSuccessView> successView_;
    QPointer<ZQRobFailureView> failureView_;
    QPointer<ZQEmptyActionIndicatorView> soldOutView_;
    QPointer<RobUnconfirmedView> confirmingView_;
    QPointer<RobUnconfirmedView> unconfirmedView_;
    kit::Timer confirmDeadline_;
};
