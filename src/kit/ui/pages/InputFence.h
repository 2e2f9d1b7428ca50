#pragma once

#include "kit/core/Timer.h"
#include "kit/ui/windows/WindowSystemClock.h"

#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

class QMouseEvent;
class QWindow;

namespace kit {

class Clock;

// Keeps a click on the page it was meant for, and lets every other click act. A click that opens
// or closes a page ends its gesture there: what else that gesture brings acts on neither the page
// it was made on nor the page that took its place. That is the second click of a double click
// (its press, the double-click event and its release), and the release of a button still held
// when the page changed, which ends that press away from every control (a scroll view is told
// first that the press was taken from it, QEvent::UngrabMouse, and stops where it is: no glide;
// a control takes the release as one outside itself: nothing is tapped).
//
// Held off, and dropped with its moves and release:
// - a press while a page slides in or out (on any view of its window);
// - a press in the window of what came, made before kSettleSeconds have passed since the first
//   frame that showed it (after its slide, if it slid in), or kUnaskedSettleSeconds for what came
//   by itself, such as a new bid's card: the merchant had not seen it yet, the press was aimed at
//   what was there before. Each change keeps its own hold: a card that came by itself is held
//   its half second even when something changes beneath it. What came while its window was out
//   of the merchant's sight (covered, minimised, on another desktop: kit::WindowSight) holds
//   presses as a card that came by itself does from when the window is back in his sight: he
//   has not seen it; what he saw before he left takes them at once. Where the window system
//   cannot say whether a window is covered (a compositor), what came while the window was not
//   the active one holds the presses made once it has become the active one, not the press that
//   made it so (aimed at what he saw of it), and not after a press on it (he was looking at it);
// - the second press of a double click, whatever came in between: a press within the desktop's
//   double-click distance of the press that made the change and within kGestureSeconds of it.
// Every other press acts at once: a deliberate click on a page that has stood a moment, any click
// while nothing changes (a tab bar whose tabs switch pages in place), and a click on what lies
// above a change in its window and stays (a new bid's card while a page slides in beneath it,
// or a dialog beneath it closes).
//
// The times are the merchant's. A press counts from when the window system stamped it, not from
// when the app got to it (a busy app gets to it late, after what came was drawn); the stamps are
// put on the clock's time line by kit::WindowSystemClock, which reads the window system's time as
// what came is drawn (and before a press when it was not read for a while), so that the first
// press of a run is judged as any other. A press without a stamp counts from when it is handled.
//
// A key that acts as a click would (Space, Return, Enter or Select on a control, Return in a
// field, Escape) obeys the same holds: typed before the merchant could see what came, it is
// dropped, with its shortcut, repeats and release. Keys that type or move the focus always pass.
//
// A press is decided once, where it reaches the app first, its window, so that one held off moves
// no keyboard focus either; the widgets Qt then hands it to, and the parents it goes up to, take
// that verdict, and so do its moves and its release (a gesture that saw the press sees it end).
//
// Keys typed while a page slides in reach it: at once when they go to it already (a field of it
// with the focus), else once it stands, in order, to where the focus is then; a view that leaves
// the screen takes no input.
//
//   kit::InputFence::shared()->pageChanging(fromView, toView); // kit's containers; pages never need to
//
// Navigation controllers, presented pages, windows whose root page changes, overlay windows
// that show or hide and dialogs that open or close call pageChanging(); slides (kit's page
// transitions, a side menu) call slideBegan() and slideEnded(). Whatever else puts new content in
// the place of the content under the pointer (the pop-up's next card) calls pageChanging() too.
// The fence follows the app's input and painting from its first call on and reads the time from
// kit::Clock. Main thread only.
class InputFence : public QObject {
    Q_OBJECT
public:
    // How long what took the place of the content under the pointer stands before it takes a
    // press: what the merchant asked for (a page he opened, what his click uncovered) …
    static constexpr double kSettleSeconds = 0.25;
    // … and what came by itself (a new bid's card), which he did not expect.
    static constexpr double kUnaskedSettleSeconds = 0.5;
    // How long after a press a press at its place is still the second click of a double click.
    static constexpr double kGestureSeconds = 0.75;
    // A window coming forward holds no press made up to this long after it did: the press that
    // brought it forward may be read as made a moment late.
    static constexpr double kForwardSlack = 0.05;

    enum class Coming {
        Asked,    // the merchant's input or what it started brought it
        ByItself, // it came unasked (a new bid)
    };

    static InputFence *shared();

    // The content on screen is about to change; `leaving` (may be null) is the view that goes
    // away or under, `arriving` (may be null) the one that comes (it takes input again, should
    // it have left before); `coming` says how long it holds presses once it stands. Unless a
    // slide follows, the new content stands from now.
    void pageChanging(QWidget *leaving, QWidget *arriving = nullptr, Coming coming = Coming::Asked);
    // A page slides in or out for `seconds` (in the window of the last change); the new page
    // stands when the last slide running has ended.
    void slideBegan(double seconds);
    void slideEnded();
    // Whether a change still waits for the first frame that shows it, in a window the window
    // system shows (one hidden or unmapped draws none).
    bool awaitsFrame() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One change of what is on screen, and the presses it holds.
    struct Arrival {
        QPointer<QWidget> view;         // what came (else what went)
        QPointer<QWidget> window;       // its window at the time
        QList<QPointer<QWidget>> above; // what lay above it then, untouched by it
        double settle = kSettleSeconds; // how long it holds presses once shown
        double cameAt = 0;              // when it came (or stood, after its slide)
        double shownAt = 0;             // when the first frame showed it (valid when shown)
        bool shown = false;
        bool sliding = false;           // it slides in (or out); shown after the slide
        double heldFrom = -1e12;        // it holds no press made before this
    };
    // What came while its window was away or perhaps covered: new to the merchant once it is back.
    struct Unseen {
        QPointer<QWidget> view; // what came (else what went)
        QPointer<QWidget> window;
    };
    // A press, as Qt hands it to its window, then to a widget and up to the parents that ignore it.
    struct Press {
        QEvent::Type type = QEvent::None;
        quint64 stamp = 0;
        QPoint global;
        bool held = false;
        QPointer<QObject> at; // where it was handed last
    };

    InputFence();
    // Monotonic seconds of the shared clock; the times kept are forgotten when it was replaced.
    double now();
    // When the merchant made `event`, on the clock's time line; `handledAt` is now.
    double madeAt(const QInputEvent *event, double handledAt);
    // The window of the last change (null when it is gone).
    QWidget *changedWindow() const;
    static QWidget *windowOf(const Arrival &arrival);
    bool isSliding(double t) const;
    // Whether `press`, made at `made`, on `widget` is held off (see the top).
    bool holds(const QWidget *widget, const QMouseEvent *press, double made);
    // Whether `press` is the second of a double click whose first press made the last change.
    bool isSecondPress(const QMouseEvent *press, double t) const;
    bool isLeaving(const QWidget *widget);
    // Whether `widget` lies in a view stacked above `arrival`, which it left as it was.
    static bool staysAbove(const Arrival &arrival, const QWidget *widget);
    // `watched` has an event of `type`: when it is a window drawing a frame, what waits for one
    // there shows now.
    void framing(QObject *watched, QEvent::Type type);
    // Asks for a frame of what waits for one.
    void awaitFrame(Arrival &arrival);
    // Drops the changes that no press can be held by any more.
    void forget(double t);
    // A change of what `view` shows (a window: all it shows), coming as `coming` says, in the
    // place of `from` (may be null).
    void arrive(QWidget *view, Coming coming, QWidget *from = nullptr);
    // Keeps `arrival` in mind when its window is away or perhaps covered.
    void noteUnseen(const Arrival &arrival, QWidget *from);
    // `window` is back in the merchant's sight: what came there meanwhile holds presses made from
    // `slack` on, from the frame that shows it.
    void showUnseen(QWidget *window, double slack);
    // A press made at `made` on `window` was let through: the merchant is looking at it.
    void lookedAt(const QWidget *window, double made);
    // Takes awaitsFrame() in: the frames drawn are looked at while it holds.
    void updateAwaitingFrame();
    // Reads the window system's time unless it was read a moment ago.
    void readWindowSystemTime(double t);
    // Whether an input made at `made` on `widget` is held off by a change it could not have seen.
    bool heldByArrival(const QWidget *widget, double made);
    // The verdict on `event` when it is a press already decided on its way here.
    const Press *decided(const QWidget *widget, const QMouseEvent *event) const;
    bool pressEvent(QWidget *widget, const QMouseEvent *event, double made);
    // A mouse event on its way to a window of widgets, before any widget has it.
    bool windowMouseEvent(QWindow *window, QMouseEvent *event);
    bool widgetPress(QWidget *widget, const QMouseEvent *event);
    bool keyEvent(QWidget *widget, QKeyEvent *event);
    // Takes the press from `watched` and the views around it, then sends `watched` the release
    // of that press far outside every widget.
    void releaseAway(QWidget *watched, const QMouseEvent *release);
    // Sends the keys held during a slide to where the focus is now.
    void sendHeldKeys();

    struct HeldKey {
        std::unique_ptr<QKeyEvent> event;
        QPointer<QWidget> window; // where it went for want of a focused widget
    };

    bool raised_ = false;
    bool changedSincePress_ = false; // a page changed since the last press let through
    bool heldAcross_ = false;   // a button was down when the page changed
    bool dropRelease_ = false;  // a press was dropped: its moves and release go too
    bool firstHeld_ = false;    // the last press that began a click was held off
    Qt::MouseButtons buttons_;  // the buttons down after the last mouse event seen
    bool sending_ = false;
    std::weak_ptr<Clock> clock_; // the clock the times below come from
    int slides_ = 0;             // slides running
    double slideUntil_ = -1e12;  // when the last slide begun is due to end
    double pressedAt_ = -1e12;   // when the last press that was let through came
    quint64 pressedStamp_ = 0;   // its time stamp from the window system (ms; 0: none)
    QPointF pressedPos_;         // where it was, on the screen
    WindowSystemClock stamps_;     // the window system's stamps on the clock's time line
    QSet<int> droppedKeys_;        // keys whose press was held off: their repeats and release go too
    Press press_;                  // the last press decided
    std::vector<Arrival> arrivals_; // oldest first
    std::vector<Unseen> unseen_;    // oldest first
    bool awaitingFrame_ = false;    // awaitsFrame(), as last taken in
    QPointer<QWidget> arriving_;      // the view that came in the last change
    QPointer<QWidget> changed_;       // the view that came (else went) in the last change
    QPointer<QWidget> changedWindow_; // its window at the time
    QList<QPointer<QWidget>> leaving_;
    std::vector<HeldKey> heldKeys_;
    Timer keysTimer_;
};

} // namespace kit
