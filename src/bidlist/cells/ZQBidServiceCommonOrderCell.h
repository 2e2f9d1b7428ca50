#pragma once

#include "bidlist/cells/BidCard.h"

#include "ui/cells/ZQBaseCommonOrderCell.h"

// The row of a generic bid (displayType "7"), whose fields the server describes as attribute
// items: title and time; the attribute grid (ZQBaseCommonOrderCell) left of a hairline down the
// card; the state icon in the column right of it, the grab button of an open bid. The card of
// the last and only rows ends 10 above the row's bottom. A reused cell rebuilds its grid when
// the next row's items are laid out otherwise, and keeps it (changing the texts only) when
// they are not. Main thread only.
class ZQBidServiceCommonOrderCell : public ZQBaseCommonOrderCell {
    Q_OBJECT
public:
    ZQBidServiceCommonOrderCell();
    ~ZQBidServiceCommonOrderCell() override;

    void updateCell() override;
    // The state icon's tap: "ZQBidLPRobBtn", then the row model to the action delegate (tag 1).
    void buttonClick();

    const BidCard &card() const { return card_; }
    kit::Label *contentLabel() const { return card_.titleLabel(); }
    kit::View *downCellSeparateline() const { return card_.downCellSeparateLine(); }
    kit::ConstraintRef frameViewTop() const { return card_.frameViewTop(); }
    kit::ConstraintRef frameViewDown() const { return card_.frameViewDown(); }

private:
    BidCard card_;
};
