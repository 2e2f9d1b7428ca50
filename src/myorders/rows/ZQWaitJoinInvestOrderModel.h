#pragma once

#include "myorders/rows/ZQOrderModel.h"

// A franchise and investment order (displayType 4): category, budget and keywords as the server
// sent them (the cell writes their labels). Its phone line is labelled "客户电话：" (full-width
// colon); it shows no title.
class ZQWaitJoinInvestOrderModel : public ZQOrderModel {
public:
    void makeTexts() override;

    QString consultCategory() const
    {
        ensureTexts();
        return consultCategory_;
    }
    QString budget() const
    {
        ensureTexts();
        return budget_;
    }
    QString investKeywords() const
    {
        ensureTexts();
        return investKeywords_;
    }

protected:
    Labels labels() const override;

private:
    QString consultCategory_;
    QString budget_;
    QString investKeywords_;
};
