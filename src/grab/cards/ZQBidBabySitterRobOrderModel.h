/*
 * Reads each babysitter field from the model through textForKey, by its model field name. For this
 * category every name matches its push key, so serviceType() returns what the push sent under
 * "serviceType". The field list and key map come from RobOrderCategory::babySitter().
 */
#pragma once

#include "grab/cards/CategoryRobOrderModel.h"

// A babysitter bid (displayType 5). Main thread only.
class ZQBidBabySitterRobOrderModel : public CategoryRobOrderModel {
public:
    ZQBidBabySitterRobOrderModel() : CategoryRobOrderModel(RobOrderCategory::babySitter()) {}

    QString serviceType() const { return textForKey(QStringLiteral("serviceType")); }
    QString employTime() const { return textForKey(QStringLiteral("employTime")); }
    QString age() const { return textForKey(QStringLiteral("age")); }
    QString experience() const { return textForKey(QStringLiteral("experience")); }
    QString startTime() const { return textForKey(QStringLiteral("startTime")); }
    QString location() const { return textForKey(QStringLiteral("location")); }
};
