/*
 * Builds and updates the parts that all bid rows share inside a cell's content view. The
 * constructor creates the views every kind needs, and buildFeeRow adds the fee-row views.
 * layoutHeader and then layoutFeeRow constrain them, so the fee-row views must exist before
 * layoutFeeRow runs, which returns at once while priceLabel_ is null. After that, the
 * row-position, fee and grab-state setters only change constants, texts, pictures, visibility and
 * taps.
 */
#include "bidlist/cells/BidCard.h"

#include "bidlist/cells/BidCellStyle.h"

#include "grab/rob/GrabButton.h"

#include "ui/cells/ZQBaseCell.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/AttributedText.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"


// Every view below is created with content_ as its parent, so content_ must already be set;
// options_ decides which button look and which extra hairline are made.
BidCard::BidCard(kit::View *contentView, const Options &options, std::function<void()> onTap)
    : options_(options), content_(contentView)
{
    upBand_ = new kit::View(content_);
    upBand_->setBackgroundColor(BidCellStyle::band);
    downBand_ = new kit::View(content_);
    downBand_->setBackgroundColor(BidCellStyle::band);

    frameView_ = new kit::ImageView(content_);
    frameView_->setBackgroundColor(BidCellStyle::card);
    const kit::Image frame = OVCommonTools::imageNamed(BidCellStyle::cardImage);
    // The picture is split at its middle, e.g. a 40×30 picture at 20 and 15; int() truncates, so a
    // width of 41 also gives 20.
    frameView_->setImage(frame.stretchable(int(frame.size().width() / 2), int(frame.size().height() / 2)));
    // The card's size comes from its row, never from its picture.
    kit::setContentHuggingPriority(frameView_, kit::Axis::Vertical, 1);
    kit::setContentCompressionResistancePriority(frameView_, kit::Axis::Vertical, 1);

    grabIcon_ = new kit::Button(content_);
    // These are only the first looks; setGrabState sets the pictures and titles again for each
    // row.
    if (options_.kind == Kind::FeeRow) {
        grabIcon_->setBackgroundImage(OVCommonTools::imageNamed(BidCellStyle::buttonNormal), kit::ControlState::Normal);
        grabIcon_->setTitle(BidCellStyle::grabTitle, kit::ControlState::Normal);
        grabIcon_->setTitleColor(BidCellStyle::buttonTitle, kit::ControlState::Normal);
    } else {
        grabIcon_->setImage(OVCommonTools::imageNamed(BidCellStyle::iconOpen), kit::ControlState::Normal);
    }
    // onTap is moved into the lambda; because the button is the connection's context, the
    // connection ends with the button, and an empty function is skipped.
    QObject::connect(grabIcon_, &kit::Control::touchUpInside, grabIcon_, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    GrabButton::takeDoubleClickAsOneTap(grabIcon_);

    // middleLine_ stays null on fee-row cards, and layoutHeader returns before it would use it.
    upLine_ = line();
    if (options_.kind == Kind::StateColumn) middleLine_ = line();
    timeLabel_ = label(BidCellStyle::timeFont, BidCellStyle::detailText);
    timeLabel_->setTextAlignment(kit::TextAlignment::Right);
    titleLabel_ = label(BidCellStyle::titleFont, BidCellStyle::titleText);
}

// A hairline with no size of its own; its constraints give it width and height.
kit::View *BidCard::line()
{
    auto *view = new kit::View(content_);
    view->setBackgroundColor(BidCellStyle::hairline);
    return view;
}

// The transparent background lets the card's picture show behind the text.
kit::Label *BidCard::label(double fontSize, const QColor &color)
{
    auto *l = new kit::Label(content_);
    l->setFontSize(fontSize);
    l->setTextColor(color);
    l->setBackgroundColor(Qt::transparent);
    l->setNumberOfLines(1);
    l->setTextAlignment(kit::TextAlignment::Left);
    l->setLineBreakMode(kit::LineBreakMode::TruncateTail);
    return l;
}

// Called by the cells after the constructor, so detail lines come after the header's views among
// the content view's children.
kit::Label *BidCard::detailLabel() { return label(BidCellStyle::detailFont, BidCellStyle::detailText); }

void BidCard::buildFeeRow()
{
    // A state-column card never gets fee views, and a second call makes no second set, because a
    // non-null priceLabel_ marks that this has already run.
    if (options_.kind != Kind::FeeRow || priceLabel_) return;
    priceLabel_ = label(BidCellStyle::feeCaptionFont, BidCellStyle::feeRed);
    priceLabel_->setText(BidCellStyle::feeCaption);
    activeFeeLabel_ = label(BidCellStyle::feeFont, BidCellStyle::feeRed);
    originFeelable_ = label(BidCellStyle::struckFeeFont, BidCellStyle::detailText);
    thirdLine_ = line();
}

void BidCard::layoutHeader()
{
    kit::View *content = content_;
    kit::makeConstraints(upBand_, [&](kit::ConstraintMaker &make) {
        make.left().right().top().equalTo(content);
        make.height().equalTo(BidCellStyle::bandHeight);
    });
    kit::makeConstraints(downBand_, [&](kit::ConstraintMaker &make) {
        make.left().right().bottom().equalTo(content);
        make.height().equalTo(BidCellStyle::bandHeight);
    });
    kit::makeConstraints(frameView_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(content).offset(BidCellStyle::cardSide);
        make.right().equalTo(content).offset(-BidCellStyle::cardSide);
        // Both card constraints start at 0, so the card fills the row until setRowPosition changes
        // their constants through these kept references.
        frameViewDown_ = make.bottom().equalTo(content).constraint();
        frameViewTop_ = make.top().equalTo(content).constraint();
    });
    kit::ImageView *card = frameView_;
    kit::makeConstraints(titleLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(card)).offset(BidCellStyle::inset);
        make.top().equalTo(kit::topOf(card)).offset(BidCellStyle::headerTop);
        // Because the time has a fixed width, this limit makes a long title end in an ellipsis
        // rather than run under the time.
        make.right().lessThanOrEqualTo(kit::leftOf(timeLabel_)).offset(-BidCellStyle::titleToTime);
        if (options_.fixedTitleHeight) make.height().equalTo(BidCellStyle::titleHeight);
    });
    kit::makeConstraints(timeLabel_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(titleLabel_));
        make.right().equalTo(kit::rightOf(card)).offset(-options_.timeRight);
        make.width().equalTo(options_.timeWidth);
    });
    kit::makeConstraints(upLine_, [&](kit::ConstraintMaker &make) {
        make.left().right().equalTo(card);
        make.height().equalTo(BidCellStyle::lineWidth);
        make.top().equalTo(kit::bottomOf(titleLabel_)).offset(BidCellStyle::headerBottom);
    });
    // A fee-row card places its button in layoutFeeRow instead.
    if (options_.kind != Kind::StateColumn) return;
    kit::makeConstraints(middleLine_, [&](kit::ConstraintMaker &make) {
        make.top().equalTo(kit::topOf(upLine_));
        make.bottom().equalTo(kit::bottomOf(card));
        // The column runs from the header hairline to the card's bottom, columnWidth in from the
        // card's right, and the icon is centred on the column's height.
        make.right().equalTo(kit::rightOf(card)).offset(-BidCellStyle::columnWidth);
        make.width().equalTo(BidCellStyle::lineWidth);
    });
    kit::makeConstraints(grabIcon_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(middleLine_));
        make.width().height().equalTo(BidCellStyle::iconSize);
        make.right().equalTo(kit::rightOf(card)).offset(-BidCellStyle::iconRight);
    });
}

// lastDetail must already be constrained, since the fee row hangs from its bottom.
void BidCard::layoutFeeRow(QWidget *lastDetail, QWidget *bottomAnchor)
{
    if (!priceLabel_) return;
    kit::ImageView *card = frameView_;
    kit::makeConstraints(thirdLine_, [&](kit::ConstraintMaker &make) {
        make.left().right().equalTo(card);
        make.top().equalTo(kit::bottomOf(lastDetail)).offset(BidCellStyle::lineGap);
        make.height().equalTo(BidCellStyle::lineWidth);
    });
    kit::makeConstraints(priceLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(titleLabel_));
        make.right().equalTo(kit::leftOf(activeFeeLabel_));
        make.top().equalTo(kit::bottomOf(thirdLine_)).offset(BidCellStyle::feeTop);
        // With both the top and the bottom pinned, the chain from the details down to bottomAnchor
        // sets the row's height, because the card's picture gives way at priority 1.
        make.bottom().equalTo(kit::bottomOf(bottomAnchor)).offset(-BidCellStyle::feeBottom);
        make.width().equalTo(BidCellStyle::feeCaptionWidth);
    });
    kit::makeConstraints(activeFeeLabel_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(priceLabel_));
        // Neither fee label has a width, so each takes its text's width, and the struck fee
        // follows the fee at originFeeGap.
        make.right().equalTo(kit::leftOf(originFeelable_)).offset(-BidCellStyle::originFeeGap);
        make.height().equalTo(kit::heightOf(priceLabel_));
    });
    kit::makeConstraints(originFeelable_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(priceLabel_));
        make.left().equalTo(kit::rightOf(activeFeeLabel_)).offset(BidCellStyle::originFeeGap);
        make.height().equalTo(kit::heightOf(priceLabel_));
    });
    // The button keeps its width and its place at the card's right; its left edge on the card's
    // centre as well would hold only on a card 304 wide, so that wish gives way.
    kit::makeConstraints(grabIcon_, [&](kit::ConstraintMaker &make) {
        make.centerY().equalTo(kit::centerYOf(priceLabel_));
        make.right().equalTo(kit::rightOf(card)).offset(-BidCellStyle::buttonRight);
        make.height().equalTo(BidCellStyle::buttonHeight);
        make.width().equalTo(BidCellStyle::buttonWidth);
    });
}

void BidCard::setRowPosition(qint64 bgType)
{
    // Only the four row positions are handled; any other value returns before anything changes.
    const bool last = bgType == ZQCellBgTypeLast || bgType == ZQCellBgTypeSingle;
    if (!last && bgType != ZQCellBgTypeFirst && bgType != ZQCellBgTypeMiddle) return;
    // A middle row shows the band above, hides the one below and has a bottom offset of 0; a last
    // row with lastRowGap shows both bands and has a bottom offset of lastCardBottomGap.
    upBand_->show();
    downBand_->setVisible(last);
    frameViewTop_->setConstant(BidCellStyle::cardTop);
    frameViewDown_->setConstant(last && options_.lastRowGap ? BidCellStyle::lastCardBottomGap : 0);
}

void BidCard::setFee(const QString &activeFee, const QString &originFee)
{
    // On state-column cards, or before buildFeeRow, there is no fee label and nothing changes.
    if (!activeFeeLabel_) return;
    // A row without a fee shows none, rather than the sign alone.
    activeFeeLabel_->setText(activeFee.isNull() ? QString() : QStringLiteral("¥") + activeFee);
    originFeelable_->setAttributedText(
        kit::AttributedText(originFee, kit::TextAttributes().setStrikeThrough().setColor(BidCellStyle::detailText)));
    // For "120" against "150" both prices show, and for "120" against "120" the struck one hides.
    // A null fee always shows the struck fee.
    originFeelable_->setVisible(activeFee.isNull() || activeFee != originFee);
}

void BidCard::setGrabState(qint64 bidStatus)
{
    // Only 0 counts as open; every other value, negative ones included, counts as taken.
    const bool open = bidStatus == 0;
    if (options_.kind == Kind::FeeRow) {
        if (open) {
            grabIcon_->setBackgroundImage(OVCommonTools::imageNamed(BidCellStyle::buttonNormal), kit::ControlState::Normal);
            grabIcon_->setBackgroundImage(OVCommonTools::imageNamed(BidCellStyle::buttonPressed),
                                          kit::ControlState::Highlighted);
            grabIcon_->setTitle(BidCellStyle::grabTitle, kit::ControlState::Normal);
        } else {
            // The pressed picture stays as it was: a taken row's button takes no touches.
            grabIcon_->setBackgroundImage(OVCommonTools::imageNamed(BidCellStyle::buttonTaken), kit::ControlState::Normal);
            grabIcon_->setTitle(BidCellStyle::takenTitle, kit::ControlState::Normal);
        }
        grabIcon_->setTitleColor(BidCellStyle::buttonTitle, kit::ControlState::Normal);
    } else {
        grabIcon_->setImage(OVCommonTools::imageNamed(open ? BidCellStyle::iconOpen : BidCellStyle::iconTaken),
                            kit::ControlState::Normal);
    }
    // The taken state turns off interaction, so onTap is not reached through a taken row's button
    // or icon.
    grabIcon_->setUserInteractionEnabled(open);
}
