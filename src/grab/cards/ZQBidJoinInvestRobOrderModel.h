/*
 * Reads the four franchise fields through textForKey, by model field name. Each name equals its
 * push key in RobOrderCategory::joinInvest(), which also supplies the key map and the field list.
 */
#pragma once

#include "grab/cards/CategoryRobOrderModel.h"

// A franchise and investment bid (displayType 4). Main thread only.
class ZQBidJoinInvestRobOrderModel : public CategoryRobOrderModel {
public:
    ZQBidJoinInvestRobOrderModel() : CategoryRobOrderModel(RobOrderCategory::joinInvest()) {}

    QString consultCategory() const { return textForKey(QStringLiteral("consultCategory")); }
    QString budget() const { return textForKey(QStringLiteral("budget")); }
    QString investKeywords() const { return textForKey(QStringLiteral("investKeywords")); }
    QString investIndusty() const { return textForKey(QStringLiteral("investIndusty")); }
};
