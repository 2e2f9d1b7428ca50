/*
 * Lays out a cleaning order's row on the order card as one column of labels and fills it from a
 * ZQWaitWashCleanOrderModel. The constructor adds six labels to the card and pins the first under
 * the card's upLine, aligned with the time label. It chains each later label a kRowGap below the
 * one before it and hands the last label to finishCard. fillRow copies the model's texts into the
 * labels and leaves them as they are for any other model kind.
 */
#include "myorders/rows/ZQWaitWashCleanOrderCell.h"

#include "myorders/rows/ZQWaitWashCleanOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace washCleanCellStyle {
// Given to the base cell as its timeHeight setting.
constexpr double timeHeight = 14;
} // namespace washCleanCellStyle

} // namespace

ZQWaitWashCleanOrderCell::ZQWaitWashCleanOrderCell(QWidget *parent)
    : OrderRowCell({.timeHeight = washCleanCellStyle::timeHeight}, parent)
{
    contentLabel_ = card().addLabel(QStringLiteral("contentLabel"));
    cleanSpaceLabel_ = card().addLabel(QStringLiteral("cleanSpaceLabel"));
    needToolsLabel_ = card().addLabel(QStringLiteral("needToolsLabel"));
    serveTimeLabel_ = card().addLabel(QStringLiteral("serveTimeLabel"));
    locationLabel_ = card().addLabel(QStringLiteral("locationLabel"));
    customerNameLabel_ = card().addNameLabel();

    QWidget *frame = card().frameView();
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card().timeLabel()));
        make.top().equalTo(kit::bottomOf(card().upLine())).offset(OrderCard::kFirstRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    // `above` carries the label placed last, so each row's left and top follow the row just before
    // it; the order of the list is the order on screen.
    QWidget *above = contentLabel_;
    for (kit::Label *row : {cleanSpaceLabel_, needToolsLabel_, serveTimeLabel_, locationLabel_, customerNameLabel_}) {
        kit::makeConstraints(row, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::leftOf(above));
            make.top().equalTo(kit::bottomOf(above)).offset(OrderCard::kRowGap);
            // Only the location label gets a right edge, kPadding inside the frame, which bounds
            // its width to the card.
            if (row == locationLabel_) make.right().equalTo(kit::rightOf(frame)).offset(-OrderCard::kPadding);
            // The first and the last label hold kRowHeight; the middle rows keep their own text
            // height.
            if (row == customerNameLabel_) OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
        });
        above = row;
    }
    finishCard(customerNameLabel_);
}

ZQWaitWashCleanOrderCell::~ZQWaitWashCleanOrderCell() = default;

void ZQWaitWashCleanOrderCell::fillRow(const ZQOrderModel &row)
{
    // A model of another kind leaves every label with its old text.
    const auto *model = dynamic_cast<const ZQWaitWashCleanOrderModel *>(&row);
    if (!model) return;
    contentLabel_->setText(model->title());
    cleanSpaceLabel_->setText(model->cleanSpace());
    needToolsLabel_->setText(model->needTools());
    serveTimeLabel_->setText(model->serveTime());
    locationLabel_->setText(model->location());
    customerNameLabel_->setText(model->customerName());
}
