#pragma once

#include "kit/core/WeakRef.h"

#include <QString>

// Told by the help page's customer-service bar to dial a number.
class ZQHelpCallPhoneDelegate : public kit::Referable {
public:
    ~ZQHelpCallPhoneDelegate() override = default;
    virtual void callPhoneWithPhoneNumber(const QString &phoneNumber) = 0;
};
