/*
 * Builds the row of a cleaning bid on a fee-row card and fills it from a
 * ZQBidServiceWashCleanModel. Three detail lines stack under the header, each pinned below the one
 * before, and the fee row is laid out under the last of them.
 */
#include "bidlist/cells/ZQBidServiceWashCleanCell.h"

#include "bidlist/cells/BidCellStyle.h"
#include "bidlist/models/ZQBidServiceWashCleanModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"


ZQBidServiceWashCleanCell::ZQBidServiceWashCleanCell() : BidCategoryCell(feeRowCard())
{
    cleanSpaceLabel_ = parts().detailLabel();
    locationLabel_ = parts().detailLabel();
    serveTimeLabel_ = parts().detailLabel();
    parts().buildFeeRow();

    parts().layoutHeader();
    QWidget *cardView = parts().frameView();
    kit::makeConstraints(cleanSpaceLabel_, [&](kit::ConstraintMaker &make) {
        // At high priority, so this alignment gives way where it conflicts with a required
        // constraint.
        make.left().equalTo(kit::leftOf(parts().titleLabel())).priorityHigh();
        make.top().equalTo(kit::bottomOf(parts().upLine())).offset(BidCellStyle::detailTop);
        // Every line's right edge stops at the card inset, so long text is kept inside the card.
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
    });
    kit::makeConstraints(locationLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(cleanSpaceLabel_));
        make.top().equalTo(kit::bottomOf(cleanSpaceLabel_)).offset(BidCellStyle::lineGap);
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
    });
    kit::makeConstraints(serveTimeLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(locationLabel_));
        make.top().equalTo(kit::bottomOf(locationLabel_)).offset(BidCellStyle::lineGap);
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
    });
    // The fee row follows serveTimeLabel_, the last line; a line added below it must be passed
    // here instead.
    parts().layoutFeeRow(serveTimeLabel_, cardView);
}

void ZQBidServiceWashCleanCell::updateDetails()
{
    const auto *m = dynamic_cast<const ZQBidServiceWashCleanModel *>(bidModel());
    if (!m) return;
    parts().titleLabel()->setText(m->title());
    parts().timeLabel()->setText(m->time());
    // %1 takes the model's value: a clean space of 120 gives "清洁面积:120".
    cleanSpaceLabel_->setText(QStringLiteral("清洁面积:%1").arg(m->cleanSpace()));
    locationLabel_->setText(QStringLiteral("服务区域:%1").arg(m->location()));
    serveTimeLabel_->setText(QStringLiteral("服务时间:%1").arg(m->serveTime()));
    // Both fees go to the fee row together, active first.
    parts().setFee(m->activeFee(), m->originFee());
}
