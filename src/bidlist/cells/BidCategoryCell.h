#pragma once

#include "bidlist/cells/BidCard.h"

#include "ui/cells/ZQBaseCell.h"

class ZQBidModel;

// The base of the six grabbable-bid cells with fixed fields (categories 1 to 6): a BidCard of
// the kind the category needs, the grab tap, and the update's common steps. A subclass builds
// its detail lines in its constructor (with parts(), the card being built) and fills them in
// updateDetails():
//
//   class ZQBidServiceWashCleanCell : public BidCategoryCell {
//   public:
//       ZQBidServiceWashCleanCell() : BidCategoryCell(feeRowCard())
//       {
//           cleanSpaceLabel_ = parts().detailLabel();
//           …
//           parts().buildFeeRow();
//           parts().layoutHeader();
//           kit::makeConstraints(cleanSpaceLabel_, …);
//           parts().layoutFeeRow(serveTimeLabel_, parts().frameView());
//       }
//       void updateDetails() override { … parts().setFee(m->activeFee(), m->originFee()); }
//   };
//
// updateCell(): the card's row position, updateDetails(), then the grab button's (or icon's)
// state by the model's bidStatus(). A tap on the button reports the statistics event
// "ZQBidLPRobBtn" and hands the row model to the action delegate with ZQCellActionTagGrab;
// nothing else changes until the list refreshes. Main thread only.
class BidCategoryCell : public ZQBaseCell {
    Q_OBJECT
public:
    ~BidCategoryCell() override;

    void updateCell() override;
    // The grab button's (or icon's) tap.
    void buttonClick();

    kit::ConstraintRef frameViewTop() const { return card_.frameViewTop(); }
    kit::ConstraintRef frameViewDown() const { return card_.frameViewDown(); }
    const BidCard &card() const { return card_; }

    // The cards of the five categories with a fee, and of the investment category.
    static BidCard::Options feeRowCard();
    static BidCard::Options stateColumnCard();

protected:
    explicit BidCategoryCell(const BidCard::Options &options);
    BidCard &parts() { return card_; }
    // The row model as the base of every bid model (null for another model).
    ZQBidModel *bidModel() const;
    // Fills the title, the time, the detail lines and (fee-row cards) the fee.
    virtual void updateDetails() = 0;

private:
    BidCard card_;
};
