#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

namespace kit {

// A gesture recogniser attached to a view: it watches the mouse and touch input that lands on
// the view or on any view inside it, decides whether its gesture happened, and emits
// triggered().
//
//   auto *tap = new kit::TapGesture(view);          // owned by the view
//   connect(tap, &kit::Gesture::triggered, this, [this] { close(); });
//   auto *doubleTap = new kit::TapGesture(view, 2);
//   tap->requireFailureOf(doubleTap);               // a single tap waits until no double tap
//
// States follow one touch sequence (first press to last release): Possible, then for a
// discrete gesture (tap, swipe) Ended or Failed; for a continuous one (pan, pinch) Began,
// Changed…, then Ended or Cancelled, or Failed before it began. triggered() is emitted on
// Ended for discrete gestures and on Began, Changed, Ended and Cancelled for continuous ones;
// state() tells which. After the sequence the gesture is Possible again.
//
// Rules between gestures:
//  - requireFailureOf(other): this gesture may not end (or begin) while `other` can still
//    recognise the same input; it waits, goes on once `other` failed, and fails if `other`
//    succeeds. A gesture that does not take part in the current input counts as failed.
//  - Only one gesture recognises a given input: when one ends or begins, every other gesture
//    still possible for that input fails.
//  - Taps leave taps on buttons and other controls inside their view to those controls.
// Mouse input counts as one touch; QTouchEvents give several (the view accepts touch events
// once it has a gesture, and touch input taken by a gesture is not passed on to widgets).
// Time limits (the interval between the taps of a multi-tap, a swipe's duration) are measured
// with kit::Clock and kit::Scheduler::main(). Main thread only.
class Gesture : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };

    explicit Gesture(QWidget *view);
    ~Gesture() override;

    QWidget *view() const;
    State state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    // Disabling during a gesture cancels it (continuous) or fails it.
    void setEnabled(bool enabled);
    void requireFailureOf(Gesture *other);

    // Where the touches are (their centre), in the view's coordinates; the last place touched
    // once they lifted.
    QPointF location() const;
    int touchCount() const { return int(touches_.size()); }

signals:
    void triggered();

protected:
    struct Touch {
        int id;
        QPointF global;
    };
    virtual void touchesBegan(const QList<Touch> &touches) = 0;
    virtual void touchesMoved(const QList<Touch> &touches) = 0;
    // Called after the ended touches were removed from activeTouches().
    virtual void touchesEnded(const QList<Touch> &touches) = 0;
    virtual void touchesCancelled();
    // Back to the start, after a sequence that ended, failed or was cancelled.
    virtual void resetGesture() {}
    virtual bool isContinuous() const { return false; }
    virtual bool yieldsToControls() const { return false; }

    void setState(State state);
    bool isWaitingForFailure() const { return pending_; }
    const QHash<int, QPointF> &activeTouches() const { return touches_; }
    QPointF centroid() const; // global

private:
    friend class GestureDispatcher;
    void deliverBegan(const QList<Touch> &touches);
    void deliverMoved(const QList<Touch> &touches);
    void deliverEnded(const QList<Touch> &touches);
    void deliverCancelled();
    void apply(State state);
    // 1: may go on, 0: must wait, -1: must fail
    int requirementVerdict() const;
    bool resolvePending(); // true when it decided
    void resetInternal();
    bool isFinal() const;

    State state_ = State::Possible;
    State wanted_ = State::Possible;
    bool pending_ = false;
    bool enabled_ = true;
    QHash<int, QPointF> touches_;
    QPointF lastGlobal_;
    QList<QPointer<Gesture>> required_;
};

} // namespace kit
