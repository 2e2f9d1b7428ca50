#pragma once

#include "kit/core/WeakRef.h"

#include <QString>

// Told by the phone change screen (ZQBidUpdatePhoneViewController) about a change of the bound
// number; both operations are optional. Held weakly. Main thread.
class ZQBidUpdatePhoneDelegate : public kit::Referable {
public:
    ~ZQBidUpdatePhoneDelegate() override = default;
    // After a successful change, before the screen closes, with the new number as typed.
    virtual void updateSuccessWithNewPhone(const QString &newPhone) { (void)newPhone; }
    // Part of the interface; the screen never sends it.
    virtual void updateFailedWithNewPhone(const QString &newPhone) { (void)newPhone; }
};
