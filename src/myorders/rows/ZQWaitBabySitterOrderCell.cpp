#include "myorders/rows/ZQWaitBabySitterOrderCell.h"

#include "myorders/call/OrderCustomerCall.h"
#include "myorders/rows/ZQWaitBabySitterOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace babySitterCellStyle {
constexpr double timeHeight = 14;
} // namespace babySitterCellStyle

} // namespace

ZQWaitBabySitterOrderCell::ZQWaitBabySitterOrderCell(QWidget *parent) : ZQBaseCell(parent)
{
    card_.build(this, {.timeHeight = babySitterCellStyle::timeHeight});
    contentLabel_ = card_.addLabel(QStringLiteral("contentLabel"));
    employTimeLabel_ = card_.addLabel(QStringLiteral("employTimeLabel"));
    ageLabel_ = card_.addLabel(QStringLiteral("ageLabel"));
    startTimeLabel_ = card_.addLabel(QStringLiteral("startTimeLabel"));
    locationLabel_ = card_.addLabel(QStringLiteral("locationLabel"));
    customerNameLabel_ = card_.addNameLabel();

    QWidget *frame = card_.frameView();
    const auto below = [](kit::ConstraintMaker &make, QWidget *above) {
        make.left().equalTo(kit::leftOf(above));
        make.top().equalTo(kit::bottomOf(above)).offset(OrderCard::kRowGap);
    };
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card_.timeLabel()));
        make.top().equalTo(kit::bottomOf(card_.upLine())).offset(OrderCard::kFirstRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    kit::makeConstraints(employTimeLabel_, [&](kit::ConstraintMaker &make) { below(make, contentLabel_); });
    kit::makeConstraints(ageLabel_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(kit::rightOf(frame)).offset(-OrderCard::kPadding);
        make.centerY().equalTo(kit::centerYOf(employTimeLabel_));
    });
    kit::makeConstraints(startTimeLabel_, [&](kit::ConstraintMaker &make) { below(make, employTimeLabel_); });
    kit::makeConstraints(locationLabel_, [&](kit::ConstraintMaker &make) {
        below(make, startTimeLabel_);
        make.right().equalTo(kit::rightOf(frame)).offset(-OrderCard::kPadding);
    });
    kit::makeConstraints(customerNameLabel_, [&](kit::ConstraintMaker &make) {
        below(make, locationLabel_);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    card_.finish(customerNameLabel_, [this] { callNumber(); });
}

ZQWaitBabySitterOrderCell::~ZQWaitBabySitterOrderCell() = default;

void ZQWaitBabySitterOrderCell::updateCell()
{
    ZQBaseCell::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQWaitBabySitterOrderModel>(cellModel());
    if (!model) return;
    card_.update(bgType(), *model);
    contentLabel_->setText(model->title());
    employTimeLabel_->setText(model->employTime());
    ageLabel_->setText(model->age());
    startTimeLabel_->setText(model->startTime());
    locationLabel_->setText(model->location());
    customerNameLabel_->setText(model->customerName());
}

void ZQWaitBabySitterOrderCell::callNumber()
{
    OrderCustomerCall::callNumber(std::dynamic_pointer_cast<ZQOrderModel>(cellModel()));
}
