/*
 * Lays out a notice row in a white cell. A 30-point icon sits at the top left, with the kind name
 * beside it and the time at the right edge, both centred on the icon. The notice title wraps below
 * them and sets the cell's height, and a hairline runs along the bottom. updateCell() fills the
 * row from a ZQBidSystemInfoModel according to its sysType, and resetCell() blanks the three
 * labels and the icon.
 */
#include "messages/notices/ZQBidSystemInfoCell.h"

#include "messages/notices/ZQBidSystemInfoModel.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Values.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace noticecell {
constexpr double inset = 15;
constexpr double iconSide = 30;
constexpr double textLeft = 10;
constexpr double top = 15;
constexpr double gap = 8;
constexpr double bottom = 15;
constexpr double separator = 0.5;
const QColor contentColor = kit::rgb(128, 128, 128);
const QColor timeColor = kit::rgb(153, 153, 153);
const QColor separatorColor = kit::rgb(233, 233, 233);
} // namespace noticecell
} // namespace

ZQBidSystemInfoCell::ZQBidSystemInfoCell()
{
    namespace c = noticecell;
    setBgType(ZQCellBgTypeNone);
    contentView()->setBackgroundColor(Qt::white);

    iconImageView_ = new kit::ImageView(contentView());
    kit::makeConstraints(iconImageView_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(contentView()).offset(c::inset);
        make.top().equalTo(contentView()).offset(c::top);
        make.size().equalTo(QSizeF(c::iconSide, c::iconSide));
    });
    timeLabel_ = new kit::Label(contentView());
    timeLabel_->setFontSize(12);
    timeLabel_->setTextColor(c::timeColor);
    // Hugging and compression resistance above High make the time keep its full width. When space
    // runs short, the kind label, whose right edge is only bounded by the time, is shortened
    // instead.
    timeLabel_->setContentHuggingPriority(kit::Axis::Horizontal, kit::Priority::High + 1);
    timeLabel_->setContentCompressionResistancePriority(kit::Axis::Horizontal, kit::Priority::High + 1);
    titleLabel_ = new kit::Label(contentView());
    titleLabel_->setFontSize(16);
    titleLabel_->setTextColor(Qt::black);
    kit::makeConstraints(titleLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(iconImageView_)).offset(c::textLeft);
        make.centerY().equalTo(iconImageView_);
        // The kind label may end anywhere before the time, as long as it stays at least 10 points
        // clear of it.
        make.right().lessThanOrEqualTo(kit::leftOf(timeLabel_)).offset(-c::textLeft);
    });
    kit::makeConstraints(timeLabel_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(contentView()).offset(-c::inset);
        make.centerY().equalTo(iconImageView_);
    });
    contentLabel_ = new kit::Label(contentView());
    contentLabel_->setFontSize(14);
    contentLabel_->setTextColor(c::contentColor);
    contentLabel_->setNumberOfLines(0);
    kit::makeConstraints(contentLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(titleLabel_));
        make.right().equalTo(contentView()).offset(-c::inset);
        // Cell height is 15 + 30 + 8 + text + 15, that is 68 points plus the height of the wrapped
        // title; for example, two 17-point lines give 102.
        make.top().equalTo(kit::bottomOf(iconImageView_)).offset(c::gap);
        make.bottom().equalTo(contentView()).offset(-c::bottom);
    });
    bottomSpLine_ = new kit::View(contentView());
    bottomSpLine_->setBackgroundColor(c::separatorColor);
    // The hairline spans the full width at the cell's bottom, inside the 15-point gap below the
    // text.
    kit::makeConstraints(bottomSpLine_, [&](kit::ConstraintMaker &make) {
        make.left().right().bottom().equalTo(contentView());
        make.height().equalTo(c::separator);
    });
}

ZQBidSystemInfoCell::~ZQBidSystemInfoCell() = default;

void ZQBidSystemInfoCell::updateCell()
{
    ZQBaseCell::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQBidSystemInfoModel>(cellModel());
    if (!model) return;
    timeLabel_->setText(model->time());
    // sysType 1 gives the activity icon and 2 the system icon. Any other value returns after
    // setting only the time, leaving the kind, title and icon as they were.
    const qint64 kind = kit::integerValue(model->sysType());
    if (kind != 1 && kind != 2) return;
    // The kind label shows the model's kindText, and the label below shows the model's title.
    titleLabel_->setText(model->kindText());
    contentLabel_->setText(model->title());
    iconImageView_->setImage(OVCommonTools::imageNamed(kind == 1 ? QStringLiteral("sysInfo_activity_icon")
                                                                 : QStringLiteral("sysInfo_sys_icon")));
}

void ZQBidSystemInfoCell::resetCell()
{
    ZQBaseCell::resetCell();
    titleLabel_->setText(QString());
    timeLabel_->setText(QString());
    contentLabel_->setText(QString());
    iconImageView_->setImage(kit::Image());
}
