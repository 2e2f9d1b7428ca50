#pragma once

#include "kit/core/Timer.h"

#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QMouseEvent;

namespace kit {

class Clock;

// Keeps a click on the page it was meant for. A click that opens or closes a page ends its
// gesture there: what else that gesture brings acts on neither the page it was made on nor the
// page that took its place. That is the second click of a double click (its press, the
// double-click event and its release), and the release of a button still held when the page
// changed, which ends that press away from every control (a scroll view is told first that
// the press was taken from it, QEvent::UngrabMouse, and stops where it is: no glide; a control
// takes the release as one outside itself: nothing is tapped).
//
// A page that took the place of the one under the pointer takes no press until the merchant
// has had time to see it: while a page slides in or out, no view of its window takes a press
// or a wheel turn; once it stands, presses wait kSettleSeconds more, and until kGestureSeconds
// after the last press meant for the page before (the second click of a slightly slow double
// click; the time between two presses is read from their window-system time stamps where they
// carry them, so that a press the app gets to late is not taken for a later one). A press
// held off is dropped with its moves and release; the next press is a new gesture. A click on
// a page that has stood still acts at once.
//
// Keys typed while a page slides in reach it: at once when they go to it already (a field of it
// with the focus), else once it stands, in order, to where the focus is then; a view that leaves
// the screen takes no input.
//
//   kit::InputFence::shared()->pageChanging(fromView); // kit's containers; pages never need to
//
// Navigation controllers, presented pages, windows whose root page changes, overlay windows
// that show or hide and dialogs that open or close call pageChanging(); kit's page slides call
// slideBegan() and slideEnded(). Whatever else puts new content in the place of the content
// under the pointer (the pop-up's next card) calls pageChanging() too. The fence follows the
// app's input from its first call on and reads the time from kit::Clock. Main thread only.
class InputFence : public QObject {
    Q_OBJECT
public:
    // How long a page that replaced the one under the pointer stands before it takes a press.
    static constexpr double kSettleSeconds = 0.5;
    // How long after a press meant for the page before a press is still taken as part of it.
    static constexpr double kGestureSeconds = 0.75;

    static InputFence *shared();

    // The page on screen is about to change; `leaving` (may be null) is the view that goes away
    // or under, `arriving` (may be null) the one that comes (it takes input again, should it
    // have left before). Unless a slide follows, the new page stands from now.
    void pageChanging(QWidget *leaving, QWidget *arriving = nullptr);
    // A page slides in or out for `seconds`; the new page stands when the last slide running
    // has ended.
    void slideBegan(double seconds);
    void slideEnded();

    // Whether the rest of the current gesture is held off (a page changed since its press).
    bool isRaised() const { return raised_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputFence();
    // Monotonic seconds of the shared clock; the times kept are forgotten when it was replaced.
    double now();
    // The window of the last change (null when it is gone).
    QWidget *changedWindow() const;
    bool isSliding(double t) const;
    // Whether `press` on `widget` is held off (a page slides in its window, or has not stood
    // long enough).
    bool holds(const QWidget *widget, const QMouseEvent *press);
    bool isLeaving(const QWidget *widget);
    bool pressEvent(QWidget *widget, const QMouseEvent *event);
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
    Qt::MouseButtons buttons_;  // the buttons down after the last mouse event seen
    bool sending_ = false;
    std::weak_ptr<Clock> clock_; // the clock the times below come from
    int slides_ = 0;             // slides running
    double slideUntil_ = -1e12;  // when the last slide begun is due to end
    double stoodAt_ = -1e12;     // when the page on screen last stood
    double pressedAt_ = -1e12;   // when the last press that was let through came
    quint64 pressedStamp_ = 0;   // its time stamp from the window system (ms; 0: none)
    QPointer<QWidget> arriving_;      // the view that came in the last change
    QPointer<QWidget> changed_;       // the view that came (else went) in the last change
    QPointer<QWidget> changedWindow_; // its window at the time
    QList<QPointer<QWidget>> leaving_;
    std::vector<HeldKey> heldKeys_;
    Timer keysTimer_;
};

} // namespace kit
