/*
 * Builds the balance row on top of the shared row cell: a refresh button pinned to the right edge,
 * a coin image after the name label, and the balance text between the coin and the button.
 * updateCell lets the base class fill the icon and name first, then fills the coin and text from
 * the model dictionary's "dollarPic" and "balance". resetCell clears both, so a reused cell shows
 * nothing stale. A tap on refresh goes out through reportAction with the default action tag.
 */
#include "usercenter/center/ZQBidUserBalanceCell.h"

#include "ui/cells/ZQCellToControllerActionProtocal.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace balancecell {
// Used twice: between the name label and the coin, and between the balance text and the refresh
// button.
constexpr double gap = 8;
constexpr double coinSide = 16;
constexpr double inset = 15;
const QColor balanceColor = kit::rgb(225, 47, 55);
const QColor refreshColor = kit::rgb(74, 144, 226);
} // namespace balancecell
} // namespace

ZQBidUserBalanceCell::ZQBidUserBalanceCell() : UserCenterRowCell(false)
{
    namespace c = balancecell;
    // Tapping the row leaves no highlight.
    setSelectionStyle(kit::CellSelectionStyle::None);
    refreshButton_ = new kit::Button(contentView());
    refreshButton_->setObjectName(QStringLiteral("balanceRefreshButton"));
    refreshButton_->setTitle(QStringLiteral("刷新"));
    refreshButton_->setTitleFontSize(13);
    refreshButton_->setTitleColor(c::refreshColor);
    // The button is laid out first because the balance label's right edge is bound to its left
    // edge.
    kit::makeConstraints(refreshButton_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(contentView()).offset(-c::inset);
        make.centerY().equalTo(contentView());
    });
    balancePic_ = new kit::ImageView(contentView());
    kit::makeConstraints(balancePic_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(nameLabel())).offset(c::gap);
        make.centerY().equalTo(contentView());
        make.size().equalTo(QSizeF(c::coinSide, c::coinSide));
    });
    balanceNumber_ = new kit::Label(contentView());
    balanceNumber_->setFontSize(15);
    balanceNumber_->setTextColor(c::balanceColor);
    balanceNumber_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
    kit::makeConstraints(balanceNumber_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(balancePic_)).offset(4);
        make.centerY().equalTo(contentView());
        // An upper bound, not an equality, so a short balance hugs the coin and a long one is cut
        // at its tail before it reaches the button.
        make.right().lessThanOrEqualTo(kit::leftOf(refreshButton_)).offset(-c::gap);
    });
    // The button is the sender and the cell is the connection's context, so the lambda's capture
    // of this is tied to the cell.
    connect(refreshButton_, &kit::Control::touchUpInside, this,
            [this] { reportAction(refreshButton_, ZQCellActionTagDefault); });
}

ZQBidUserBalanceCell::~ZQBidUserBalanceCell() = default;

void ZQBidUserBalanceCell::updateCell()
{
    UserCenterRowCell::updateCell();
    // With no model only the base update runs, and the coin and balance keep whatever they showed
    // before.
    if (!cellModel()) return;
    const QVariantMap &dic = cellModel()->dic();
    balancePic_->setImage(OVCommonTools::imageNamed(dic.value(QStringLiteral("dollarPic")).toString()));
    balanceNumber_->setText(dic.value(QStringLiteral("balance")).toString());
}

void ZQBidUserBalanceCell::resetCell()
{
    UserCenterRowCell::resetCell();
    // An empty image and an empty text, so a reused cell shows no old balance before its next
    // update.
    balancePic_->setImage(kit::Image());
    balanceNumber_->setText(QString());
}
