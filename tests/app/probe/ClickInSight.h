#pragma once

// How the probe clicks (ProgramProbe.cpp): as a person can, on what is in sight and has been for
// a moment. Apart from the probe so that a test can drive it with a clock of its own.
//
//   probe::ClickInSight::start(closeButton, card, probe::kLookNs, clock, [](probe::ClickInSight::Outcome o) { … });
//
// Qt only (the probe knows nothing of the program). Main thread only.

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace probe {

// How long a person looks at what came before clicking on it.
constexpr qint64 kLookNs = 1000000000;

// The time a click waits by.
class ProbeClock {
public:
    virtual ~ProbeClock() = default;
    // Monotonic nanoseconds.
    virtual qint64 nanoseconds() = 0;
    // Runs `fn` once `ns` have passed, unless `context` is gone by then.
    virtual void singleShot(qint64 ns, QObject *context, std::function<void()> fn) = 0;
};

// Whether a press at the centre of `widget` comes to it: no other widget of its window lies over
// that point (an overlay window, a dialog, a card above it), as the window system finds the
// widget under the pointer. A centre outside its window (a page of a paging view not scrolled
// to) has nothing over it.
inline bool inReach(const QWidget *widget)
{
    QWidget *top = widget->window();
    const QWidget *hit = top->childAt(widget->mapTo(top, widget->rect().center()));
    return !hit || hit == widget || widget->isAncestorOf(hit);
}

// Sends a press and its release to the centre of `widget`; whether the press came to it. A
// widget's own filters see an event after the application's: a press that a filter of the
// program took (one that holds input while a page changes) never comes to them.
inline bool click(QWidget *widget)
{
    class PressSeen : public QObject {
    public:
        bool seen = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress) seen = true;
            return false;
        }
    };
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    PressSeen seen;
    widget->installEventFilter(&seen);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    widget->removeEventFilter(&seen);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    return seen.seen;
}

// Clicks `target` once `shown` (what is read before the click: the card under a close button;
// the target itself by default) has been in sight for `lookNs`: shown, with nothing over it or
// over the target (inReach). What is covered is out of sight, and its time starts again when it
// comes out: a dialog under the pop-up's card is not clicked through the card, nor the moment
// the card has gone. The time in sight is kept on `shown` (property "belvixProbeInSight",
// monotonic ns), where whoever saw it first (its first frame) may have set it; unset, it starts
// when the click is asked for. `done` runs once, after the click or when the target has gone.
class ClickInSight : public QObject {
public:
    enum class Outcome {
        Clicked,
        Dropped, // the press never came to the target: the program took it on the way
        Gone,    // the target went (or hid) before it could be clicked
    };

    static void start(QWidget *target, QWidget *shown, qint64 lookNs, ProbeClock &clock, std::function<void(Outcome)> done)
    {
        auto *click = new ClickInSight(target, shown ? shown : target, lookNs, clock, std::move(done));
        click->attempt();
    }

    static constexpr const char *kInSight = "belvixProbeInSight";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Something came or went: what lies over the target may have changed. Looked at on the
        // next turn, never in the middle of the program's own showing or hiding.
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType() && !recheckQueued_) {
            recheckQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    recheckQueued_ = false;
                    attempt();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    ClickInSight(QWidget *target, QWidget *shown, qint64 lookNs, ProbeClock &clock, std::function<void(Outcome)> done)
        : QObject(qApp), target_(target), shown_(shown), lookNs_(lookNs), clock_(clock), done_(std::move(done))
    {
        qApp->installEventFilter(this);
    }

    void attempt()
    {
        if (finished_) return;
        if (!target_ || !target_->isVisible() || !shown_ || !shown_->isVisible()) {
            finish(Outcome::Gone);
            return;
        }
        ++generation_; // a wait asked for before this look is over
        if (!inReach(target_) || !inReach(shown_)) {
            if (shown_->property(kInSight).toLongLong() != 0) shown_->setProperty(kInSight, 0);
            return; // until something over it goes
        }
        const qint64 now = clock_.nanoseconds();
        qint64 seen = shown_->property(kInSight).toLongLong();
        if (seen == 0) {
            seen = now;
            shown_->setProperty(kInSight, now);
        }
        if (now < seen + lookNs_) {
            clock_.singleShot(seen + lookNs_ - now, this, [this, generation = generation_] {
                if (generation == generation_) attempt();
            });
            return;
        }
        finish(click(target_) ? Outcome::Clicked : Outcome::Dropped);
    }

    void finish(Outcome outcome)
    {
        finished_ = true;
        qApp->removeEventFilter(this);
        deleteLater();
        if (done_) done_(outcome);
    }

    QPointer<QWidget> target_;
    QPointer<QWidget> shown_;
    const qint64 lookNs_;
    ProbeClock &clock_;
    std::function<void(Outcome)> done_;
    quint64 generation_ = 0;
    bool recheckQueued_ = false;
    bool finished_ = false;
};

} // namespace probe
