/*
 * Lays out a stored-message row with constraints. A grey rounded pill holds the time at the top, a
 * stretchable bubble image fills the rest of the cell, and the wrapping message label sits inside
 * the bubble. Below the label is an empty area, linkAreaHeight tall, for subclasses to fill.
 * Because this chain runs from the cell's top to its bottom, the cell's height follows the message
 * text. updateCell() copies the time and text from a ZQMessagePlainModel, and resetCell() blanks
 * them.
 */
#include "messages/local/ZQMessagePlainCell.h"

#include "messages/local/ZQMessagePlainModel.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {
namespace plainmessagecell {
// All sizes are in points. The pill sits 15 below the cell top and is 20 high; the bubble starts
// 10 below the pill, is inset 15 on each side and ends 5 above the cell bottom.
constexpr double timeTop = 15;
constexpr double timeHeight = 20;
constexpr double timePadding = 8;
constexpr double bubbleTop = 10;
constexpr double bubbleInset = 15;
constexpr double textInset = 12;
constexpr double bottom = 5;
constexpr double timeFont = 12;
constexpr double textFont = 14;
const QColor timeBackground = kit::rgb(207, 207, 207);
const QColor textColor = kit::rgb(51, 51, 51);
} // namespace plainmessagecell
} // namespace

ZQMessagePlainCell::ZQMessagePlainCell(double linkAreaHeight)
{
    namespace c = plainmessagecell;
    // The cell and its content view are transparent, so the list's own background shows around the
    // pill and the bubble.
    setBgType(ZQCellBgTypeNone);
    setSelectionStyle(kit::CellSelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);

    timeBackgroundView_ = new kit::View(contentView());
    timeBackgroundView_->setBackgroundColor(c::timeBackground);
    timeBackgroundView_->setCornerRadius(3);
    // Clipping keeps the pill's grey inside its rounded corners.
    timeBackgroundView_->setClipsToBounds(true);
    timeLabel_ = new kit::Label(timeBackgroundView_);
    timeLabel_->setFontSize(c::timeFont);
    timeLabel_->setTextColor(Qt::white);
    // The pill has no width constraint. Its width comes from the label plus 8 of padding on each
    // side, so it grows with the time text.
    kit::makeConstraints(timeBackgroundView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(contentView()).offset(c::timeTop);
        make.centerX().equalTo(contentView());
        make.height().equalTo(c::timeHeight);
    });
    kit::makeConstraints(timeLabel_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(timeBackgroundView_);
        make.left().equalTo(timeBackgroundView_).offset(c::timePadding);
        make.right().equalTo(timeBackgroundView_).offset(-c::timePadding);
    });

    const kit::Image bubble = OVCommonTools::imageNamed(QStringLiteral("myOder_frameView_icon"));
    messageView_ = new kit::ImageView(contentView());
    // The cap offsets are half the image's width and height, truncated to whole points; for
    // example, a 50 by 35 image gives 25 and 17.
    messageView_->setImage(bubble.stretchable(int(bubble.size().width() / 2), int(bubble.size().height() / 2)));
    kit::makeConstraints(messageView_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(timeBackgroundView_)).offset(c::bubbleTop);
        make.left().equalTo(contentView()).offset(c::bubbleInset);
        make.right().equalTo(contentView()).offset(-c::bubbleInset);
        // Tying the bubble's bottom to the content view is what lets the bubble's contents set the
        // cell's height.
        make.bottom().equalTo(contentView()).offset(-c::bottom);
    });

    messageLabel_ = new kit::Label(contentView());
    messageLabel_->setFontSize(c::textFont);
    messageLabel_->setTextColor(c::textColor);
    // A line count of 0 with word wrap lets the text take as many lines as it needs.
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
    // The label has no bottom constraint; the link area below it closes the chain down to the
    // bubble's bottom.
    kit::makeConstraints(messageLabel_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(messageView_).offset(c::textInset);
        make.left().equalTo(messageView_).offset(c::textInset);
        make.right().equalTo(messageView_).offset(-c::textInset);
    });

    bubbleContent_ = new kit::View(contentView());
    kit::makeConstraints(bubbleContent_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::bottomOf(messageLabel_)).offset(c::textInset);
        make.left().right().equalTo(messageView_);
        make.bottom().equalTo(messageView_);
        // The default constructor passes 0, so a plain row is 15+20+10+12+text+12+0+5, that is 74
        // points plus the text height; the 40-point link area adds 40.
        make.height().equalTo(linkAreaHeight);
    });
}

ZQMessagePlainCell::~ZQMessagePlainCell() = default;

void ZQMessagePlainCell::updateCell()
{
    // The base update runs first; a model of any other type leaves both labels unchanged.
    ZQBaseCell::updateCell();
    const auto model = std::dynamic_pointer_cast<ZQMessagePlainModel>(cellModel());
    if (!model) return;
    timeLabel_->setText(model->time());
    messageLabel_->setText(model->content());
}

void ZQMessagePlainCell::resetCell()
{
    ZQBaseCell::resetCell();
    timeLabel_->setText(QString());
    messageLabel_->setText(QString());
}
