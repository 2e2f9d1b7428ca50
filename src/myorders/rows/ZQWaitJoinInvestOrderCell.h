#pragma once

#include "myorders/rows/OrderRowCell.h"

// The row of a franchise and investment order (ZQWaitJoinInvestOrderModel) on the order card:
// no title; a column of three captions ("咨询类别:", "投资预算:", "投资意向:", 75 wide) with the
// values beside them, the keywords wrapped over as many lines as they need with their caption
// centred on them; then the customer's name.
class ZQWaitJoinInvestOrderCell : public OrderRowCell {
    Q_OBJECT
public:
    explicit ZQWaitJoinInvestOrderCell(QWidget *parent = nullptr);
    ~ZQWaitJoinInvestOrderCell() override;

protected:
    void fillRow(const ZQOrderModel &model) override;

private:
    kit::Label *consultCategoryFrontLabel_ = nullptr;
    kit::Label *consultCategoryLabel_ = nullptr;
    kit::Label *budgetFrontLabel_ = nullptr;
    kit::Label *budgetLabel_ = nullptr;
    kit::Label *investKeywordsFrontLabel_ = nullptr;
    kit::Label *investKeywordsLabel_ = nullptr;
    kit::Label *customerNameLabel_ = nullptr;
};
