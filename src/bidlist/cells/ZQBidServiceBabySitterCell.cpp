/*
 * Builds the babysitter card. The constructor takes four detail labels from the card and builds
 * the fee row. After layoutHeader() it anchors the labels to the title, the header's hairline and
 * the card's centre, and it hangs the fee row below the second line. updateDetails() writes each
 * detail line as a caption followed by the model's value, then sets the fee.
 */
#include "bidlist/cells/ZQBidServiceBabySitterCell.h"

#include "bidlist/cells/BidCellStyle.h"
#include "bidlist/models/ZQBidServiceBabySitterModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"


ZQBidServiceBabySitterCell::ZQBidServiceBabySitterCell() : BidCategoryCell(feeRowCard())
{
    employTimeLabel_ = parts().detailLabel();
    locationLabel_ = parts().detailLabel();
    budgetLabel_ = parts().detailLabel();
    startTimeLabel_ = parts().detailLabel();
    parts().buildFeeRow();

    parts().layoutHeader();
    QWidget *cardView = parts().frameView();
    kit::makeConstraints(employTimeLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(parts().titleLabel()));
        make.top().equalTo(kit::bottomOf(parts().upLine())).offset(BidCellStyle::detailTop);
        make.right().equalTo(kit::leftOf(budgetLabel_));
    });
    kit::makeConstraints(budgetLabel_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(employTimeLabel_));
        make.left().equalTo(kit::leftOf(startTimeLabel_));
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
    });
    kit::makeConstraints(locationLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(employTimeLabel_));
        make.top().equalTo(kit::bottomOf(employTimeLabel_)).offset(BidCellStyle::lineGap);
        make.right().equalTo(kit::centerXOf(cardView));
        make.width().equalTo(kit::widthOf(startTimeLabel_));
    });
    // The start day runs from the card's centre to 15 inside the card's right edge. It shares the
    // region's width and height, so the two halves of the second line line up.
    kit::makeConstraints(startTimeLabel_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(locationLabel_));
        make.left().equalTo(kit::centerXOf(cardView));
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
        make.height().width().equalTo(locationLabel_);
    });
    // The fee row goes below the region line, which is the left half of the second line, with the
    // card as its frame.
    parts().layoutFeeRow(locationLabel_, cardView);
    // The struck former fee is a third as wide as the grab icon: a 150-point icon gives 50.
    kit::makeConstraints(parts().originFeelable(), [&](kit::ConstraintMaker &make) {
        make.width().equalTo(kit::widthOf(parts().grabIcon())).dividedBy(3);
    });
}

void ZQBidServiceBabySitterCell::updateDetails()
{
    // A model of another type leaves every label showing the previous row's text.
    const auto *m = dynamic_cast<const ZQBidServiceBabySitterModel *>(bidModel());
    if (!m) return;
    parts().titleLabel()->setText(m->title());
    parts().timeLabel()->setText(m->time());
    employTimeLabel_->setText(QStringLiteral("雇用时间:%1").arg(m->employTime()));
    locationLabel_->setText(QStringLiteral("区域:%1").arg(m->location()));
    budgetLabel_->setText(QStringLiteral("预算:%1").arg(m->budget()));
    startTimeLabel_->setText(QStringLiteral("起始日:%1").arg(m->startTime()));
    parts().setFee(m->activeFee(), m->originFee());
}
