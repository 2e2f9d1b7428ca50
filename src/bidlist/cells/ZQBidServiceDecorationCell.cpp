/*
 * Builds the decoration card. The constructor takes four detail labels from the card, wrapping the
 * budget in a box of its own, and builds the fee row. After layoutHeader() it lays out two lines
 * of halves and hangs the fee row below the second. updateDetails() shows the model's texts
 * exactly as given, then sets the fee.
 */
#include "bidlist/cells/ZQBidServiceDecorationCell.h"

#include "bidlist/cells/BidCellStyle.h"
#include "bidlist/models/ZQBidServiceDecorationModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"


ZQBidServiceDecorationCell::ZQBidServiceDecorationCell() : BidCategoryCell(feeRowCard())
{
    // The box, not the budget label, takes the first line's left half, so the label inside it can
    // be narrower than the half.
    budgetView_ = new kit::View(contentView());
    budgetLabel_ = parts().detailLabel();
    budgetView_->addSubview(budgetLabel_);
    spaceLabel_ = parts().detailLabel();
    locationLabel_ = parts().detailLabel();
    typeLabel_ = parts().detailLabel();
    parts().buildFeeRow();

    parts().layoutHeader();
    QWidget *cardView = parts().frameView();
    QWidget *title = parts().titleLabel();
    // Budget and area share the first line in two equal halves: the budget fills its box,
    // which is as wide as the area.
    kit::makeConstraints(budgetView_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(title));
        make.right().equalTo(kit::leftOf(locationLabel_));
        make.width().equalTo(kit::widthOf(locationLabel_));
        make.top().equalTo(kit::bottomOf(parts().upLine())).offset(BidCellStyle::detailTop);
    });
    // The label matches the box's height and is at most the box's width, centred in it; a short
    // budget therefore sits in the middle of the left half.
    kit::makeConstraints(budgetLabel_, [&](kit::ConstraintMaker &make) {
        make.center().equalTo(budgetView_);
        make.top().bottom().equalTo(budgetView_);
        make.width().lessThanOrEqualTo(kit::widthOf(budgetView_));
    });
    // The area starts at the budget label's right edge rather than the box's. It ends 15 inside
    // the card and has the budget's height.
    kit::makeConstraints(locationLabel_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(budgetLabel_));
        make.left().equalTo(kit::rightOf(budgetLabel_));
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
        make.height().equalTo(kit::heightOf(budgetLabel_));
    });
    // Floor space ends 5 before the card's centre and sits 15 below the budget. For a card centred
    // at 177.5 it ends at 172.5, while the manner starts at 177.5.
    kit::makeConstraints(spaceLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(title));
        make.right().equalTo(kit::centerXOf(cardView)).offset(-BidCellStyle::halfGap);
        make.top().equalTo(kit::bottomOf(budgetLabel_)).offset(BidCellStyle::lineGap);
    });
    kit::makeConstraints(typeLabel_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(spaceLabel_));
        make.left().equalTo(kit::centerXOf(cardView));
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
        make.height().equalTo(kit::heightOf(spaceLabel_));
    });
    // The fee row goes below the floor-space line, with the content view as its second reference.
    parts().layoutFeeRow(spaceLabel_, contentView());
}

void ZQBidServiceDecorationCell::updateDetails()
{
    // A model of another type leaves every label showing the previous row's text.
    const auto *m = dynamic_cast<const ZQBidServiceDecorationModel *>(bidModel());
    if (!m) return;
    parts().timeLabel()->setText(m->createTime());
    parts().titleLabel()->setText(m->title());
    // No caption is added here; each label shows the model's string unchanged.
    budgetLabel_->setText(m->budget());
    spaceLabel_->setText(m->space());
    locationLabel_->setText(m->location());
    typeLabel_->setText(m->type());
    parts().setFee(m->activeFee(), m->originFee());
}
