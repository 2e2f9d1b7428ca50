/*
 * Builds the row for ZQWaitOrderModel on the order card: a title, a line with the budget and the
 * space, a line with the area and the type, and the customer's name. The budget lies in
 * budgetView_, a bare view added to the content view, and the space starts to its right. The area
 * and the type share the next line, and their priorities decide which of them is cut. fillRow sets
 * the six texts from the model.
 */
#include "myorders/rows/ZQWaitOrderCell.h"

#include "myorders/rows/ZQWaitOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace decorationCellStyle {
// Used both between budget and space and between area and type.
constexpr double sideGap = 10; // between the two texts of a line
} // namespace decorationCellStyle

} // namespace

// The base gets an empty style, so every style field keeps its default.
ZQWaitOrderCell::ZQWaitOrderCell(QWidget *parent) : OrderRowCell({}, parent)
{
    kit::View *content = contentView();
    contentLabel_ = card().addLabel(QStringLiteral("contentLabel"));
    spaceLabel_ = card().addLabel(QStringLiteral("spaceLabel"));
    // budgetView_ is a plain view the budget label lies on; the space label hangs from its right
    // edge, so the view's width decides where the space starts.
    budgetView_ = new kit::View(content);
    budgetView_->setObjectName(QStringLiteral("budgetView"));
    content->addSubview(budgetView_);
    budgetLabel_ = card().addLabel(QStringLiteral("budgetLabel"));
    typeLabel_ = card().addLabel(QStringLiteral("typeLabel"));
    locationLabel_ = card().addLabel(QStringLiteral("locationLabel"));
    customerNameLabel_ = card().addNameLabel();

    QWidget *frame = card().frameView();
    QWidget *time = card().timeLabel();
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(time));
        make.top().equalTo(kit::bottomOf(card().upLine())).offset(OrderCard::kFirstRowGap);
    });
    kit::makeConstraints(budgetView_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(time));
        make.top().equalTo(kit::bottomOf(contentLabel_)).offset(OrderCard::kRowGap);
    });
    kit::makeConstraints(budgetLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(budgetView_));
        // The budget may be narrower than its view but never wider. Its top and bottom equal the
        // view's, so the two are of one height.
        make.width().lessThanOrEqualTo(kit::widthOf(budgetView_));
        make.centerY().top().bottom().equalTo(budgetView_);
    });
    kit::makeConstraints(spaceLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(budgetView_)).offset(decorationCellStyle::sideGap);
        // The right pin is only High priority, so on a narrow line it gives way rather than
        // conflicting with required constraints.
        make.right().equalTo(kit::rightOf(frame)).offset(-OrderCard::kPadding).priorityHigh();
        make.centerY().equalTo(kit::centerYOf(budgetView_));
    });
    // The area takes the width of its line that the way of working leaves it, however wide the
    // window: it hugs its text, so that the way of working follows it on the line, and gives way
    // first when the two do not fit (cut at its end, the way of working whole).
    kit::makeConstraints(locationLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(time));
        // The area's right edge is tied to the type's left, 10 apart; together with the type's
        // right pin this fixes the line from the time label's left edge to the card's padding.
        make.right().equalTo(kit::leftOf(typeLabel_)).offset(-decorationCellStyle::sideGap);
        make.top().equalTo(kit::bottomOf(budgetView_)).offset(OrderCard::kRowGap);
    });
    // The area hugs its text only slightly above Low, so slack on the line can stretch it. Its
    // compression resistance is just under High, so when the line overflows it yields before the
    // type's High right pin.
    locationLabel_->setContentHuggingPriority(kit::Axis::Horizontal, kit::Priority::Low + 1);
    locationLabel_->setContentCompressionResistancePriority(kit::Axis::Horizontal, kit::Priority::High - 1);
    kit::makeConstraints(typeLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(locationLabel_)).offset(decorationCellStyle::sideGap);
        make.right().equalTo(kit::rightOf(frame)).offset(-OrderCard::kPadding).priorityHigh();
        make.centerY().equalTo(kit::centerYOf(locationLabel_));
    });
    kit::makeConstraints(customerNameLabel_, [&](kit::ConstraintMaker &make) {
        // The name lines up with the area, and so with the time label's left edge, one row gap
        // under the area line.
        make.left().equalTo(kit::leftOf(locationLabel_));
        make.top().equalTo(kit::bottomOf(locationLabel_)).offset(OrderCard::kRowGap);
        OrderCard::holdTextHeight(make, OrderCard::kRowHeight);
    });
    finishCard(customerNameLabel_);
}

ZQWaitOrderCell::~ZQWaitOrderCell() = default;

void ZQWaitOrderCell::fillRow(const ZQOrderModel &row)
{
    const auto *model = dynamic_cast<const ZQWaitOrderModel *>(&row);
    // A model of another type returns here and keeps the texts the cell already shows.
    if (!model) return;
    contentLabel_->setText(model->title());
    spaceLabel_->setText(model->space());
    budgetLabel_->setText(model->budget());
    typeLabel_->setText(model->type());
    locationLabel_->setText(model->location());
    customerNameLabel_->setText(model->customerName());
}
