#include "myorders/rows/ZQWaitWashCleanOrderCell.h"

#include "myorders/call/OrderCustomerCall.h"
#include "myorders/rows/ZQWaitWashCleanOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace washCleanCellStyle {
constexpr double timeHeight = 14;
} // namespace washCleanCellStyle

} // namespace

ZQWaitWashCleanOrderCell::ZQWaitWashCleanOrderCell(QWidget *parent) : ZQBaseCell(parent)
{
    card_.build(this, {.timeHeight = washCleanCellStyle::timeHeight});
    contentLabel_ = card_.addLabel(QStringLiteral("contentLabel"));
    cleanSpaceLabel_ = card_.addLabel(QStringLiteral("cleanSpaceLabel"));
    needToolsLabel_ = card_.addLabel(QStringLiteral("needToolsLabel"));
    serveTimeLabel_ = card_.addLabel(QStringLiteral("serveTimeLabel"));
    locationLabel_ = card_.addLabel(QStringLiteral("locationLabel"));
    customerNameLabel_ = card_.addNameLabel();

    QWidget *frame = card_.frameView();
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card_.timeLabel()));
        make.top().equalTo(kit::bottomOf(card_.upLine())).offset(OrderCard::kFirstRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    QWidget *above = contentLabel_;
    for (kit::Label *row : {cleanSpaceLabel_, needToolsLabel_, serveTimeLabel_, locationLabel_, customerNameLabel_}) {
        kit::makeConstraints(row, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::leftOf(above));
            make.top().equalTo(kit::bottomOf(above)).offset(OrderCard::kRowGap);
            if (row == locationLabel_) make.right().equalTo(kit::rightOf(frame)).offset(-OrderCard::kPadding);
            if (row == customerNameLabel_) OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
        });
        above = row;
    }
    card_.finish(customerNameLabel_, [this] { callNumber(); });
}

ZQWaitWashCleanOrderCell::~ZQWaitWashCleanOrderCell() = default;

void ZQWaitWashCleanOrderCell::updateCell()
{
    ZQBaseCell::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQWaitWashCleanOrderModel>(cellModel());
    if (!model) return;
    card_.update(bgType(), *model);
    contentLabel_->setText(model->title());
    cleanSpaceLabel_->setText(model->cleanSpace());
    needToolsLabel_->setText(model->needTools());
    serveTimeLabel_->setText(model->serveTime());
    locationLabel_->setText(model->location());
    customerNameLabel_->setText(model->customerName());
}

void ZQWaitWashCleanOrderCell::callNumber()
{
    OrderCustomerCall::callNumber(std::dynamic_pointer_cast<ZQOrderModel>(cellModel()));
}
