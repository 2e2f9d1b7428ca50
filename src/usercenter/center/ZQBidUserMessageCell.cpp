/*
 * Builds the message row: a fixed square holder placed after the name label, with a red badge
 * centred in it. On each update the base class first fills the icon and name, and then the badge
 * takes the model's "count" text.
 */
#include "usercenter/center/ZQBidUserMessageCell.h"

#include "foundation/tools/ZQBaseModel.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Badge.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace usermessagecell {
constexpr double badgeSide = 20;
constexpr double badgeGap = 8;
} // namespace usermessagecell
} // namespace

ZQBidUserMessageCell::ZQBidUserMessageCell() : UserCenterRowCell(true)
{
    messageBadgeView_ = new kit::View(contentView());
    kit::makeConstraints(messageBadgeView_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(nameLabel())).offset(usermessagecell::badgeGap);
        make.centerY().equalTo(contentView());
        make.size().equalTo(QSizeF(usermessagecell::badgeSide, usermessagecell::badgeSide));
    });
    badgeView_ = new kit::Badge(messageBadgeView_);
    badgeView_->setTextColor(Qt::white);
    badgeView_->setFontSize(10);
    badgeView_->setBadgeColor(kit::rgb(255, 0, 0));
    // Counts above 99 are left to the badge's own capped display.
    badgeView_->setMaxNumber(99);
    // The badge shows "0" until a model supplies a count.
    badgeView_->setText(QStringLiteral("0"));
    kit::makeConstraints(badgeView_, [&](kit::ConstraintMaker &make) { make.center().equalTo(messageBadgeView_); });
}

ZQBidUserMessageCell::~ZQBidUserMessageCell() = default;

void ZQBidUserMessageCell::updateCell()
{
    UserCenterRowCell::updateCell();
    // With no model the badge keeps its last text. The count arrives as text, since the table
    // source stores it with QString::number.
    if (cellModel()) badgeView_->setText(cellModel()->dic().value(QStringLiteral("count")).toString());
}
