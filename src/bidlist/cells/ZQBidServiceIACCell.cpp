#include "bidlist/cells/ZQBidServiceIACCell.h"

#include "bidlist/cells/BidCellStyle.h"
#include "bidlist/models/ZQBidServiceIACModel.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
// Below the labels' resistance to being cut (High), above everything else.
constexpr double kSplitPriority = kit::Priority::High - 5;
// The business right under the bookkeeping's line when the address is no lower: stronger than
// the labels' hugging, so that a row's slack goes where it always went, weaker than the
// bookkeeping's own (raised to High), which is never stretched to meet a wrapped address.
constexpr double kBelowPriority = kit::Priority::Low + 10;
} // namespace

ZQBidServiceIACCell::ZQBidServiceIACCell() : BidCategoryCell(feeRowCard())
{
    businessLabel_ = parts().detailLabel();
    locationLabel_ = parts().detailLabel();
    agencyTime_ = parts().detailLabel();
    agencyLocation_ = parts().detailLabel();
    parts().buildFeeRow();

    parts().layoutHeader();
    QWidget *cardView = parts().frameView();
    QWidget *title = parts().titleLabel();
    kit::makeConstraints(locationLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(title));
        make.top().equalTo(kit::bottomOf(parts().upLine())).offset(BidCellStyle::detailTop);
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
    });
    // The two halves meet at the card's centre, unless the bookkeeping would be cut while the
    // address has room to spare ("代理记账:不需要代理记账" at 375 points): then the line between them
    // moves, as in the attribute grids. The address takes the rest of the line and wraps where
    // that is too narrow for it (it pushes nothing), and the business follows the lower of the
    // two.
    agencyLocation_->setNumberOfLines(0);
    // Its width is what the bookkeeping leaves: it neither pushes nor pulls the line between them.
    agencyLocation_->setContentCompressionResistancePriority(kit::Axis::Horizontal, kit::Priority::Low - 10);
    agencyLocation_->setContentHuggingPriority(kit::Axis::Horizontal, kit::Priority::Low - 10);
    agencyTime_->setContentHuggingPriority(kit::Axis::Vertical, kit::Priority::High);
    kit::makeConstraints(agencyTime_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(title));
        make.right().equalTo(kit::centerXOf(cardView)).offset(-BidCellStyle::halfGap).priority(kSplitPriority);
        make.top().equalTo(kit::bottomOf(locationLabel_)).offset(BidCellStyle::lineGap);
    });
    kit::makeConstraints(agencyLocation_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(agencyTime_)).offset(BidCellStyle::halfGap);
        make.top().equalTo(kit::topOf(agencyTime_));
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
        make.width().greaterThanOrEqualTo(BidCellStyle::leastAddressWidth);
    });
    kit::makeConstraints(businessLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(title));
        for (kit::Label *half : {agencyTime_, agencyLocation_})
            make.top().greaterThanOrEqualTo(kit::bottomOf(half)).offset(BidCellStyle::lineGap);
        make.top().equalTo(kit::bottomOf(agencyTime_)).offset(BidCellStyle::lineGap).priority(kBelowPriority);
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
    });
    parts().layoutFeeRow(businessLabel_, contentView());
}

void ZQBidServiceIACCell::updateDetails()
{
    const auto *m = dynamic_cast<const ZQBidServiceIACModel *>(bidModel());
    if (!m) return;
    parts().timeLabel()->setText(m->time());
    parts().titleLabel()->setText(m->content());
    locationLabel_->setText(QStringLiteral("注册区域:%1").arg(m->location()));
    agencyLocation_->setText(QStringLiteral("代理地址:%1").arg(m->agencyLocation()));
    agencyTime_->setText(QStringLiteral("代理记账:%1").arg(m->agencyTime()));
    const QString business = OVCommonTools::isEmptyString(m->business()) ? BidCellStyle::notFilled : m->business();
    businessLabel_->setText(QStringLiteral("经营业务:%1").arg(business));
    parts().setFee(m->activeFee(), m->originFee());
}
