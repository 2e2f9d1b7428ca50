#pragma once

#include "bidlist/cells/BidCategoryCell.h"

// The row of a company registration with agency address and bookkeeping (displayType "3"):
// title and time; the registration region; bookkeeping in the left half and agency address in
// the right half; the business ("未填写" when the row has none); the fee row with the grab
// button. Main thread only.
class ZQBidServiceIACCell : public BidCategoryCell {
    Q_OBJECT
public:
    ZQBidServiceIACCell();

    kit::Label *contentLabel() const { return card().titleLabel(); }
    kit::Label *businessLabel() const { return businessLabel_; }
    kit::Label *locationLabel() const { return locationLabel_; }
    kit::Label *agencyTime() const { return agencyTime_; }
    kit::Label *agencyLocation() const { return agencyLocation_; }

protected:
    void updateDetails() override;

private:
    kit::Label *businessLabel_;
    kit::Label *locationLabel_;
    kit::Label *agencyTime_;
    kit::Label *agencyLocation_;
};
