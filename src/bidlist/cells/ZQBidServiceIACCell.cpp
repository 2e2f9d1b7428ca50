#include "bidlist/cells/ZQBidServiceIACCell.h"

#include "bidlist/cells/BidCellStyle.h"
#include "bidlist/models/ZQBidServiceIACModel.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"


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
    kit::makeConstraints(agencyTime_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(title));
        make.right().equalTo(kit::centerXOf(cardView)).offset(-BidCellStyle::halfGap);
        make.top().equalTo(kit::bottomOf(locationLabel_)).offset(BidCellStyle::lineGap);
    });
    kit::makeConstraints(agencyLocation_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::centerXOf(cardView));
        make.centerY().equalTo(kit::centerYOf(agencyTime_));
        make.right().equalTo(kit::rightOf(cardView)).offset(-BidCellStyle::inset);
    });
    kit::makeConstraints(businessLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(title));
        make.top().equalTo(kit::bottomOf(agencyTime_)).offset(BidCellStyle::lineGap);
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
