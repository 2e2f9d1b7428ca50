#pragma once

#include "bidlist/list/ZQBidModel.h"

// The row model of a babysitter bid (displayType "5"): the row's values as received. A key the
// row lacks leaves its text null. Main thread only.
class ZQBidServiceBabySitterModel : public ZQBidModel {
public:
    QString activeFee() const { return activeFee_; }   // "fee"
    QString originFee() const { return originFee_; }   // "originFee"
    QString time() const { return time_; }             // "time"
    QString title() const { return title_; }           // "title"
    QString employTime() const { return employTime_; } // "employTime"
    QString location() const { return location_; }     // "location"
    QString budget() const { return budget_; }         // "budget"
    QString startTime() const { return startTime_; }   // "startTime"

    void update() override;

private:
    QString activeFee_;
    QString originFee_;
    QString time_;
    QString title_;
    QString employTime_;
    QString location_;
    QString budget_;
    QString startTime_;
};
