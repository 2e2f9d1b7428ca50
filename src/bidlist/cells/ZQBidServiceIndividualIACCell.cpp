/*
 * Builds the individual-registration card: a region line, a business line and the fee row below
 * them. The header is laid out first, and the details are anchored to its title and hairline.
 * updateDetails() fills the header, then the business, using the not-filled text when the model's
 * business is empty, then the region and the fee.
 */
#include "bidlist/cells/ZQBidServiceIndividualIACCell.h"

#include "bidlist/cells/BidCellStyle.h"
#include "bidlist/models/ZQBidServiceIndividualIACModel.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"


ZQBidServiceIndividualIACCell::ZQBidServiceIndividualIACCell() : BidCategoryCell(feeRowCard())
{
    businessLabel_ = parts().detailLabel();
    locationLabel_ = parts().detailLabel();
    parts().buildFeeRow();

    parts().layoutHeader();
    QWidget *cardView = parts().frameView();
    kit::makeConstraints(locationLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(parts().titleLabel()));
        // This card's first line sits 17 below the hairline, against 21 on the other fee-row
        // cards.
        make.top().equalTo(kit::bottomOf(parts().upLine())).offset(BidCellStyle::individualDetailTop);
        // The region takes its natural width, but never runs out of the card.
        make.right().lessThanOrEqualTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
    });
    // The business runs the full width 15 below the region, so it can be wider than the region
    // line above it.
    kit::makeConstraints(businessLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(locationLabel_));
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
        make.top().equalTo(kit::bottomOf(locationLabel_)).offset(BidCellStyle::lineGap);
    });
    // The fee row goes below the business line, with the content view as its second reference.
    parts().layoutFeeRow(businessLabel_, contentView());
}

void ZQBidServiceIndividualIACCell::updateDetails()
{
    const auto *m = dynamic_cast<const ZQBidServiceIndividualIACModel *>(bidModel());
    // A model of another type leaves every label showing the previous row's text.
    if (!m) return;
    parts().timeLabel()->setText(m->time());
    parts().titleLabel()->setText(m->content());
    // A business that OVCommonTools::isEmptyString() reports as empty is shown as
    // BidCellStyle::notFilled after the caption.
    const QString business = OVCommonTools::isEmptyString(m->business()) ? BidCellStyle::notFilled : m->business();
    businessLabel_->setText(QStringLiteral("经营业务:%1").arg(business));
    // Set for every row: a row without a region shows an empty line, not the last bid's region.
    locationLabel_->setText(m->location().isNull() ? QString() : QStringLiteral("注册区域:%1").arg(m->location()));
    parts().setFee(m->activeFee(), m->originFee());
}
