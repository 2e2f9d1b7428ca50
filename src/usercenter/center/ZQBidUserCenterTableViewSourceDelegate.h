/*
 * Declares the callbacks a user-center table source sends about its balance request. Each has an
 * empty default body, so an implementer overrides only what it needs. Deriving from kit::Referable
 * lets the source hold its delegate through a kit::WeakRef.
 */
#pragma once

#include "kit/core/Error.h"
#include "kit/core/WeakRef.h"

class ZQBidUserCenterTableViewSource;

// What the user center hears of its balance request; every method optional.
class ZQBidUserCenterTableViewSourceDelegate : public kit::Referable {
public:
    virtual ~ZQBidUserCenterTableViewSourceDelegate() = default;
    virtual void refreshBalanceWillStart(ZQBidUserCenterTableViewSource *) {}
    virtual void refreshBalanceDidFinish(ZQBidUserCenterTableViewSource *) {}
    virtual void refreshBalanceFailed(ZQBidUserCenterTableViewSource *, const kit::Error &) {}
    virtual void refreshBalanceProgress(ZQBidUserCenterTableViewSource *, double) {}
    virtual void refreshBalanceCancelled(ZQBidUserCenterTableViewSource *) {}
};
