#pragma once

#include "bidlist/list/ZQBidModel.h"

// The row model of a franchise and investment bid (displayType "4", no fee): the row's values
// as received. A key the row lacks leaves its text null. Main thread only.
class ZQBidServiceJoinInvestModel : public ZQBidModel {
public:
    QString title() const { return title_; }                   // "title"
    QString time() const { return time_; }                     // "time"
    QString budget() const { return budget_; }                 // "budget"
    QString investKeywords() const { return investKeywords_; } // "investKeywords"

    void update() override;

private:
    QString title_;
    QString time_;
    QString budget_;
    QString investKeywords_;
};
