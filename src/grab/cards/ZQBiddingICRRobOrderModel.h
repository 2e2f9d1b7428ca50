#pragma once

#include "grab/cards/CategoryRobOrderModel.h"

// A company registration bid with agency address and bookkeeping (displayType 3); "isProxyLocation"
// is kept as the text it arrives as. Main thread only.
class ZQBiddingICRRobOrderModel : public CategoryRobOrderModel {
public:
    ZQBiddingICRRobOrderModel() : CategoryRobOrderModel(RobOrderCategory::companyRegistration()) {}

    QString registerType() const { return textForKey(QStringLiteral("registerType")); }
    QString proxyTally() const { return textForKey(QStringLiteral("proxyTally")); }
    QString proxyAddress() const { return textForKey(QStringLiteral("proxyAddress")); }
    QString registerLocation() const { return textForKey(QStringLiteral("registerLocation")); }
    QString business() const { return textForKey(QStringLiteral("business")); }
};
