#pragma once

#include "bidlist/list/ZQBidModel.h"

// The row model of a decoration bid (displayType "1"). Its four detail texts carry their
// captions ("预算:…", "区域:…", "面积:…", "方式:…"); the other texts are the row's values as
// received. A key the row lacks leaves its text null. Main thread only.
class ZQBidServiceDecorationModel : public ZQBidModel {
public:
    QString activeFee() const { return activeFee_; }   // "fee"
    QString originFee() const { return originFee_; }   // "originFee"
    QString budget() const { return budget_; }         // "budget", as "预算:%@"
    QString location() const { return location_; }     // "location", as "区域:%@"
    QString space() const { return space_; }           // "space", as "面积:%@"
    QString createTime() const { return createTime_; } // "time"
    QString title() const { return title_; }           // "title"
    QString type() const { return type_; }             // "type", as "方式:%@"

    void update() override;

private:
    QString activeFee_;
    QString originFee_;
    QString budget_;
    QString location_;
    QString space_;
    QString createTime_;
    QString title_;
    QString type_;
};
