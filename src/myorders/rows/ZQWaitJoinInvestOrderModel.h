#pragma once

#include "myorders/rows/ZQOrderModel.h"

// A franchise and investment order (displayType 4): category, budget and keywords as the server
// sent them (the cell writes their labels). Its phone line is labelled "客户电话：" (full-width
// colon); it shows no title.
class ZQWaitJoinInvestOrderModel : public ZQOrderModel {
public:
    void update() override;

    QString consultCategory() const { return consultCategory_; }
    QString budget() const { return budget_; }
    QString investKeywords() const { return investKeywords_; }

protected:
    Labels labels() const override;

private:
    QString consultCategory_;
    QString budget_;
    QString investKeywords_;
};
