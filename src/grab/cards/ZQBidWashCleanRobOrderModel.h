/*
 * Reads the six cleaning fields through textForKey, by model field name. Each name equals its push
 * key in RobOrderCategory::washClean(), the table that also gives the key map and field list and
 * sets alwaysStrikeOriginal for the card.
 */
#pragma once

#include "grab/cards/CategoryRobOrderModel.h"

// A cleaning bid (displayType 6). Main thread only.
class ZQBidWashCleanRobOrderModel : public CategoryRobOrderModel {
public:
    ZQBidWashCleanRobOrderModel() : CategoryRobOrderModel(RobOrderCategory::washClean()) {}

    QString serviceType() const { return textForKey(QStringLiteral("serviceType")); }
    QString cleanSpace() const { return textForKey(QStringLiteral("cleanSpace")); }
    QString age() const { return textForKey(QStringLiteral("age")); }
    QString needTools() const { return textForKey(QStringLiteral("needTools")); }
    QString serveTime() const { return textForKey(QStringLiteral("serveTime")); }
    QString location() const { return textForKey(QStringLiteral("location")); }
};
