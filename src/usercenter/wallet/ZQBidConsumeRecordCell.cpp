/*
 * Lays out one consumption record row: title and time stacked on the left, the amount
 * right-aligned and vertically centred, and a 0.5 line at the bottom. The constructor builds and
 * constrains the labels once. updateCell fills them from a ZQBidConsumeRecordModel, and resetCell
 * blanks them for reuse.
 */
#include "usercenter/wallet/ZQBidConsumeRecordCell.h"

#include "usercenter/wallet/ZQBidConsumeRecordModel.h"

#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Label.h"

namespace {
namespace recordcell {
constexpr double inset = 15;
constexpr double top = 12;
constexpr double gap = 6;
const QColor timeColor = kit::rgb(153, 153, 153);
const QColor costColor = kit::rgb(225, 47, 55);
const QColor lineColor = kit::rgb(233, 233, 233);
} // namespace recordcell
} // namespace

ZQBidConsumeRecordCell::ZQBidConsumeRecordCell()
{
    namespace c = recordcell;
    setBgType(ZQCellBgTypeNone);
    setSelectionStyle(kit::CellSelectionStyle::None);
    contentView()->setBackgroundColor(Qt::white);
    costLabel_ = new kit::Label(contentView());
    costLabel_->setFontSize(16);
    costLabel_->setTextColor(c::costColor);
    // Hugging and compression resistance above High keep the amount at its text width, so the
    // title gives way and wraps instead.
    costLabel_->setContentHuggingPriority(kit::Axis::Horizontal, kit::Priority::High + 1);
    costLabel_->setContentCompressionResistancePriority(kit::Axis::Horizontal, kit::Priority::High + 1);
    titleLabel_ = new kit::Label(contentView());
    titleLabel_->setFontSize(15);
    titleLabel_->setTextColor(Qt::black);
    // Zero allows any number of lines, so long titles make the row taller.
    titleLabel_->setNumberOfLines(0);
    timeLabel_ = new kit::Label(contentView());
    timeLabel_->setFontSize(12);
    timeLabel_->setTextColor(c::timeColor);
    kit::makeConstraints(costLabel_, [&](kit::ConstraintMaker &make) {
        make.right().equalTo(contentView()).offset(-c::inset);
        make.centerY().equalTo(contentView());
    });
    kit::makeConstraints(titleLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(contentView()).offset(c::inset);
        make.top().equalTo(contentView()).offset(c::top);
        // The title may reach at most 15 before the amount; shorter titles stay narrower.
        make.right().lessThanOrEqualTo(kit::leftOf(costLabel_)).offset(-c::inset);
    });
    kit::makeConstraints(timeLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(titleLabel_));
        make.top().equalTo(kit::bottomOf(titleLabel_)).offset(c::gap);
        // The row height comes from its content: 12 + title + 6 + time + 12.
        make.bottom().equalTo(contentView()).offset(-c::top);
    });
    bottomLine_ = new kit::View(contentView());
    bottomLine_->setBackgroundColor(c::lineColor);
    kit::makeConstraints(bottomLine_, [&](kit::ConstraintMaker &make) {
        make.left().right().bottom().equalTo(contentView());
        make.height().equalTo(0.5);
    });
}

ZQBidConsumeRecordCell::~ZQBidConsumeRecordCell() = default;

void ZQBidConsumeRecordCell::updateCell()
{
    ZQBaseCell::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQBidConsumeRecordModel>(cellModel());
    // Any other model type, or none, leaves the labels as they were.
    if (!model) return;
    titleLabel_->setText(model->title());
    timeLabel_->setText(model->costTime());
    costLabel_->setText(model->costCount());
}

void ZQBidConsumeRecordCell::resetCell()
{
    ZQBaseCell::resetCell();
    // Cleared so that a reused cell shows nothing from its previous record before the next update.
    titleLabel_->setText(QString());
    timeLabel_->setText(QString());
    costLabel_->setText(QString());
}
