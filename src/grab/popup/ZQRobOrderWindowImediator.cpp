#include "grab/popup/ZQRobOrderWindowImediator.h"

#include "grab/cards/RobOrderCards.h"
#include "grab/cards/ZQBiddingRobOrderView.h"
#include "grab/cards/ZQBiddingRoborderModel.h"
#include "grab/popup/ZQRobOrderWindow.h"

#include "foundation/messages/BidInSight.h"
#include "foundation/storage/ZQMessageQueue.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Debug.h"
#include "kit/speech/SpeechListener.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/pages/InputFence.h"

#include <QCoreApplication>

namespace {
constexpr double kCardMargin = 20;
// In a window wider than a phone the card keeps the width it has on one, centred.
constexpr double kCardMaxWidth = 375 - 2 * kCardMargin;
} // namespace

// Hears one utterance for the mediator while the mediator keeps it.
class ZQRobOrderWindowImediator::SpeechTurn final : public kit::SpeechListener,
                                                    public std::enable_shared_from_this<SpeechTurn> {
public:
    explicit SpeechTurn(ZQRobOrderWindowImediator *mediator) : mediator_(mediator) {}
    void speechBegan() override
    {
        const auto keep = shared_from_this();
        mediator_->onSpeakBegin();
    }
    void speechCompleted(const kit::Error &error) override
    {
        const auto keep = shared_from_this(); // the mediator may replace this turn meanwhile
        mediator_->onCompleted(error);
    }

private:
    ZQRobOrderWindowImediator *mediator_;
};

ZQRobOrderWindowImediator::ZQRobOrderWindowImediator() = default;

ZQRobOrderWindowImediator::~ZQRobOrderWindowImediator()
{
    speechTurn_.reset();
    // Normally the window went with the main window it lies in; widgets outlive no application.
    if (QCoreApplication::instance()) delete alertWindow_.data();
}

ZQRobOrderWindow *ZQRobOrderWindowImediator::window()
{
    if (!alertWindow_) alertWindow_ = new ZQRobOrderWindow(kit::Window::mainWindow());
    return alertWindow_;
}

bool ZQRobOrderWindowImediator::isShow() const { return alertWindow_ && alertWindow_->isShow(); }

void ZQRobOrderWindowImediator::showWindow()
{
    window()->show();
    prepareToShow();
    // A queue that held no bid has closed the pop-up already; no countdown then.
    if (isShow()) countDownTimer_.startRepeating(kTickSeconds, [this] { tick(); });
}

void ZQRobOrderWindowImediator::prepareToShow()
{
    if (!isShow()) return;
    speechGrace_.stop();
    count_ = kCountFrom;
    isTimeUp_ = false;
    if (updateView()) {
        speechState_ = 0;
        speech();
    }
}

void ZQRobOrderWindowImediator::prepareToShowAskedFor()
{
    askedFor_ = true;
    prepareToShow();
    askedFor_ = false;
}

ZQBiddingRobOrderView *ZQRobOrderWindowImediator::createSubViewWithType(qint64 type)
{
    return RobOrderCards::createCard(RobOrderCards::cardClassName(type));
}

bool ZQRobOrderWindowImediator::updateView()
{
    const std::optional<std::shared_ptr<ZQBaseModel>> head = ZQMessageQueue::sharedInstance().deQueue();
    const auto model = head ? std::dynamic_pointer_cast<ZQBiddingRoborderModel>(*head) : nullptr;
    ZQBiddingRobOrderView *card = model ? createSubViewWithType(model->ERobOrderType()) : nullptr;
    if (!card) {
        closeWindow();
        return false;
    }
    endCardSpeech();
    dropCard();
    subview_ = card;
    card->setDatasource(weak_from_this());
    card->setWindowDelegate(weak_from_this());
    card->configViewWithData(model);
    card->showCount(count_);

    // Placed and laid out before it shows: shown first, it would be laid out once at a width
    // of its own and again when its place and the close button are set.
    ZQRobOrderWindow *w = window();
    card->setParent(w);
    kit::makeConstraints(card, [&](kit::ConstraintMaker &make) {
        make.center().equalTo(w);
        make.left().greaterThanOrEqualTo(kit::leftOf(w)).offset(kCardMargin);
        make.width().lessThanOrEqualTo(kCardMaxWidth);
        make.left().equalTo(kit::leftOf(w)).offset(kCardMargin).priorityHigh();
    });
    w->placeCloseButton(card, [this] { closeWindow(); });
    // One pass places the card and the close button together; both show after it.
    kit::layoutIfNeeded(w);
    card->show();
    BidInSight::report(model->bidID(), card);
    // A new bid's card in the place of the one under the pointer (the last one's time ran out)
    // takes no click meant for that one: no bid is grabbed that the merchant has not seen. One
    // that came by itself holds his clicks a little longer than one he asked for.
    kit::InputFence::shared()->pageChanging(nullptr, card, askedFor_ ? kit::InputFence::Coming::Asked
                                                                     : kit::InputFence::Coming::ByItself);
    currentSpeechStr_ = model->speechStr();
    return true;
}

void ZQRobOrderWindowImediator::dropCard()
{
    ZQBiddingRobOrderView *old = subview_;
    if (!old) return;
    subview_ = nullptr;
    // A card let go of changes nothing on the pop-up any more; its grab, if any, goes on.
    old->setDatasource({});
    old->setWindowDelegate({});
    kit::removeConstraints(old);
    old->hide();
    old->deleteLater(); // it may be the card whose tick or button brought us here
}

void ZQRobOrderWindowImediator::speech()
{
    if (speechState_ == 0) {
        speechTurn_ = std::make_shared<SpeechTurn>(this);
        OVCommonTools::speech(currentSpeechStr_, speechTurn_.get());
    } else {
        OVCommonTools::stopSpeech();
    }
}

void ZQRobOrderWindowImediator::endCardSpeech()
{
    if (!speechTurn_) return;
    // Dropped first: the engine may report the stop at once, and that report is not the next
    // card's.
    speechTurn_.reset();
    isSpeechFinished_ = true;
    OVCommonTools::stopSpeech();
}

void ZQRobOrderWindowImediator::trigleSpeech()
{
    speechState_ = speechState_ == 0 ? 1 : 0;
    speech();
}

void ZQRobOrderWindowImediator::onSpeakBegin() { isSpeechFinished_ = false; }

void ZQRobOrderWindowImediator::onCompleted(const kit::Error &)
{
    isSpeechFinished_ = true;
    if (isTimeUp_) prepareToShow();
}

void ZQRobOrderWindowImediator::tick()
{
    if (count_ >= 0 && subview_) subview_->scheduledByTimer();
}

qint64 ZQRobOrderWindowImediator::countDown()
{
    kit::debugLine(QStringLiteral("count is %1").arg(count_));
    if (count_ <= 0) {
        isTimeUp_ = true;
        if (speechState_ == 1 || isSpeechFinished_) prepareToShow();
        else if (!speechGrace_.isActive()) speechGrace_.start(kSpeechGraceSeconds, [this] { speechOverdue(); });
    }
    const qint64 shown = count_;
    count_ = shown - 1;
    return shown;
}

void ZQRobOrderWindowImediator::speechOverdue()
{
    if (!isShow() || !isTimeUp_) return;
    prepareToShow(); // stops the voice as the card leaves
}

void ZQRobOrderWindowImediator::shutDownWindow() { closeWindow(); }

void ZQRobOrderWindowImediator::closeWindow()
{
    if (!isShow()) return;
    countDownTimer_.stop();
    speechGrace_.stop();
    // The voice stops with the window; what the engine still says about it is not for us.
    speechTurn_.reset();
    isSpeechFinished_ = true;
    alertWindow_->hideWindow();
    putCardAway();
}

void ZQRobOrderWindowImediator::putCardAway()
{
    if (!subview_ || subview_->isHidden()) return;
    // Taken apart now, while the merchant's tap closes the pop-up, rather than when the next
    // bid comes: the pop-up would first show and lay out the old card, then take it apart to
    // put the new one in, all before the new card's first frame.
    kit::removeConstraints(subview_);
    subview_->hide();
    kit::layoutIfNeeded(window());
}
