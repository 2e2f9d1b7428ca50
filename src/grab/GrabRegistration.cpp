/*
 * Registers each pop-up card with its model under their class names, then installs the push router
 * as the app's PushRouting and MessageBarTapRouter. Both routing classes only forward to
 * ZQBiddingHandlePushManager's shared manager, so incoming pushes and tapped banners all go
 * through it. addCard pairs RobOrderCards, which makes a card from its class name, with
 * kit::ClassRegistry, which makes the model from its class name.
 */
#include "grab/GrabRegistration.h"

#include "grab/cards/RobOrderCards.h"
#include "grab/cards/ZQBidBabySitterRobOrderModel.h"
#include "grab/cards/ZQBidBabySitterRobOrderView.h"
#include "grab/cards/ZQBidCommonRobOrderModel.h"
#include "grab/cards/ZQBidCommonRobOrderView.h"
#include "grab/cards/ZQBidJoinInvestRobOrderModel.h"
#include "grab/cards/ZQBidJoinInvestRobOrderView.h"
#include "grab/cards/ZQBidWashCleanRobOrderModel.h"
#include "grab/cards/ZQBidWashCleanRobOrderView.h"
#include "grab/cards/ZQBiddingDecorateRobOrderModel.h"
#include "grab/cards/ZQBiddingDecorateRobOrderView.h"
#include "grab/cards/ZQBiddingICRRobOrderModel.h"
#include "grab/cards/ZQBiddingICRRobOrderView.h"
#include "grab/cards/ZQBiddingPCRRobOrderModel.h"
#include "grab/cards/ZQBiddingPCRRobOrderView.h"
#include "grab/push/ZQBiddingHandlePushManager.h"

#include "ui/banner/MessageBarTapRouter.h"
#include "ui/pages/PushRouting.h"
#include "ui/pages/ZQBaseViewController.h"

#include "kit/core/Registry.h"

namespace {

// The root page's notifications go to the push router.
class GrabPushRouting final : public PushRouting {
public:
    // Passes the payload and the application state through unchanged; this class keeps no state of
    // its own.
    void didReceivePush(const QVariantMap &payload, qint64 applicationState) override
    {
        ZQBiddingHandlePushManager::sharedManager()->didReceivePush(payload, applicationState);
    }
};

// A tapped banner opens its page through the push router.
class GrabBannerRouting final : public MessageBarTapRouter {
public:
    // Forwards the tapped banner's model and the page it sits on to the shared push manager, which
    // opens the banner's page.
    void jumpToControllerWithModel(const std::shared_ptr<ZQMessageBarModel> &model,
                                   ZQBaseViewController *parentController) override
    {
        ZQBiddingHandlePushManager::sharedManager()->jumpToControllerWithModel(model, parentController);
    }
};

// Card and Model are tied only by being registered in the same call; each name is the key that
// later lookups by class name use, so it must match the text those lookups are given.
template <class Card, class Model>
void addCard(const QString &cardClass, const QString &modelClass)
{
    // Each call of the factory returns a new card made with new, a raw pointer, so whoever calls
    // it must give the card an owner.
    RobOrderCards::add(cardClass, [] { return new Card; });
    kit::ClassRegistry<ZQBiddingRoborderModel>::shared().add<Model>(modelClass);
}

} // namespace

// All seven card kinds are registered before the routers are installed, so cards and models can
// already be made by name when the first routed push arrives.
void registerGrab()
{
    addCard<ZQBiddingDecorateRobOrderView, ZQBiddingDecorateRobOrderModel>(QStringLiteral("ZQBiddingDecorateRobOrderView"),
                                                                           QStringLiteral("ZQBiddingDecorateRobOrderModel"));
    addCard<ZQBiddingPCRRobOrderView, ZQBiddingPCRRobOrderModel>(QStringLiteral("ZQBiddingPCRRobOrderView"),
                                                                 QStringLiteral("ZQBiddingPCRRobOrderModel"));
    addCard<ZQBiddingICRRobOrderView, ZQBiddingICRRobOrderModel>(QStringLiteral("ZQBiddingICRRobOrderView"),
                                                                 QStringLiteral("ZQBiddingICRRobOrderModel"));
    addCard<ZQBidJoinInvestRobOrderView, ZQBidJoinInvestRobOrderModel>(QStringLiteral("ZQBidJoinInvestRobOrderView"),
                                                                       QStringLiteral("ZQBidJoinInvestRobOrderModel"));
    addCard<ZQBidBabySitterRobOrderView, ZQBidBabySitterRobOrderModel>(QStringLiteral("ZQBidBabySitterRobOrderView"),
                                                                       QStringLiteral("ZQBidBabySitterRobOrderModel"));
    addCard<ZQBidWashCleanRobOrderView, ZQBidWashCleanRobOrderModel>(QStringLiteral("ZQBidWashCleanRobOrderView"),
                                                                     QStringLiteral("ZQBidWashCleanRobOrderModel"));
    addCard<ZQBidCommonRobOrderView, ZQBidCommonRobOrderModel>(QStringLiteral("ZQBidCommonRobOrderView"),
                                                               QStringLiteral("ZQBidCommonRobOrderModel"));
    PushRouting::replace(std::make_shared<GrabPushRouting>());
    MessageBarTapRouter::replace(std::make_shared<GrabBannerRouting>());
}
