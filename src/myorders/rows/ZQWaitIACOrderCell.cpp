#include "myorders/rows/ZQWaitIACOrderCell.h"

#include "myorders/rows/ZQWaitIACOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace iacCellStyle {
constexpr double timeHeight = 14;
constexpr double sideGap = 10;    // between bookkeeping and agency address
constexpr double rightInset = 10; // the business line ends 10 inside the card
} // namespace iacCellStyle

} // namespace

ZQWaitIACOrderCell::ZQWaitIACOrderCell(QWidget *parent) : OrderRowCell({.timeHeight = iacCellStyle::timeHeight}, parent)
{
    contentLabel_ = card().addLabel(QStringLiteral("contentLabel"));
    locationLabel_ = card().addLabel(QStringLiteral("locationLabel"));
    registerTimeLabel_ = card().addLabel(QStringLiteral("registerTimeLabel"));
    agencyTime_ = card().addLabel(QStringLiteral("agencyTime"));
    agencyLocation_ = card().addLabel(QStringLiteral("agencyLocation"));
    businessLabel_ = card().addLabel(QStringLiteral("businessLabel"));
    customerNameLabel_ = card().addNameLabel();

    QWidget *frame = card().frameView();
    const auto line = [&](kit::ConstraintMaker &make, QWidget *above) {
        make.left().equalTo(kit::leftOf(contentLabel_));
        make.top().equalTo(kit::bottomOf(above)).offset(OrderCard::kRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    };
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card().timeLabel()));
        make.top().equalTo(kit::bottomOf(card().upLine())).offset(OrderCard::kFirstRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    kit::makeConstraints(locationLabel_, [&](kit::ConstraintMaker &make) { line(make, contentLabel_); });
    kit::makeConstraints(registerTimeLabel_, [&](kit::ConstraintMaker &make) { line(make, locationLabel_); });
    kit::makeConstraints(agencyTime_, [&](kit::ConstraintMaker &make) {
        line(make, registerTimeLabel_);
        make.right().equalTo(kit::leftOf(agencyLocation_)).offset(-iacCellStyle::sideGap);
    });
    // The address stays inside the card: a long one is cut at its end rather than running past
    // the card's edge.
    kit::makeConstraints(agencyLocation_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(agencyTime_)).offset(iacCellStyle::sideGap);
        make.centerY().equalTo(kit::centerYOf(agencyTime_));
        make.right().lessThanOrEqualTo(kit::rightOf(frame)).offset(-OrderCard::kPadding);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    kit::makeConstraints(businessLabel_, [&](kit::ConstraintMaker &make) {
        line(make, agencyTime_);
        make.right().equalTo(kit::rightOf(frame)).offset(-iacCellStyle::rightInset);
    });
    kit::makeConstraints(customerNameLabel_, [&](kit::ConstraintMaker &make) { line(make, businessLabel_); });
    finishCard(customerNameLabel_);
}

ZQWaitIACOrderCell::~ZQWaitIACOrderCell() = default;

void ZQWaitIACOrderCell::fillRow(const ZQOrderModel &row)
{
    const auto *model = dynamic_cast<const ZQWaitIACOrderModel *>(&row);
    if (!model) return;
    contentLabel_->setText(model->title());
    locationLabel_->setText(model->location());
    registerTimeLabel_->setText(model->registerTime());
    agencyTime_->setText(model->agencyTime());
    agencyLocation_->setText(model->agentcyLocation());
    businessLabel_->setText(model->business());
    customerNameLabel_->setText(model->customerName());
}
