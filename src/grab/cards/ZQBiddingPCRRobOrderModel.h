/*
 * Model of displayType 2 cards: the category base built with the personal-registration category,
 * plus text getters for its registerType, business and location fields.
 */
#pragma once

#include "grab/cards/CategoryRobOrderModel.h"

// An individual business registration bid (displayType 2). Main thread only.
class ZQBiddingPCRRobOrderModel : public CategoryRobOrderModel {
public:
    ZQBiddingPCRRobOrderModel() : CategoryRobOrderModel(RobOrderCategory::personalRegistration()) {}

    QString registerType() const { return textForKey(QStringLiteral("registerType")); }
    QString business() const { return textForKey(QStringLiteral("business")); }
    QString location() const { return textForKey(QStringLiteral("location")); }
};
