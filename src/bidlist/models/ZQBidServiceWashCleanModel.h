#pragma once

#include "bidlist/list/ZQBidModel.h"

// The row model of a cleaning bid (displayType "6"): the row's values as received. A key the
// row lacks leaves its text null. Main thread only.
class ZQBidServiceWashCleanModel : public ZQBidModel {
public:
    QString activeFee() const { return activeFee_; }   // "fee"
    QString originFee() const { return originFee_; }   // "originFee"
    QString time() const { return time_; }             // "time"
    QString title() const { return title_; }           // "title"
    QString cleanSpace() const { return cleanSpace_; } // "cleanSpace"
    QString location() const { return location_; }     // "location"
    QString serveTime() const { return serveTime_; }   // "serveTime"

    void update() override;

private:
    QString activeFee_;
    QString originFee_;
    QString time_;
    QString title_;
    QString cleanSpace_;
    QString location_;
    QString serveTime_;
};
