/*
 * Builds the individual registration row: a title with four labels stacked under it on the order
 * card, then fills them from the model. The title hangs from the card's upper line. The loop
 * chains each later label under the one before it, with the same left edge, right inset and row
 * height, so adding a label to the list places it. The name, last in the chain, goes to
 * finishCard.
 */
#include "myorders/rows/ZQWaitIndividualOrderCell.h"

#include "myorders/rows/ZQWaitIndividualOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace individualCellStyle {
constexpr double timeHeight = 14;
constexpr double rightInset = 10; // the registration rows end 10 inside the card
} // namespace individualCellStyle

} // namespace

ZQWaitIndividualOrderCell::ZQWaitIndividualOrderCell(QWidget *parent)
    : OrderRowCell({.timeHeight = individualCellStyle::timeHeight}, parent)
{
    contentLabel_ = card().addLabel(QStringLiteral("contentLabel"));
    locationLabel_ = card().addLabel(QStringLiteral("locationLabel"));
    registerTimeLabel_ = card().addLabel(QStringLiteral("registerTimeLabel"));
    businessLabel_ = card().addLabel(QStringLiteral("businessLabel"));
    customerNameLabel_ = card().addNameLabel();

    QWidget *frame = card().frameView();
    QWidget *time = card().timeLabel();
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(time));
        make.top().equalTo(kit::bottomOf(card().upLine())).offset(OrderCard::kFirstRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    // above starts at the title and moves down after each row. So the area hangs under the title,
    // the date under the area, the business under the date and the name under the business.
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
    finishCard(customerNameLabel_);
}

ZQWaitIndividualOrderCell::~ZQWaitIndividualOrderCell() = default;

void ZQWaitIndividualOrderCell::fillRow(const ZQOrderModel &row)
{
    // A model of another type returns here and keeps the previous texts.
    const auto *model = dynamic_cast<const ZQWaitIndividualOrderModel *>(&row);
    if (!model) return;
    contentLabel_->setText(model->title());
    locationLabel_->setText(model->location());
    registerTimeLabel_->setText(model->registerTime());
    businessLabel_->setText(model->business());
    customerNameLabel_->setText(model->customerName());
}
