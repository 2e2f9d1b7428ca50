/*
 * Reads the decoration fields by model field name, not push key: houseArea() gives the value
 * pushed as "space", and decorateType() the one pushed as "type", as RobOrderCategory::decorate()
 * maps them.
 */
#pragma once

#include "grab/cards/CategoryRobOrderModel.h"

// A decoration bid (displayType 1). Main thread only.
class ZQBiddingDecorateRobOrderModel : public CategoryRobOrderModel {
public:
    ZQBiddingDecorateRobOrderModel() : CategoryRobOrderModel(RobOrderCategory::decorate()) {}

    QString houseArea() const { return textForKey(QStringLiteral("houseArea")); }
    QString budget() const { return textForKey(QStringLiteral("budget")); }
    QString decorateType() const { return textForKey(QStringLiteral("decorateType")); }
    QString location() const { return textForKey(QStringLiteral("location")); }
};
