/*
 * Builds and refreshes the order card inside a row cell in three steps. build() lays down the
 * bands, the white frame, the time label and the upper hairline. finish() adds the phone row, call
 * button, lower hairline and detail label, anchored under whatever view the caller passes.
 * update() then sets the frame's offsets from the row's position and fills the texts, and
 * applyDetailRule() shows or hides the detail line. build() must run before finish(), and both
 * before update(), because each later step uses views and constraint references that the earlier
 * ones store in the card.
 */
#include "myorders/rows/OrderCard.h"

#include "myorders/rows/ZQOrderModel.h"

#include "ui/cells/ZQBaseCell.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

namespace {

namespace orderCardStyle {
// The same grey fills the cell and both bands, so a band reads as the gap between two white cards.
const QColor background = kit::rgb(246, 247, 249);
const QColor hairline = kit::rgb(233, 233, 233);
const QColor time = kit::rgb(166, 166, 166);
const QColor category = kit::rgb(128, 128, 128);
constexpr double timeFontSize = 14;
constexpr double fontSize = 15;
constexpr double hairlineHeight = 0.5;
constexpr double timeToHairline = 12;
constexpr double phoneBelowRows = 27;
constexpr double phoneToButton = 20;
// Only the button's width is fixed here; no height constraint is set for it.
constexpr double buttonWidth = 30;
constexpr double phoneToHairline = 15;
constexpr double detailGap = 12;   // hairline to detail line, detail line to the card's bottom
constexpr double phonePinGap = 15; // the phone row to the card's bottom without a detail line
} // namespace orderCardStyle

const QString kFrameImage = QStringLiteral("myOder_frameView_icon");
const QString kPhoneImage = QStringLiteral("orderPhone_icon");

// A plain filled view, parented to `content` and added to it, with a name that lets it be found
// later; the caller gives its constraints.
kit::View *orderCardView(kit::View *content, const QString &name, const QColor &color)
{
    auto *v = new kit::View(content);
    v->setObjectName(name);
    v->setBackgroundColor(color);
    content->addSubview(v);
    return v;
}

// A single line, left-aligned and cut at the tail, so a long value is truncated on its one line
// instead of wrapping.
kit::Label *orderCardLabel(kit::View *content, const QString &name, double size, const QColor &color)
{
    auto *l = new kit::Label(content);
    l->setObjectName(name);
    l->setFontSize(size);
    l->setTextColor(color);
    l->setNumberOfLines(1);
    l->setTextAlignment(kit::TextAlignment::Left);
    l->setLineBreakMode(kit::LineBreakMode::TruncateTail);
    content->addSubview(l);
    return l;
}

} // namespace

// Example: with height 14 and a font whose line is taller, the label's High compression resistance
// outranks this High−1 height, so the line stays whole and this constraint gives way.
void OrderCard::holdTextHeight(kit::ConstraintMaker &make, double height)
{
    // Just below a label's resistance to compression (High), which keeps its line whole.
    make.height().equalTo(height).priority(kit::Priority::High - 1);
}

// Stores the cell and its content view for finish() and the layout lambdas; the frame's top and
// bottom constraints are kept so update() can move them per row.
void OrderCard::build(ZQBaseCell *cell, const Options &options)
{
    cell_ = cell;
    cell->setBackgroundColor(orderCardStyle::background);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    content_ = cell->contentView();

    upStrip_ = orderCardView(content_, QStringLiteral("upCellSeparateline"), orderCardStyle::background);
    downStrip_ = orderCardView(content_, QStringLiteral("downCellSeparateLine"), orderCardStyle::background);
    frame_ = new kit::ImageView(content_);
    frame_->setObjectName(QStringLiteral("frameView"));
    frame_->setBackgroundColor(Qt::white);
    const kit::Image frameImage = OVCommonTools::imageNamed(kFrameImage);
    // The cap sizes are half the image's width and height, e.g. a 20×20 image gets 10-point caps.
    frame_->setImage(frameImage.stretchable(int(frameImage.size().width() / 2), int(frameImage.size().height() / 2)));
    content_->addSubview(frame_);
    upLine_ = orderCardView(content_, QStringLiteral("upLine"), orderCardStyle::hairline);
    downLine_ = orderCardView(content_, QStringLiteral("downLine"), orderCardStyle::hairline);
    time_ = orderCardLabel(content_, options.timeName, orderCardStyle::timeFontSize, orderCardStyle::time);

    // The bands hug the content view's top and bottom edges at the inset height, so they show only
    // where the frame is pulled away from them.
    kit::makeConstraints(upStrip_, [&](kit::ConstraintMaker &make) {
        make.left().right().top().equalTo(content_);
        make.height().equalTo(kCardInset);
    });
    kit::makeConstraints(downStrip_, [&](kit::ConstraintMaker &make) {
        make.left().right().bottom().equalTo(content_);
        make.height().equalTo(kCardInset);
    });
    // Top and bottom start at offset 0; update() moves them, e.g. a last row gets +10 and −10,
    // exposing a 10-point grey band above and below the card.
    kit::makeConstraints(frame_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(content_).offset(kCardInset);
        make.right().equalTo(content_).offset(-kCardInset);
        frameViewTop_ = make.top().equalTo(content_).constraint();
        frameViewDown_ = make.bottom().equalTo(content_).constraint();
    });
    kit::makeConstraints(time_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(frame_)).offset(kPadding);
        make.top().equalTo(kit::topOf(frame_)).offset(kPadding);
        if (options.timeHeight > 0) holdTextHeight(make, options.timeHeight);
    });
    kit::makeConstraints(upLine_, [&](kit::ConstraintMaker &make) {
        make.left().right().equalTo(frame_);
        make.height().equalTo(orderCardStyle::hairlineHeight);
        // The hairline hangs 12 below the time label's bottom; only its top, sides and height are
        // pinned.
        make.top().equalTo(kit::bottomOf(time_)).offset(orderCardStyle::timeToHairline);
    });
}

// An invalid QColor (the default argument) selects the category grey; any valid colour is used
// unchanged.
kit::Label *OrderCard::addLabel(const QString &name, const QColor &color)
{
    return orderCardLabel(content_, name, orderCardStyle::fontSize, color.isValid() ? color : orderCardStyle::category);
}

kit::Label *OrderCard::addNameLabel() { return addLabel(QStringLiteral("customerNameLabel"), Qt::black); }

// `above` is stored because applyDetailRule() rebuilds the phone's top against it; with the cell
// as context object, the button's connection ends when the cell is destroyed.
void OrderCard::finish(QWidget *above, std::function<void()> call)
{
    above_ = above;
    phone_ = orderCardLabel(content_, QStringLiteral("phoneLabel"), orderCardStyle::fontSize, Qt::black);
    phoneIcon_ = new kit::Button(content_);
    phoneIcon_->setObjectName(QStringLiteral("phoneIcon"));
    phoneIcon_->setBackgroundImage(OVCommonTools::imageNamed(kPhoneImage), kit::ControlState::Normal);
    content_->addSubview(phoneIcon_);
    QObject::connect(phoneIcon_, &kit::Control::touchUpInside, cell_, [call = std::move(call)] {
        // An empty std::function is skipped, so a tap does nothing instead of throwing
        // bad_function_call.
        if (call) call();
    });
    detail_ = orderCardLabel(content_, QStringLiteral("detailLabel"), orderCardStyle::fontSize, Qt::black);

    // The phone label gets no bottom here; with the detail line shown, the card's height comes
    // from the detail chain.
    kit::makeConstraints(phone_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(time_));
        make.top().equalTo(kit::bottomOf(above_)).offset(orderCardStyle::phoneBelowRows);
    });
    kit::makeConstraints(phoneIcon_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(phone_)).offset(orderCardStyle::phoneToButton);
        make.centerY().equalTo(kit::centerYOf(phone_));
        make.width().equalTo(orderCardStyle::buttonWidth);
    });
    kit::makeConstraints(downLine_, [&](kit::ConstraintMaker &make) {
        make.left().right().equalTo(frame_);
        make.height().equalTo(orderCardStyle::hairlineHeight);
        make.top().equalTo(kit::bottomOf(phone_)).offset(orderCardStyle::phoneToHairline);
    });
    kit::makeConstraints(detail_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(phone_));
        make.top().equalTo(kit::bottomOf(downLine_)).offset(orderCardStyle::detailGap);
        // Shown detail closes the chain above → 27 → phone → 15 → hairline → 12 → detail → 12 →
        // frame bottom, which gives the card its height.
        make.bottom().equalTo(kit::bottomOf(frame_)).offset(-orderCardStyle::detailGap);
    });
}

void OrderCard::update(qint64 bgType, const ZQOrderModel &model)
{
    switch (bgType) {
    case ZQCellBgTypeFirst:
    case ZQCellBgTypeMiddle:
        upStrip_->setHidden(false);
        downStrip_->setHidden(true);
        // First and middle rows: the top band shows and the card runs to the cell's bottom,
        // leaving the next row's top band as the gap.
        frameViewTop_->setConstant(kCardInset);
        frameViewDown_->setConstant(0);
        break;
    case ZQCellBgTypeLast:
    case ZQCellBgTypeSingle:
        upStrip_->setHidden(false);
        downStrip_->setHidden(false);
        frameViewTop_->setConstant(kCardInset);
        // Last and single rows: a −10 bottom offset ends the card 10 above the cell's bottom,
        // exposing the lower band.
        frameViewDown_->setConstant(-kCardInset);
        break;
    default: break; // as the previous row (or the creation) left it
    }
    time_->setText(model.createTime());
    phone_->setAttributedText(model.phoneNumber());
    detail_->setText(model.detail());
    // Must come after the texts are set, since the rule reads the detail label's current text.
    applyDetailRule();
}

void OrderCard::applyDetailRule()
{
    const bool empty = OVCommonTools::isEmptyString(detail_->text());
    if (empty) {
        // Already hidden means the phone pin is already in place, so recycled rows of the same
        // kind skip relayout.
        if (downLine_->isHidden() || detail_->isHidden()) return;
        downLine_->setHidden(true);
        detail_->setHidden(true);
        // updateConstraints adds the bottom pin beside the existing left and top, so the phone row
        // now sets the card's height: above → 27 → phone → 15 → frame bottom.
        kit::updateConstraints(phone_, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::leftOf(time_));
            make.top().equalTo(kit::bottomOf(above_)).offset(orderCardStyle::phoneBelowRows);
            make.bottom().equalTo(kit::bottomOf(frame_)).offset(-orderCardStyle::phonePinGap);
        });
    } else {
        // Already shown means the phone has no pin, so nothing changes.
        if (!downLine_->isHidden() || !detail_->isHidden()) return;
        downLine_->setHidden(false);
        detail_->setHidden(false);
        // remakeConstraints drops every phone constraint, the bottom pin included, and restores
        // only left and top, handing the height back to the detail chain.
        kit::remakeConstraints(phone_, [&](kit::ConstraintMaker &make) {
            make.left().equalTo(kit::leftOf(time_));
            make.top().equalTo(kit::bottomOf(above_)).offset(orderCardStyle::phoneBelowRows);
        });
    }
}
