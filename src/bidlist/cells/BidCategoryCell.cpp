/*
 * Implements the common part of the six fixed-field bid cells. The constructor builds the BidCard
 * in the content view with the subclass's options and routes its tap to buttonClick().
 * updateCell() runs the base update, then the card's row position, then the subclass's
 * updateDetails(), then the grab state, in that order.
 */
#include "bidlist/cells/BidCategoryCell.h"

#include "bidlist/cells/BidCellStyle.h"
#include "bidlist/list/ZQBidModel.h"

#include "kit/system/Reporters.h"

BidCategoryCell::BidCategoryCell(const BidCard::Options &options)
    : card_(contentView(), options, [this] { buttonClick(); })
{
    setBackgroundColor(BidCellStyle::band);
    contentView()->setBackgroundColor(BidCellStyle::band);
    setSelectionStyle(kit::CellSelectionStyle::None);
}

BidCategoryCell::~BidCategoryCell() = default;

BidCard::Options BidCategoryCell::feeRowCard()
{
    return {.kind = BidCard::Kind::FeeRow, .timeRight = BidCellStyle::timeRight, .timeWidth = BidCellStyle::timeWidth};
}

BidCard::Options BidCategoryCell::stateColumnCard()
{
    return {.kind = BidCard::Kind::StateColumn,
            .fixedTitleHeight = true,
            .timeRight = BidCellStyle::investTimeRight,
            .timeWidth = BidCellStyle::investTimeWidth};
}

ZQBidModel *BidCategoryCell::bidModel() const { return dynamic_cast<ZQBidModel *>(cellModel().get()); }

void BidCategoryCell::updateCell()
{
    ZQBaseCell::updateCell();
    card_.setRowPosition(bgType());
    // A model that is not a ZQBidModel still gets its row position, but its details and grab state
    // keep whatever the last row set.
    if (!bidModel()) return;
    updateDetails();
    card_.setGrabState(bidModel()->bidStatus());
}

void BidCategoryCell::buttonClick()
{
    // The same grab event name serves as both the event's id and its label.
    kit::Reporters::shared()->event(BidCellStyle::grabEvent, BidCellStyle::grabEvent);
    reportAction(this, ZQCellActionTagGrab, cellModel());
}
