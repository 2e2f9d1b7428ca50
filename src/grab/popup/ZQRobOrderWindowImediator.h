#pragma once

#include "grab/cards/ZQBiddingRobOrderView.h"
#include "grab/popup/ZQBiddingRobOrderWindowViewDelegate.h"
#include "grab/popup/ZQRobOrderWindow.h"
#include "grab/popup/ZQRobOrderWindowImediatorDelegate.h"

#include "kit/core/Error.h"
#include "kit/core/Timer.h"

#include <QPointer>
#include <QString>

#include <memory>

// The pop-up's mediator: owns the window, takes the next bid from ZQMessageQueue, makes its
// card, runs the one-second countdown and the voice, and serves the card (data source and
// window delegate).
//
//   auto mediator = kit::make<ZQRobOrderWindowImediator>();
//   ZQMessageQueue::sharedInstance().enQueue(model);
//   if (!mediator->isShow()) mediator->showWindow();
//
// Timing (kit::Timer on the main scheduler): each new card counts 15 and speaks its voice text
// whole, as the push carried it; it shows 15 from its first frame, and the tick every second
// shows 15, 14, … 1. At count 0 the card goes on to the next bid (or the pop-up closes) when the
// voice is muted or done; otherwise it shows 0 and waits for the voice to end, at most
// kSpeechGraceSeconds, after which the card goes on as well. A card that comes up inside a tick
// shows 14 at its first tick. The timer is not restarted for a new card; exactly one runs while
// the pop-up shows.
//
// A card's voice ends with the card: whichever way it leaves (next, a sold-out grab, its time,
// a close), what it still says is stopped and nothing the engine reports of it afterwards
// reaches the next card. After the pop-up closed (close button, a grab outcome that ends it, no
// bid left) it ignores a next or close that still comes from a card: nothing is spoken or
// shown while hidden and "312" is logged once per close. Each card that shows tells its bid in
// sight (BidInSight). Speech reports reach it on the main thread. Main thread only.
class ZQRobOrderWindowImediator : public ZQRobOrderWindowImediatorDelegate,
                                  public ZQBiddingRobOrderWindowViewDelegate,
                                  public std::enable_shared_from_this<ZQRobOrderWindowImediator> {
public:
    static constexpr qint64 kCountFrom = 15;
    static constexpr double kTickSeconds = 1.0;
    // The longest a card whose time ran out waits for its voice to end. Not a whole number of
    // ticks, so that it never falls on one.
    static constexpr double kSpeechGraceSeconds = 2.5;

    ZQRobOrderWindowImediator();
    ~ZQRobOrderWindowImediator() override;

    // The window, made over the main window on first show; null before.
    ZQRobOrderWindow *alertWindow() const { return alertWindow_; }
    bool isShow() const;
    // The card on the window (kept inside the hidden window after a close until the next one).
    ZQBiddingRobOrderView *subview() const { return subview_; }
    qint64 count() const { return count_; }
    qint64 speechState() const { return speechState_; }
    QString currentSpeechStr() const { return currentSpeechStr_; }
    bool isSpeechFinished() const { return isSpeechFinished_; }
    bool isTimeUp() const { return isTimeUp_; }
    bool isCounting() const { return countDownTimer_.isActive(); }

    // Shows the window with the next bid and starts the countdown.
    void showWindow();

    // ZQRobOrderWindowImediatorDelegate
    void prepareToShow() override;
    void prepareToShowAskedFor() override;
    void trigleSpeech() override;
    qint64 countDown() override;
    // ZQBiddingRobOrderWindowViewDelegate
    void shutDownWindow() override;

    // The voice's reports.
    void onSpeakBegin();
    void onCompleted(const kit::Error &error);

    // Makes the card of a category (1 to 7); null for another.
    static ZQBiddingRobOrderView *createSubViewWithType(qint64 type);

private:
    class SpeechTurn;

    ZQRobOrderWindow *window();
    // Puts the next bid's card up; false (and the pop-up closed) when there is none.
    bool updateView();
    void dropCard();
    // The card of a closed pop-up leaves its layout at once (it stays the current card until
    // the next replaces it: a grab under way still reports to it).
    void putCardAway();
    void speech();
    // Stops the voice of the card that leaves; what the engine still reports of it reaches
    // nobody.
    void endCardSpeech();
    void tick();
    // The grace for the voice of a card whose time ran out is over.
    void speechOverdue();
    void closeWindow();

    QPointer<ZQRobOrderWindow> alertWindow_;
    kit::Timer countDownTimer_;
    kit::Timer speechGrace_;
    qint64 count_ = kCountFrom;
    QPointer<ZQBiddingRobOrderView> subview_;
    qint64 speechState_ = 0;
    QString currentSpeechStr_;
    bool isSpeechFinished_ = true;
    bool isTimeUp_ = false;
    bool askedFor_ = false; // the card coming now is one the merchant asked for
    // The listener of the utterance under way; replaced for each one, dropped at a close, so
    // that reports of an earlier utterance reach nobody.
    std::shared_ptr<SpeechTurn> speechTurn_;
};
