#pragma once

#include "bidlist/cells/BidCategoryCell.h"

// The row of an individual business registration (displayType "2"): title and time; the
// registration region; the business ("未填写" when the row has none); the fee row with the grab
// button. Every row sets its region line, so a reused cell never shows another bid's region.
// Main thread only.
class ZQBidServiceIndividualIACCell : public BidCategoryCell {
    Q_OBJECT
public:
    ZQBidServiceIndividualIACCell();

    kit::Label *contentLabel() const { return card().titleLabel(); }
    kit::Label *businessLabel() const { return businessLabel_; }
    kit::Label *locationLabel() const { return locationLabel_; }

protected:
    void updateDetails() override;

private:
    kit::Label *businessLabel_;
    kit::Label *locationLabel_;
};
