#include "messages/center/ZQBiddingMessageCell.h"

#include "messages/center/ZQBiddingMessageModel.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Badge.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace messagecell {
constexpr double inset = 15;
constexpr double iconSide = 50;
constexpr double textLeft = 12;    // icon to the texts
constexpr double typeTop = 18;
constexpr double contentGap = 8;   // the name to the text below
constexpr double badgeSide = 20;
constexpr double separator = 0.5;
constexpr double typeFont = 16;
constexpr double contentFont = 13;
constexpr double timeFont = 12;
constexpr double badgeFont = 10;
constexpr int badgeMax = 99;
const QColor contentColor = kit::rgb(128, 128, 128);
const QColor timeColor = kit::rgb(153, 153, 153);
const QColor separatorColor = kit::rgb(233, 233, 233);
const QColor badgeColor = kit::rgb(255, 0, 0);
} // namespace messagecell
} // namespace

ZQBiddingMessageCell::ZQBiddingMessageCell()
{
    namespace c = messagecell;
    setBgType(ZQCellBgTypeNone);
    contentView()->setBackgroundColor(Qt::white);

    messageImageView_ = new kit::ImageView(contentView());
    kit::makeConstraints(messageImageView_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(contentView()).offset(c::inset);
        make.centerY().equalTo(contentView());
        make.size().equalTo(QSizeF(c::iconSide, c::iconSide));
    });

    messageTimeLabel_ = new kit::Label(contentView());
    messageTimeLabel_->setFontSize(c::timeFont);
    messageTimeLabel_->setTextColor(c::timeColor);
    messageTimeLabel_->setContentHuggingPriority(kit::Axis::Horizontal, kit::Priority::High + 1);
    messageTimeLabel_->setContentCompressionResistancePriority(kit::Axis::Horizontal, kit::Priority::High + 1);

    messageTypeLabel_ = new kit::Label(contentView());
    messageTypeLabel_->setFontSize(c::typeFont);
    messageTypeLabel_->setTextColor(Qt::black);
    kit::makeConstraints(messageTypeLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(messageImageView_)).offset(c::textLeft);
        make.top().equalTo(contentView()).offset(c::typeTop);
        make.right().lessThanOrEqualTo(kit::leftOf(messageTimeLabel_)).offset(-c::textLeft);
    });
    kit::makeConstraints(messageTimeLabel_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(contentView()).offset(-c::inset);
        make.centerY().equalTo(kit::centerYOf(messageTypeLabel_));
    });

    messageContentLabel_ = new kit::Label(contentView());
    messageContentLabel_->setFontSize(c::contentFont);
    messageContentLabel_->setTextColor(c::contentColor);
    messageContentLabel_->setNumberOfLines(1);
    messageContentLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
    kit::makeConstraints(messageContentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(messageTypeLabel_));
        make.right().equalTo(contentView()).offset(-c::inset);
        make.top().equalTo(kit::bottomOf(messageTypeLabel_)).offset(c::contentGap);
    });

    // The badge's place: centred on the icon's top-right corner.
    messageBadgeView_ = new kit::View(contentView());
    kit::makeConstraints(messageBadgeView_, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(kit::rightOf(messageImageView_));
        make.centerY().equalTo(kit::topOf(messageImageView_));
        make.size().equalTo(QSizeF(c::badgeSide, c::badgeSide));
    });
    badgeView_ = new kit::Badge(messageBadgeView_);
    badgeView_->setTextColor(Qt::white);
    badgeView_->setFontSize(c::badgeFont);
    badgeView_->setBadgeColor(c::badgeColor);
    badgeView_->setMaxNumber(c::badgeMax);
    badgeView_->setText(QStringLiteral("0"));
    kit::makeConstraints(badgeView_, [&](kit::ConstraintMaker &make) { make.center().equalTo(messageBadgeView_); });

    separateBottomView_ = new kit::View(contentView());
    separateBottomView_->setBackgroundColor(c::separatorColor);
    kit::makeConstraints(separateBottomView_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(contentView()).offset(c::inset);
        make.right().bottom().equalTo(contentView());
        make.height().equalTo(c::separator);
    });
}

ZQBiddingMessageCell::~ZQBiddingMessageCell() = default;

void ZQBiddingMessageCell::updateCell()
{
    ZQBaseCell::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQBiddingMessageModel>(cellModel());
    if (!model) return;
    messageImageView_->setImage(model->image());
    messageTypeLabel_->setText(model->type());
    messageContentLabel_->setText(model->detail());
    messageTimeLabel_->setText(model->time());
    badgeView_->setText(model->badgeCount());
}

void ZQBiddingMessageCell::resetCell()
{
    ZQBaseCell::resetCell();
    messageImageView_->setImage(kit::Image());
    messageTypeLabel_->setText(QString());
    messageContentLabel_->setText(QString());
    messageTimeLabel_->setText(QString());
    badgeView_->setText(QStringLiteral("0"));
}
