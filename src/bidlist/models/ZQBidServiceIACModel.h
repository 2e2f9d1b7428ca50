#pragma once

#include "bidlist/list/ZQBidModel.h"

// The row model of a company registration with agency address and bookkeeping (displayType
// "3"): the row's values as received, its "title" as content(). A key the row lacks leaves its
// text null. Main thread only.
class ZQBidServiceIACModel : public ZQBidModel {
public:
    QString activeFee() const { return activeFee_; }           // "fee"
    QString originFee() const { return originFee_; }           // "originFee"
    QString time() const { return time_; }                     // "time"
    QString location() const { return location_; }             // "location"
    QString agencyLocation() const { return agencyLocation_; } // "agencyLocation"
    QString agencyTime() const { return agencyTime_; }         // "agencyTime"
    QString content() const { return content_; }               // "title"
    QString business() const { return business_; }             // "business"

    void update() override;

private:
    QString activeFee_;
    QString originFee_;
    QString time_;
    QString location_;
    QString agencyLocation_;
    QString agencyTime_;
    QString content_;
    QString business_;
};
