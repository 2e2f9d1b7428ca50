#pragma once

#include "bidlist/list/ZQBidModel.h"

// The row model of an individual business registration (displayType "2"): the row's values as
// received, its "title" as content(). A key the row lacks leaves its text null. Main thread only.
class ZQBidServiceIndividualIACModel : public ZQBidModel {
public:
    QString activeFee() const { return activeFee_; } // "fee"
    QString originFee() const { return originFee_; } // "originFee"
    QString time() const { return time_; }           // "time"
    QString location() const { return location_; }   // "location"
    QString content() const { return content_; }     // "title"
    QString business() const { return business_; }   // "business"

    void update() override;

private:
    QString activeFee_;
    QString originFee_;
    QString time_;
    QString location_;
    QString content_;
    QString business_;
};
