#pragma once

#include "bidlist/cells/BidCategoryCell.h"

// The row of a franchise and investment bid (displayType "4"): title and time; "投资预算："
// with the budget; "投资意向：" with the keywords, wrapped over as many lines as they need with
// their caption centred on them; no fee: a hairline down the card 80 from its right edge and
// the state icon in that column, which is the grab button of an open bid. Main thread only.
class ZQBidServiceJoinInvestCell : public BidCategoryCell {
    Q_OBJECT
public:
    ZQBidServiceJoinInvestCell();

    kit::Label *titleLabel() const { return card().titleLabel(); }
    kit::Label *budgetFrontLabel() const { return budgetFrontLabel_; }
    kit::Label *investKeywordsFrontLabel() const { return investKeywordsFrontLabel_; }
    kit::Label *budgetLabel() const { return budgetLabel_; }
    kit::Label *investKeywordsLabel() const { return investKeywordsLabel_; }

protected:
    void updateDetails() override;

private:
    kit::Label *budgetFrontLabel_;
    kit::Label *investKeywordsFrontLabel_;
    kit::Label *budgetLabel_;
    kit::Label *investKeywordsLabel_;
};
