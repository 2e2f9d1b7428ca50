#pragma once

#include "bidlist/cells/BidCategoryCell.h"

// The row of a cleaning bid (displayType "6"): title and time; the area to clean, the service
// area and the service time, each a line of its own; the fee row with the grab button.
// Main thread only.
class ZQBidServiceWashCleanCell : public BidCategoryCell {
    Q_OBJECT
public:
    ZQBidServiceWashCleanCell();

    kit::Label *contentLabel() const { return card().titleLabel(); }
    kit::Label *cleanSpaceLabel() const { return cleanSpaceLabel_; }
    kit::Label *locationLabel() const { return locationLabel_; }
    kit::Label *serveTimeLabel() const { return serveTimeLabel_; }

protected:
    void updateDetails() override;

private:
    kit::Label *cleanSpaceLabel_;
    kit::Label *locationLabel_;
    kit::Label *serveTimeLabel_;
};
