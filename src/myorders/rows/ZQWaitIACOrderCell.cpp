#include "myorders/rows/ZQWaitIACOrderCell.h"

#include "myorders/call/OrderCustomerCall.h"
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

ZQWaitIACOrderCell::ZQWaitIACOrderCell(QWidget *parent) : ZQBaseCell(parent)
{
    card_.build(this, {.timeHeight = iacCellStyle::timeHeight});
    contentLabel_ = card_.addLabel(QStringLiteral("contentLabel"));
    locationLabel_ = card_.addLabel(QStringLiteral("locationLabel"));
    registerTimeLabel_ = card_.addLabel(QStringLiteral("registerTimeLabel"));
    agencyTime_ = card_.addLabel(QStringLiteral("agencyTime"));
    agencyLocation_ = card_.addLabel(QStringLiteral("agencyLocation"));
    businessLabel_ = card_.addLabel(QStringLiteral("businessLabel"));
    customerNameLabel_ = card_.addNameLabel();

    QWidget *frame = card_.frameView();
    const auto line = [&](kit::ConstraintMaker &make, QWidget *above) {
        make.left().equalTo(kit::leftOf(contentLabel_));
        make.top().equalTo(kit::bottomOf(above)).offset(OrderCard::kRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    };
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card_.timeLabel()));
        make.top().equalTo(kit::bottomOf(card_.upLine())).offset(OrderCard::kFirstRowGap);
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
    card_.finish(customerNameLabel_, [this] { callNumber(); });
}

ZQWaitIACOrderCell::~ZQWaitIACOrderCell() = default;

void ZQWaitIACOrderCell::updateCell()
{
    ZQBaseCell::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQWaitIACOrderModel>(cellModel());
    if (!model) return;
    card_.update(bgType(), *model);
    contentLabel_->setText(model->title());
    locationLabel_->setText(model->location());
    registerTimeLabel_->setText(model->registerTime());
    agencyTime_->setText(model->agencyTime());
    agencyLocation_->setText(model->agentcyLocation());
    businessLabel_->setText(model->business());
    customerNameLabel_->setText(model->customerName());
}

void ZQWaitIACOrderCell::callNumber() { OrderCustomerCall::callNumber(std::dynamic_pointer_cast<ZQOrderModel>(cellModel())); }
