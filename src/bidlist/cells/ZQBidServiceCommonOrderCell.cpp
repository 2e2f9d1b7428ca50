/*
 * Builds the generic bid card directly instead of through BidCategoryCell, because it derives from
 * ZQBaseCommonOrderCell. It uses a state-column card whose last row keeps a gap, and a white
 * attribute grid handed to the base class. The grab tap is reported the same way the other bid
 * cells report it. updateCell() fills the header and state, then passes the model's attribute
 * lists to the base class for the grid.
 */
#include "bidlist/cells/ZQBidServiceCommonOrderCell.h"

#include "bidlist/cells/BidCellStyle.h"
#include "bidlist/models/ZQBidServiceCommonOrderModel.h"

#include "kit/system/Reporters.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"


ZQBidServiceCommonOrderCell::ZQBidServiceCommonOrderCell()
    : card_(contentView(),
            {.kind = BidCard::Kind::StateColumn,
             .fixedTitleHeight = true,
             .timeRight = BidCellStyle::timeRight,
             .timeWidth = BidCellStyle::timeWidth,
             .lastRowGap = true},
            [this] { buttonClick(); })
{
    setBackgroundColor(BidCellStyle::band);
    contentView()->setBackgroundColor(BidCellStyle::band);
    setSelectionStyle(kit::CellSelectionStyle::None);
    // The grid spans from the title's left edge to 5 before the middle hairline. Vertically it
    // runs from 21 below the header hairline to 21 above the card's bottom.
    auto *grid = new kit::View(contentView());
    grid->setBackgroundColor(BidCellStyle::card);
    setAttriView(grid);

    card_.layoutHeader();
    QWidget *cardView = card_.frameView();
    kit::makeConstraints(grid, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card_.titleLabel()));
        make.right().equalTo(kit::leftOf(card_.middleLine())).offset(-BidCellStyle::gridToColumn);
        make.top().equalTo(kit::bottomOf(card_.upLine())).offset(BidCellStyle::gridTop);
        make.bottom().equalTo(kit::bottomOf(cardView)).offset(-BidCellStyle::gridBottom);
    });
}

ZQBidServiceCommonOrderCell::~ZQBidServiceCommonOrderCell() = default;

void ZQBidServiceCommonOrderCell::updateCell()
{
    // The row position is set even for a model of another type; that model leaves the texts, state
    // and grid from the previous row.
    ZQBaseCommonOrderCell::updateCell();
    card_.setRowPosition(bgType());
    const auto *m = dynamic_cast<const ZQBidServiceCommonOrderModel *>(cellModel().get());
    if (!m) return;
    card_.timeLabel()->setText(m->time());
    card_.titleLabel()->setText(m->title());
    card_.setGrabState(m->bidStatus());
    // The attribute items and their per-line layout go to the base class, which lays out the grid.
    updateAttributes(m->attriArray(), m->attriPerLineArray());
}

void ZQBidServiceCommonOrderCell::buttonClick()
{
    kit::Reporters::shared()->event(BidCellStyle::grabEvent, BidCellStyle::grabEvent);
    reportAction(this, ZQCellActionTagGrab, cellModel());
}
