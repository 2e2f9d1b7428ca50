/*
 * Builds the babysitter order row on the order card and fills it from its model. The constructor
 * adds six labels to the card and chains them top to bottom from the card's upper line. The age
 * sits on the employment time's line, against the card's right padding. The name label, the
 * lowest, goes to finishCard. fillRow only sets texts, so the layout built here stays the same for
 * every row the cell shows.
 */
#include "myorders/rows/ZQWaitBabySitterOrderCell.h"

#include "myorders/rows/ZQWaitBabySitterOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace babySitterCellStyle {
// Handed to OrderRowCell as timeHeight; the designated initializer leaves every other style field
// at its default.
constexpr double timeHeight = 14;
} // namespace babySitterCellStyle

} // namespace

ZQWaitBabySitterOrderCell::ZQWaitBabySitterOrderCell(QWidget *parent)
    : OrderRowCell({.timeHeight = babySitterCellStyle::timeHeight}, parent)
{
    contentLabel_ = card().addLabel(QStringLiteral("contentLabel"));
    employTimeLabel_ = card().addLabel(QStringLiteral("employTimeLabel"));
    ageLabel_ = card().addLabel(QStringLiteral("ageLabel"));
    startTimeLabel_ = card().addLabel(QStringLiteral("startTimeLabel"));
    locationLabel_ = card().addLabel(QStringLiteral("locationLabel"));
    customerNameLabel_ = card().addNameLabel();

    QWidget *frame = card().frameView();
    // Puts a label at the left edge of the label above it, one row gap lower. Employment time,
    // start time, area and name all use it, so the whole chain shares the title's left edge.
    const auto below = [](kit::ConstraintMaker &make, QWidget *above) {
        make.left().equalTo(kit::leftOf(above));
        make.top().equalTo(kit::bottomOf(above)).offset(OrderCard::kRowGap);
    };
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        // The title lines up with the card's time label and starts kFirstRowGap below the card's
        // upper line; every later row hangs from it.
        make.left().equalTo(kit::leftOf(card().timeLabel()));
        make.top().equalTo(kit::bottomOf(card().upLine())).offset(OrderCard::kFirstRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    kit::makeConstraints(employTimeLabel_, [&](kit::ConstraintMaker &make) { below(make, contentLabel_); });
    // The age has no top of its own: centerY keeps it on the employment time's line, and the right
    // pin holds it at the card's padding.
    kit::makeConstraints(ageLabel_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(kit::rightOf(frame)).offset(-OrderCard::kPadding);
        make.centerY().equalTo(kit::centerYOf(employTimeLabel_));
    });
    kit::makeConstraints(startTimeLabel_, [&](kit::ConstraintMaker &make) { below(make, employTimeLabel_); });
    kit::makeConstraints(locationLabel_, [&](kit::ConstraintMaker &make) {
        below(make, startTimeLabel_);
        // The area is the only chained row with a right edge, so a long area stops at the card's
        // padding instead of running past it.
        make.right().equalTo(kit::rightOf(frame)).offset(-OrderCard::kPadding);
    });
    kit::makeConstraints(customerNameLabel_, [&](kit::ConstraintMaker &make) {
        below(make, locationLabel_);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    finishCard(customerNameLabel_);
}

ZQWaitBabySitterOrderCell::~ZQWaitBabySitterOrderCell() = default;

void ZQWaitBabySitterOrderCell::fillRow(const ZQOrderModel &row)
{
    // A model of any other type returns here and leaves the labels with the texts they already
    // had.
    const auto *model = dynamic_cast<const ZQWaitBabySitterOrderModel *>(&row);
    if (!model) return;
    contentLabel_->setText(model->title());
    employTimeLabel_->setText(model->employTime());
    ageLabel_->setText(model->age());
    startTimeLabel_->setText(model->startTime());
    locationLabel_->setText(model->location());
    customerNameLabel_->setText(model->customerName());
}
