#pragma once

#include "bidlist/cells/BidCategoryCell.h"

// The row of a babysitter bid (displayType "5"): title and time; employment time in the left
// half and budget in the right half; area in the left half and start day in the right half
// (two equal halves meeting at the card's centre); the fee row with the grab button, whose
// struck fee is a third of the button's width wide. Main thread only.
class ZQBidServiceBabySitterCell : public BidCategoryCell {
    Q_OBJECT
public:
    ZQBidServiceBabySitterCell();

    kit::Label *contentLabel() const { return card().titleLabel(); }
    kit::Label *employTimeLabel() const { return employTimeLabel_; }
    kit::Label *locationLabel() const { return locationLabel_; }
    kit::Label *budgetLabel() const { return budgetLabel_; }
    kit::Label *startTimeLabel() const { return startTimeLabel_; }

protected:
    void updateDetails() override;

private:
    kit::Label *employTimeLabel_;
    kit::Label *locationLabel_;
    kit::Label *budgetLabel_;
    kit::Label *startTimeLabel_;
};
