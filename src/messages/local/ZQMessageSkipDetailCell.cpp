/*
 * Extends the plain message cell with a 40-point link area. In that area sit a thin separator line
 * and a left-aligned button. Tapping the button calls transformToDetail(), which reports the
 * model's detail info (the order id) through the cell's action reporting. updateCell() and
 * resetCell() extend the base versions with the button's title.
 */
#include "messages/local/ZQMessageSkipDetailCell.h"

#include "messages/local/ZQMessageSkipDetailModel.h"

#include "ui/cells/ZQCellToControllerActionProtocal.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Button.h"

namespace {
namespace skipdetailcell {
constexpr double linkHeight = 40;
constexpr double separator = 0.5;
constexpr double inset = 12;
constexpr double linkFont = 14;
const QColor separatorColor = kit::rgb(233, 233, 233);
const QColor linkColor = kit::rgb(215, 24, 42);
} // namespace skipdetailcell
} // namespace

// Passing linkHeight to the base makes room for the link area, making the bubble 40 points taller
// than a plain row.
ZQMessageSkipDetailCell::ZQMessageSkipDetailCell() : ZQMessagePlainCell(skipdetailcell::linkHeight)
{
    namespace c = skipdetailcell;
    separateView_ = new kit::View(linkArea());
    separateView_->setBackgroundColor(c::separatorColor);
    kit::makeConstraints(separateView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(linkArea());
        make.left().equalTo(linkArea()).offset(c::inset);
        make.right().equalTo(linkArea()).offset(-c::inset);
        make.height().equalTo(c::separator);
    });
    skipDetailButton_ = new kit::Button(linkArea());
    skipDetailButton_->setTitleFontSize(c::linkFont);
    skipDetailButton_->setTitleColor(c::linkColor);
    skipDetailButton_->setContentHorizontalAlignment(kit::HorizontalAlignment::Left);
    kit::makeConstraints(skipDetailButton_, [&](kit::ConstraintMaker &make) {
        // The button fills the rest of the link area under the separator, which is 40 - 0.5 = 39.5
        // points high.
        make.top().equalTo(kit::bottomOf(separateView_));
        make.left().equalTo(linkArea()).offset(c::inset);
        make.right().equalTo(linkArea()).offset(-c::inset);
        make.bottom().equalTo(linkArea());
    });
    connect(skipDetailButton_, &kit::Control::touchUpInside, this, &ZQMessageSkipDetailCell::transformToDetail);
}

ZQMessageSkipDetailCell::~ZQMessageSkipDetailCell() = default;

void ZQMessageSkipDetailCell::updateCell()
{
    ZQMessagePlainCell::updateCell();
    // The title comes from the model, which the list source fills with the fixed link name.
    if (const auto model = std::dynamic_pointer_cast<ZQMessageSkipDetailModel>(cellModel()))
        skipDetailButton_->setTitle(model->linkName());
}

void ZQMessageSkipDetailCell::resetCell()
{
    ZQMessagePlainCell::resetCell();
    skipDetailButton_->setTitle(QString());
}

void ZQMessageSkipDetailCell::transformToDetail()
{
    const auto model = std::dynamic_pointer_cast<ZQMessageSkipDetailModel>(cellModel());
    // Nothing is reported when the cell has no skip-detail model or when its detail is empty, as
    // it is for a message stored without an order id.
    if (!model || model->detailInfo().isEmpty()) return;
    // The button is passed as the sender, with the default tag and the order id as the payload.
    reportAction(skipDetailButton_, ZQCellActionTagDefault, model->detailInfo());
}
