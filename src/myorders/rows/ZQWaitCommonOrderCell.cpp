/*
 * Builds the generic order row: a title and an attribute grid on an OrderCard this cell owns,
 * because its base is ZQBaseCommonOrderCell rather than OrderRowCell. The grid goes to the base
 * through setAttriView. updateCell lets the base update first, then casts the model, refreshes the
 * card, sets the title and hands both attribute lists to updateAttributes. The card's finish step
 * takes the grid as its lowest view and callNumber as its call action.
 */
#include "myorders/rows/ZQWaitCommonOrderCell.h"

#include "myorders/call/OrderCustomerCall.h"
#include "myorders/rows/ZQWaitCommonOrderModel.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {

namespace commonCellStyle {
// Vertical gap from the title's bottom to the grid's top.
constexpr double titleToGrid = 21;
} // namespace commonCellStyle

} // namespace

ZQWaitCommonOrderCell::ZQWaitCommonOrderCell(QWidget *parent) : ZQBaseCommonOrderCell(parent)
{
    // The card is built into this cell first, because the labels and constraints below refer to
    // its views.
    card_.build(this);
    contentLabel_ = card_.addLabel(QStringLiteral("contentLabel"));
    auto *grid = new kit::View(contentView());
    grid->setObjectName(QStringLiteral("attriView"));
    grid->setBackgroundColor(Qt::white);
    contentView()->addSubview(grid);
    setAttriView(grid);

    QWidget *frame = card_.frameView();
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card_.timeLabel()));
        make.top().equalTo(kit::bottomOf(card_.upLine())).offset(OrderCard::kFirstRowGap);
    });
    kit::makeConstraints(grid, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card_.timeLabel()));
        make.right().equalTo(kit::rightOf(frame)).offset(-OrderCard::kPadding);
        make.top().equalTo(kit::bottomOf(contentLabel_)).offset(commonCellStyle::titleToGrid);
        // Without items the grid is empty and takes no height; with them its labels decide.
        make.height().greaterThanOrEqualTo(0.0);
        make.height().equalTo(0.0).priorityLow();
    });
    card_.finish(grid, [this] { callNumber(); });
}

ZQWaitCommonOrderCell::~ZQWaitCommonOrderCell() = default;

void ZQWaitCommonOrderCell::updateCell()
{
    // The base update runs even when the cast below fails; only the card, title and grid updates
    // are skipped for other model types.
    ZQBaseCommonOrderCell::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQWaitCommonOrderModel>(cellModel());
    if (!model) return;
    card_.update(bgType(), *model);
    contentLabel_->setText(model->title());
    updateAttributes(model->attriArray(), model->attriPerLineArray());
}

void ZQWaitCommonOrderCell::callNumber()
{
    OrderCustomerCall::callNumber(std::dynamic_pointer_cast<ZQOrderModel>(cellModel()));
}
