#include "myorders/rows/ZQWaitIndividualOrderCell.h"

#include "myorders/call/OrderCustomerCall.h"
#include "myorders/rows/ZQWaitIndividualOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace individualCellStyle {
constexpr double timeHeight = 14;
constexpr double rightInset = 10; // the registration rows end 10 inside the card
} // namespace individualCellStyle

} // namespace

ZQWaitIndividualOrderCell::ZQWaitIndividualOrderCell(QWidget *parent) : ZQBaseCell(parent)
{
    card_.build(this, {.timeHeight = individualCellStyle::timeHeight});
    contentLabel_ = card_.addLabel(QStringLiteral("contentLabel"));
    locationLabel_ = card_.addLabel(QStringLiteral("locationLabel"));
    registerTimeLabel_ = card_.addLabel(QStringLiteral("registerTimeLabel"));
    businessLabel_ = card_.addLabel(QStringLiteral("businessLabel"));
    customerNameLabel_ = card_.addNameLabel();

    QWidget *frame = card_.frameView();
    QWidget *time = card_.timeLabel();
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(time));
        make.top().equalTo(kit::bottomOf(card_.upLine())).offset(OrderCard::kFirstRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    QWidget *above = contentLabel_;
    for (kit::Label *row : {locationLabel_, registerTimeLabel_, businessLabel_, customerNameLabel_}) {
        kit::makeConstraints(row, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::leftOf(time));
            make.right().equalTo(kit::rightOf(frame)).offset(-individualCellStyle::rightInset);
            make.top().equalTo(kit::bottomOf(above)).offset(OrderCard::kRowGap);
            OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
        });
        above = row;
    }
    card_.finish(customerNameLabel_, [this] { callNumber(); });
}

ZQWaitIndividualOrderCell::~ZQWaitIndividualOrderCell() = default;

void ZQWaitIndividualOrderCell::updateCell()
{
    ZQBaseCell::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQWaitIndividualOrderModel>(cellModel());
    if (!model) return;
    card_.update(bgType(), *model);
    contentLabel_->setText(model->title());
    locationLabel_->setText(model->location());
    registerTimeLabel_->setText(model->registerTime());
    businessLabel_->setText(model->business());
    customerNameLabel_->setText(model->customerName());
}

void ZQWaitIndividualOrderCell::callNumber()
{
    OrderCustomerCall::callNumber(std::dynamic_pointer_cast<ZQOrderModel>(cellModel()));
}
