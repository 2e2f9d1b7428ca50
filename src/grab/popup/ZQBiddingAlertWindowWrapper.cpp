/*
 * Makes the wrapper the default kit::Service instance. For as long as observation_ lives, it feeds
 * each show-bid-window notification's object into ZQMessageQueue and opens the mediator's window
 * when it is not showing.
 */
#include "grab/popup/ZQBiddingAlertWindowWrapper.h"

#include "grab/cards/ZQBiddingRoborderModel.h"
#include "grab/popup/ZQRobOrderWindowImediator.h"

#include "foundation/storage/ZQMessageQueue.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"

template <>
std::shared_ptr<ZQBiddingAlertWindowWrapper> kit::Service<ZQBiddingAlertWindowWrapper>::makeDefault()
{
    return std::make_shared<ZQBiddingAlertWindowWrapper>();
}

// Members initialise in declaration order, imediator_ before observation_, so no notification
// arrives before the mediator exists.
ZQBiddingAlertWindowWrapper::ZQBiddingAlertWindowWrapper()
    : imediator_(kit::make<ZQRobOrderWindowImediator>()),
      observation_(OVCommonTools::addNotificationObsever([this](const kit::Notification &n) { didReceivePushNotification(n); },
                                                         kShowBidWindowNotification))
{
}

ZQBiddingAlertWindowWrapper::~ZQBiddingAlertWindowWrapper() = default;

void ZQBiddingAlertWindowWrapper::didReceivePushNotification(const kit::Notification &notification)
{
    // Anything but a model waits as the null object, which ends the pop-up when it comes up.
    std::shared_ptr<ZQBaseModel> model = notification.objectAs<ZQBaseModel>();
    if (!model) model = notification.objectAs<ZQBiddingRoborderModel>();
    ZQMessageQueue::sharedInstance().enQueue(model);
    // While the window shows, later bids only queue behind the current card.
    if (!imediator_->isShow()) imediator_->showWindow();
}
