#pragma once

#include "kit/core/Service.h"

#include <QVariantMap>

#include <memory>

// Where the root page hands every remote notification: the push router of the grab subsystem
// (acknowledge, store, banner, pop-up or open the notification's page). The shell cannot build
// on the grab subsystem's classes directly while both grow side by side, so the router installs
// itself here at start-up, next to its MessageBarTapRouter:
//
//   class GrabPushRouting : public PushRouting {
//       void didReceivePush(const QVariantMap &payload, qint64 state) override
//       { ZQBiddingHandlePushManager::sharedManager()->didReceivePush(payload, state); }
//   };
//   PushRouting::replace(std::make_shared<GrabPushRouting>());
//
// `applicationState` is 0 active, 1 inactive, 2 background. Until a router is installed a
// notification is dropped. Main thread only.
class PushRouting : public kit::Service<PushRouting> {
public:
    virtual ~PushRouting() = default;
    virtual void didReceivePush(const QVariantMap &payload, qint64 applicationState)
    {
        (void)payload;
        (void)applicationState;
    }
};

template <>
std::shared_ptr<PushRouting> kit::Service<PushRouting>::makeDefault();
