#pragma once

#include "bidlist/cells/BidCategoryCell.h"

// The row of a decoration bid (displayType "1"): title and time; budget and area in two equal
// halves; floor space and manner in two halves split at the card's centre; the fee row with
// the grab button. The model's texts carry their captions ("预算:…"). Main thread only.
class ZQBidServiceDecorationCell : public BidCategoryCell {
    Q_OBJECT
public:
    ZQBidServiceDecorationCell();

    kit::Label *contentLabel() const { return card().titleLabel(); }
    kit::View *budgetView() const { return budgetView_; }
    kit::Label *budgetLabel() const { return budgetLabel_; }
    kit::Label *spaceLabel() const { return spaceLabel_; }
    kit::Label *locationLabel() const { return locationLabel_; }
    kit::Label *typeLabel() const { return typeLabel_; }

protected:
    void updateDetails() override;

private:
    kit::View *budgetView_;
    kit::Label *budgetLabel_;
    kit::Label *spaceLabel_;
    kit::Label *locationLabel_;
    kit::Label *typeLabel_;
};
