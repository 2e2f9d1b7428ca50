/*
 * Shared behaviour of the pop-up bid cards. buildParts creates and wires the common parts, then
 * layoutHeader and layoutFooter constrain them with the cardStyle sizes; both read what buildParts
 * made, so it must come first. configViewWithData keeps the bid id that postBidRequest hands to a
 * ZQBiddingRobOrderWrapper, whose outcome comes back through robOrderFinished to close the pop-up
 * or bring the next bid. scheduledByTimer refreshes the countdown and the next button on each
 * tick, and speechSwitch flips speechState_. The datasource and window delegate are weak, so each
 * use locks them and does nothing when they are gone.
 */
#include "grab/cards/ZQBiddingRobOrderView.h"

#include "grab/cards/ZQBiddingRoborderModel.h"
#include "grab/popup/ZQBiddingRobOrderWindowViewDelegate.h"
#include "grab/popup/ZQRobOrderWindowImediatorDelegate.h"
#include "grab/rob/GrabButton.h"
#include "grab/rob/ZQBiddingRobOrderWrapper.h"

#include "ui/pages/ZQBaseViewController.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/storage/ZQMessageQueue.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Registry.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"

#include <QPointer>

namespace {
namespace cardStyle {
// Sizes in points for the card's constraints. Read top to bottom, the header stacks a margin of
// 20, the 28-point speech button and a gap of 22, so the title's top sits 70 points below the
// card's top.
constexpr double cardCornerRadius = 2;
constexpr double buttonCornerRadius = 5;
constexpr double buttonBorder = 1;
constexpr double margin = 20;
constexpr double speechSize = 28;
constexpr double titleGap = 22; // below the speech button
constexpr double titleHeight = 21;
constexpr double titleFontSize = 18;
constexpr double markerGap = 5;
constexpr double markerWidth = 56;
constexpr double markerFontSize = 15;
constexpr double timerGap = 12;
constexpr double timerWidth = 116;
constexpr double timerHeight = 12;
constexpr double timerFontSize = 12;
// From the grab button's top down, the footer always takes 44 + 21 + 19 + 20 + 44 + 15 = 163
// points: grab button, gap, price line, gap, next button and bottom gap.
constexpr double buttonHeight = 44;
constexpr double priceLineGap = 21; // below the grab button
constexpr double priceHeight = 19;
constexpr double priceFontSize = 15;
constexpr double priceValueFontSize = 18;
constexpr double nextGap = 20;    // below the price line
constexpr double bottomGap = 15;  // below the next button
const QString marker = QStringLiteral("NEW!");
} // namespace cardStyle

// Picture names for the button states. imageNames() lists these six, and buildParts or the speech
// handlers load each one through OVCommonTools::imageNamed.
const QString kRobButtonNormal = QStringLiteral("RobOrderButton_Nomal");
const QString kRobButtonHighlighted = QStringLiteral("RobOrderButton_Highlighted");
const QString kNextButtonNormal = QStringLiteral("RobNextButton_Nomal");
const QString kNextButtonDisabled = QStringLiteral("RobNextButton_Highlighted");
const QString kSpeechOn = QStringLiteral("SpeechButton");
const QString kSpeechOff = QStringLiteral("CloseSpeech");
const QString kGrabbing = QStringLiteral("正在抢单...");

// Merges `extra` over the user record built for `code` and logs the result under `type`. An extra
// key replaces a record key of the same name.
void track(qint64 type, const QString &code, const QVariantMap &extra = {})
{
    QVariantMap record = UsageEventRecord::withUser(code);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) record.insert(it.key(), it.value());
    ZQLogEventManager::trackLogEventWithEventType(type, record);
}

void report(const QString &id) { kit::Reporters::shared()->event(id, id); }

kit::Label *makeLabel(QWidget *parent, const QString &name, double fontSize, const QColor &color)
{
    auto *label = new kit::Label(parent);
    label->setObjectName(name);
    label->setFontSize(fontSize);
    label->setTextColor(color);
    label->setTextAlignment(kit::TextAlignment::Left);
    return label;
}

kit::Button *makeButton(QWidget *parent, const QString &name)
{
    auto *button = new kit::Button(parent);
    button->setObjectName(name);
    return button;
}
} // namespace

const QColor ZQBiddingRobOrderView::kRed = kit::rgb(225, 47, 55);
const QColor ZQBiddingRobOrderView::kBorderRed = kit::rgb(215, 23, 42);
const QColor ZQBiddingRobOrderView::kGrey = kit::rgb(128, 128, 128);
const QColor ZQBiddingRobOrderView::kLightGrey = kit::rgb(166, 166, 166);

QStringList ZQBiddingRobOrderView::imageNames()
{
    return {kRobButtonNormal, kRobButtonHighlighted, kNextButtonNormal, kNextButtonDisabled, kSpeechOn, kSpeechOff};
}

// Every font size the shared parts use, plus the attribute grid's default size for items that give
// none.
QList<double> ZQBiddingRobOrderView::fontSizes()
{
    return {cardStyle::titleFontSize, cardStyle::markerFontSize, cardStyle::timerFontSize, cardStyle::priceFontSize,
            cardStyle::priceValueFontSize, AttributeItem::kDefaultFontSize};
}

// One string holding every character the shared parts can show: the marker, the countdown and
// price wording, the digits and the point of a price, and the grabbing text.
QString ZQBiddingRobOrderView::fixedTexts()
{
    return cardStyle::marker + QStringLiteral("S后自动关闭!抢此单将花费元0123456789.") + kGrabbing;
}

// Only the background and corners are set here. The parts come from buildParts, and the attribute
// grid takes the card's 15-point line gap and caption size.
ZQBiddingRobOrderView::ZQBiddingRobOrderView(QWidget *parent)
    : kit::View(parent), attriGrid_({.lineGap = kAttriLineGap, .captionSizeWhenEmpty = kAttriCaptionSizeWhenEmpty})
{
    setBackgroundColor(Qt::white);
    setCornerRadius(cardStyle::cardCornerRadius);
}

ZQBiddingRobOrderView::~ZQBiddingRobOrderView() = default;

// Creates each shared part with `this` as parent and connects the three buttons. It must run
// before layoutHeader and layoutFooter, which constrain these parts and read fitTitle_.
void ZQBiddingRobOrderView::buildParts(const PartNames &names, double titleWidth)
{
    speech_ = makeButton(this, names.speech);
    speech_->setBackgroundColor(Qt::white);
    speech_->setBackgroundImage(OVCommonTools::imageNamed(kSpeechOn), kit::ControlState::Normal);
    connect(speech_, &kit::Button::touchUpInside, this, [this] { speechTrigle(); });

    title_ = makeLabel(this, names.title, cardStyle::titleFontSize, Qt::black);
    marker_ = makeLabel(this, names.marker, cardStyle::markerFontSize, kRed);
    marker_->setText(cardStyle::marker);
    timer_ = makeLabel(this, names.timer, cardStyle::timerFontSize, kLightGrey);

    rob_ = makeButton(this, names.rob);
    rob_->setCornerRadius(cardStyle::buttonCornerRadius);
    rob_->setBorder(cardStyle::buttonBorder, kBorderRed);
    rob_->setBackgroundImage(OVCommonTools::imageNamed(kRobButtonNormal), kit::ControlState::Normal);
    rob_->setBackgroundImage(OVCommonTools::imageNamed(kRobButtonHighlighted), kit::ControlState::Highlighted);
    connect(rob_, &kit::Button::touchUpInside, this, [this] { bidding(); });
    GrabButton::takeDoubleClickAsOneTap(rob_);

    priceView_ = new kit::View(this);
    price_ = makeLabel(this, names.price, cardStyle::priceFontSize, kGrey);
    orgPrice_ = makeLabel(this, names.orgPrice, cardStyle::priceFontSize, kGrey);

    next_ = makeButton(this, names.next);
    next_->setCornerRadius(cardStyle::buttonCornerRadius);
    next_->setBorder(cardStyle::buttonBorder, kGrey);
    next_->setBackgroundImage(OVCommonTools::imageNamed(kNextButtonNormal), kit::ControlState::Normal);
    next_->setBackgroundImage(OVCommonTools::imageNamed(kNextButtonDisabled), kit::ControlState::Disabled);
    next_->hide();
    connect(next_, &kit::Button::touchUpInside, this, [this] { showNextOrder(true); });

    // A fixed width keeps the title from shrinking. With 0, fitTitle_ switches on the timer's
    // extra right bound in layoutHeader.
    if (titleWidth > 0) {
        kit::makeConstraints(title_, [&](kit::ConstraintMaker &make) { make.width().equalTo(titleWidth); });
    } else {
        // A long title gives way: it is cut so that the marker and the countdown stay on the card.
        kit::setContentCompressionResistancePriority(title_, kit::Axis::Horizontal, kit::Priority::Low);
        fitTitle_ = true;
    }
}

// From the title's right edge, the marker and the countdown take 5 + 56 + 12 + 116 = 189 points.
// With fitTitle_ and a 20-point margin on each side, the title can be at most the card's width
// less 229: on a 335-point card that is 106 points.
void ZQBiddingRobOrderView::layoutHeader()
{
    kit::makeConstraints(speech_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(this)).offset(cardStyle::margin);
        make.top().equalTo(kit::topOf(this)).offset(cardStyle::margin);
        make.width().equalTo(cardStyle::speechSize);
        make.height().equalTo(cardStyle::speechSize);
    });
    kit::makeConstraints(title_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(speech_));
        make.top().equalTo(kit::bottomOf(speech_)).offset(cardStyle::titleGap);
        make.height().equalTo(cardStyle::titleHeight);
    });
    kit::makeConstraints(marker_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(title_)).offset(cardStyle::markerGap);
        make.centerY().equalTo(kit::centerYOf(title_));
        make.width().equalTo(cardStyle::markerWidth);
        make.height().equalTo(cardStyle::titleHeight);
    });
    kit::makeConstraints(timer_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(marker_)).offset(cardStyle::timerGap);
        make.centerY().equalTo(kit::centerYOf(marker_));
        make.width().equalTo(cardStyle::timerWidth);
        make.height().equalTo(cardStyle::timerHeight);
        if (fitTitle_) make.right().lessThanOrEqualTo(kit::rightOf(this)).offset(-cardStyle::margin);
    });
}

void ZQBiddingRobOrderView::layoutFooter(QWidget *above, double gap)
{
    kit::makeConstraints(rob_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(this)).offset(cardStyle::margin);
        make.right().equalTo(kit::rightOf(this)).offset(-cardStyle::margin);
        make.top().equalTo(kit::bottomOf(above)).offset(gap);
        make.height().equalTo(cardStyle::buttonHeight);
    });
    // The price box is centred under the grab button, and its width comes only from the two texts
    // laid side by side in it. The price line as a whole therefore stays centred whatever the
    // prices' lengths.
    kit::makeConstraints(priceView_, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(kit::centerXOf(rob_));
        make.top().equalTo(kit::bottomOf(rob_)).offset(cardStyle::priceLineGap);
        make.height().equalTo(cardStyle::priceHeight);
    });
    kit::makeConstraints(price_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::leftOf(priceView_));
        make.top().equalTo(kit::topOf(priceView_));
        make.bottom().equalTo(kit::bottomOf(priceView_));
    });
    kit::makeConstraints(orgPrice_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(price_));
        make.right().equalTo(kit::rightOf(priceView_));
        make.top().equalTo(kit::topOf(priceView_));
        make.bottom().equalTo(kit::bottomOf(priceView_));
    });
    // The next button ends the card and keeps its room while it is hidden: the card's height
    // never changes while it shows.
    kit::makeConstraints(next_, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(kit::centerXOf(rob_));
        make.top().equalTo(kit::bottomOf(price_)).offset(cardStyle::nextGap);
        make.width().equalTo(kit::widthOf(rob_));
        make.height().equalTo(kit::heightOf(rob_));
        make.bottom().equalTo(kit::bottomOf(this)).offset(-cardStyle::bottomGap);
    });
}

// A null model leaves the previous bid id in place.
void ZQBiddingRobOrderView::configViewWithData(const std::shared_ptr<ZQBiddingRoborderModel> &model)
{
    if (model) bidID_ = model->bidID();
}

// For price "30" and original "50", the line reads the price text followed by "50元" struck
// through. For "30" and "30", the original stays blank unless alwaysStrikeOriginal is set. An
// empty original is never shown.
void ZQBiddingRobOrderView::fillPrices(const ZQBiddingRoborderModel &model, bool alwaysStrikeOriginal)
{
    const QString price = model.price();
    const QString original = model.originalPrice();
    price_->setAttributedText(price.isEmpty() ? kit::AttributedText() : textForBidPrice(price));
    const bool strike = !original.isEmpty() && (alwaysStrikeOriginal || price != original);
    orgPrice_->setAttributedText(strike ? textForBidOrgPrice(original) : kit::AttributedText());
}

kit::AttributedText ZQBiddingRobOrderView::textForBidPrice(const QString &price)
{
    kit::AttributedText text;
    text.append(QStringLiteral("抢此单将花费"), kit::TextAttributes().setFontSize(cardStyle::priceFontSize).setColor(kGrey));
    text.append(price, kit::TextAttributes().setFontSize(cardStyle::priceValueFontSize).setColor(kRed));
    return text;
}

kit::AttributedText ZQBiddingRobOrderView::textForBidOrgPrice(const QString &price)
{
    kit::AttributedText text(price + QStringLiteral("元"), kit::TextAttributes().setFontSize(cardStyle::priceFontSize).setColor(kGrey));
    // Strikes characters 0 to size−1, only the price itself: for "50" the two digits are struck
    // and the "元" at index 2 is not.
    text.addAttributes(0, int(price.size()), kit::TextAttributes().setStrikeThrough());
    return text;
}

// Stops when no datasource is alive or buildParts never ran (timer_ null). The next button's
// enabled and visible states follow the shared message queue: both true with one or more queued
// entries, both false with none.
void ZQBiddingRobOrderView::scheduledByTimer()
{
    const auto source = datasource();
    if (!source || !timer_) return;
    showCount(source->countDown());
    const bool waiting = ZQMessageQueue::sharedInstance().size() >= 1;
    next_->setEnabled(waiting);
    next_->setVisible(waiting);
}

void ZQBiddingRobOrderView::showCount(qint64 count)
{
    // Does nothing until buildParts has made the timer label.
    if (timer_) timer_->setText(QStringLiteral("%1S后自动关闭!").arg(count));
}

void ZQBiddingRobOrderView::bidding()
{
    postBidRequest();
    report(QStringLiteral("ZQBidPopWindowRobBtn"));
}

// Event "311" and the statistics report go out even when no datasource is alive; in that case the
// pop-up is not advanced.
void ZQBiddingRobOrderView::showNextOrder(bool askedFor)
{
    if (const auto source = datasource()) {
        if (askedFor) source->prepareToShowAskedFor();
        else source->prepareToShow();
    }
    track(3, QStringLiteral("311"));
    report(QStringLiteral("ZQBidPopWindowNextBtn"));
}

// The datasource toggles first, whatever the state. Then state 0 logs type 14, calls speechDidOn
// and becomes 1, and any other state logs type 15, calls speechDidOff and becomes 0.
void ZQBiddingRobOrderView::speechSwitch()
{
    if (const auto source = datasource()) source->trigleSpeech();
    if (speechState_ != 0) {
        track(15, QStringLiteral("310"));
        speechDidOff();
        speechState_ = 0;
    } else {
        track(14, QStringLiteral("310"));
        speechDidOn();
        speechState_ = 1;
    }
}

void ZQBiddingRobOrderView::speechDidOn()
{
    if (speech_) speech_->setBackgroundImage(OVCommonTools::imageNamed(kSpeechOff), kit::ControlState::Normal);
}

// Only this direction reports the sound-button statistics event; speechDidOn reports nothing.
void ZQBiddingRobOrderView::speechDidOff()
{
    if (speech_) speech_->setBackgroundImage(OVCommonTools::imageNamed(kSpeechOn), kit::ControlState::Normal);
    report(QStringLiteral("ZQBidPopWindowSoundBtn"));
}

void ZQBiddingRobOrderView::postBidRequest()
{
    if (ZQBiddingRobOrderWrapper::isGrabbing(bidID_)) return; // a second tap while it is under way
    // Logged only for taps that start a grab. "4" is the grab style recorded with the bid id.
    track(3, QStringLiteral("308"), {{ZQLogKey::s1, bidID_}, {ZQLogKey::grabOrderStyle, QStringLiteral("4")}});
    kit::Page *current = ZQBiddingTools::getCurrentVC();
    auto *page = qobject_cast<ZQBaseViewController *>(current);
    kit::Hud *overlay = nullptr;
    if (page) {
        // On the key window: the pop-up's while it shows, so the overlay covers the card.
        page->showIndicatorHUDView(kGrabbing);
        // The overlay is the last HUD on the key window, read right after showIndicatorHUDView.
        // With no key window or no HUD it stays null, and the wrapper is still handed that null
        // when a page exists.
        if (QWidget *key = kit::Hud::keyWindowView()) {
            const QList<kit::Hud *> huds = kit::Hud::huds(key);
            if (!huds.isEmpty()) overlay = huds.last();
        }
    }
    auto wrapper = kit::make<ZQBiddingRobOrderWrapper>(bidID_, ZQRobSourcePopWindow, 0);
    // The card keeps the wrapper alive through this shared pointer; a later grab from the same
    // card replaces it.
    robBidWrapper_ = wrapper;
    wrapper->setController(current);
    if (page) wrapper->setProgressOverlay(overlay);
    // The finish block holds only a QPointer, so an outcome that arrives after the card is
    // destroyed is dropped and never reaches a deleted object.
    const QPointer<ZQBiddingRobOrderView> card(this);
    wrapper->setRobOrderFinishBlock([card](const QVariant &, RobOrderOutcome code) {
        if (card) card->robOrderFinished(code);
    });
    // Started last, after the controller, overlay and finish block are set, so even an outcome
    // reported during startBid finds them in place.
    wrapper->startBid();
}

// SoldOut calls showNextOrder() with askedFor false. The pop-up's prepareToShow() therefore runs,
// and event "311" and the next-button statistics are recorded as well.
void ZQBiddingRobOrderView::robOrderFinished(RobOrderOutcome code)
{
    if (!datasource()) return; // the pop-up let go of this card: its outcome leaves the pop-up alone
    switch (code) {
    case RobOrderOutcome::Failed:
    case RobOrderOutcome::Grabbed:
    case RobOrderOutcome::Error:
    case RobOrderOutcome::Unconfirmed: // the outcome page behind the pop-up confirms it
        // When the window delegate is already gone, these outcomes change nothing.
        if (const auto window = windowDelegate()) window->shutDownWindow();
        break;
    case RobOrderOutcome::SoldOut: showNextOrder(); break;
    case RobOrderOutcome::NotGrabbed:
    case RobOrderOutcome::NoBalance:
    case RobOrderOutcome::Repeated: break;
    }
}
