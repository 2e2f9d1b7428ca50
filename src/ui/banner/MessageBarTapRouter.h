#pragma once

#include "kit/core/Service.h"

#include <memory>

class ZQBaseViewController;
class ZQMessageBarModel;

// Where a tapped in-page banner leads: the push router of the grab subsystem opens the page of
// the banner's kind (the grab results, the reminders, the notices or the bid detail). The page
// base cannot name that router (it sits above this library), so the router installs itself
// here at start-up:
//
//   class PushRouterJump : public MessageBarTapRouter {
//       void jumpToControllerWithModel(const std::shared_ptr<ZQMessageBarModel> &m,
//                                      ZQBaseViewController *page) override
//       { ZQBiddingHandlePushManager::sharedManager()->jumpToControllerWithModel(m, page); }
//   };
//   MessageBarTapRouter::replace(std::make_shared<PushRouterJump>());
//
// Until one is installed a tap opens nothing. Called on the main thread, with a page that is
// on screen and a model the page did not handle itself.
class MessageBarTapRouter : public kit::Service<MessageBarTapRouter> {
public:
    virtual ~MessageBarTapRouter() = default;
    virtual void jumpToControllerWithModel(const std::shared_ptr<ZQMessageBarModel> &model,
                                           ZQBaseViewController *parentController)
    {
        (void)model;
        (void)parentController;
    }
};

template <>
std::shared_ptr<MessageBarTapRouter> kit::Service<MessageBarTapRouter>::makeDefault();
