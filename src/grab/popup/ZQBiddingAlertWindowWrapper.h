#pragma once

#include "kit/core/NotificationCenter.h"
#include "kit/core/Service.h"

#include <memory>

class ZQRobOrderWindowImediator;

// Where new bids for the pop-up arrive: it hears "userReceiveShowBidWindow" (the push router
// posts it with the bid's model), puts the model into ZQMessageQueue and shows the pop-up when
// it is not showing; a bid that comes while a card is up waits in the queue.
//
//   auto wrapper = ZQBiddingAlertWindowWrapper::sharedInstance();   // made on first use
//   kit::NotificationCenter::defaultCenter().post("userReceiveShowBidWindow", model);
//
// One per process (kit::Service; tests install their own), with its mediator and window.
// Main thread only.
class ZQBiddingAlertWindowWrapper : public kit::Service<ZQBiddingAlertWindowWrapper> {
public:
    static inline const QString kShowBidWindowNotification = QStringLiteral("userReceiveShowBidWindow");

    ZQBiddingAlertWindowWrapper();
    ~ZQBiddingAlertWindowWrapper();
    ZQBiddingAlertWindowWrapper(const ZQBiddingAlertWindowWrapper &) = delete;
    ZQBiddingAlertWindowWrapper &operator=(const ZQBiddingAlertWindowWrapper &) = delete;

    static std::shared_ptr<ZQBiddingAlertWindowWrapper> sharedInstance() { return shared(); }

    const std::shared_ptr<ZQRobOrderWindowImediator> &imediator() const { return imediator_; }
    void didReceivePushNotification(const kit::Notification &notification);

private:
    std::shared_ptr<ZQRobOrderWindowImediator> imediator_;
    kit::Observation observation_;
};

template <>
std::shared_ptr<ZQBiddingAlertWindowWrapper> kit::Service<ZQBiddingAlertWindowWrapper>::makeDefault();
