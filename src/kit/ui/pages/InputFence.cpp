#include "kit/ui/pages/InputFence.h"

#include "kit/core/Clock.h"
#include "kit/ui/windows/WindowSight.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Far outside every widget and screen: a release there ends its press without acting.
constexpr double kAway = -1e6;
// A slide whose end never came (its animation was dropped) holds input no longer than this
// beyond its time.
constexpr double kSlideGrace = 1.0;
constexpr double kLongAgo = -1e12;
// A change is kept this long after its hold, for presses that come late (a press later than this
// is judged as made when it is handled: kit::WindowSystemClock).
constexpr double kLongestDelay = WindowSystemClock::kOtherReckoning;
// A press or key after this long without a reading of the window system's time reads it first,
// so that the stamps keep their place on the clock's time line however seldom something comes.
constexpr double kReadAgainSeconds = 10.0;
// The changes kept at most, oldest dropped first: a press looks at each.
constexpr size_t kMostArrivals = 16;

bool isExposed(const QWidget *window)
{
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    return handle && handle->isExposed();
}

bool isSecondClick(const QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) return true;
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<const QMouseEvent *>(event)->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
}

// Whether `widget` takes typed text.
bool takesText(const QWidget *widget) { return widget->testAttribute(Qt::WA_InputMethodEnabled); }

// Whether `event` acts on what has the focus, as a click would: presses a control (Space, Return,
// Enter, Select), sends a form (Return in a one-line field) or closes what shows (Escape). Space
// typed into a text, and Return into a text of many lines, only type; keys that move the focus or
// type act on nothing.
bool keyActs(const QWidget *widget, const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return !(takesText(widget) && widget->inputMethodHints().testFlag(Qt::ImhMultiLine));
    case Qt::Key_Select:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Space:
        return !takesText(widget);
    default:
        return false;
    }
}

// The widget window that `window` shows (null for any other window).
QWidget *widgetOf(const QWindow *window)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return w;
    return nullptr;
}

// The views of `changed`'s window that lie above it. The window's children lie in the order they
// are stacked: those after the one that holds `changed` lie above it.
QList<QPointer<QWidget>> viewsAbove(QWidget *changed)
{
    QList<QPointer<QWidget>> above;
    if (!changed || changed->isWindow()) return above;
    QWidget *top = changed->window();
    QWidget *branch = changed;
    while (branch->parentWidget() != top) branch = branch->parentWidget();
    bool past = false;
    for (QObject *child : top->children()) {
        if (child == branch) {
            past = true;
        } else if (past && child->isWidgetType()) {
            auto *w = static_cast<QWidget *>(child);
            if (w->isVisible() && !w->isWindow()) above.append(w);
        }
    }
    return above;
}

} // namespace

InputFence *InputFence::shared()
{
    static InputFence *fence = new InputFence; // lives for the process
    return fence;
}

InputFence::InputFence()
{
    // What came while a window was away, the merchant sees when it is back: it holds his presses
    // and keys from then on, as a card that came by itself does. What he saw before he left takes
    // them at once.
    WindowSight *sight = WindowSight::shared();
    connect(sight, &WindowSight::cameIntoSight, this, [this](QWidget *window) { showUnseen(window, 0); });
    // Where the window system cannot say whether a window was covered, it becoming the active
    // one is the sign that what came meanwhile may be seen only now. Not for a press made before
    // that (the click that brought the window forward): it was aimed at what the merchant saw of
    // the window beside his other work, and it acts as it would have there.
    connect(sight, &WindowSight::cameForward, this, [this](QWidget *window) { showUnseen(window, kForwardSlack); });
    // The release of a key held off goes elsewhere once another program has the focus.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) droppedKeys_.clear();
        });
    }
}

void InputFence::noteUnseen(const Arrival &arrival, QWidget *from)
{
    // A page announced before it is put in its window comes where the view it replaces was.
    QWidget *view = arrival.view;
    QWidget *window = view && !view->parentWidget() && from ? from->window() : windowOf(arrival);
    WindowSight *sight = WindowSight::shared();
    // Away from his sight (as the window system says), or perhaps covered though in sight (as
    // activation guesses where it cannot say); a window not shown yet is neither.
    if (!window || !(sight->isAway(window) || (sight->isInSight(window) && sight->mayBeCovered(window)))) return;
    unseen_.push_back({view, window});
    if (unseen_.size() > kMostArrivals) unseen_.erase(unseen_.begin());
}

void InputFence::showUnseen(QWidget *window, double slack)
{
    const double t = now();
    forget(t);
    QList<QWidget *> views;
    bool whole = false;
    for (auto it = unseen_.begin(); it != unseen_.end();) {
        if (it->window && it->window != window) {
            ++it;
            continue;
        }
        // A view that went (a dialog that closed, a page that left) uncovered what lay beneath:
        // the whole window is new to him then.
        QWidget *view = it->window ? it->view.data() : nullptr;
        if (it->window && (!view || !view->isVisible())) whole = true;
        else if (view && !views.contains(view)) views.append(view);
        it = unseen_.erase(it);
    }
    if (whole) views = {window};
    for (QWidget *view : std::as_const(views)) {
        arrive(view, Coming::ByItself);
        arrivals_.back().heldFrom = t + slack;
    }
}

double InputFence::now()
{
    // Times read from another clock (one put in place since) say nothing about this one's.
    std::shared_ptr<Clock> clock = Clock::shared();
    if (clock_.lock() != clock) {
        clock_ = clock;
        pressedAt_ = kLongAgo;
        pressedStamp_ = 0;
        press_ = {};
        stamps_.forget();
        arrivals_.clear();
        awaitingFrame_ = false;
        slideUntil_ = kLongAgo;
        slides_ = 0;
    }
    return clock->monotonicSeconds();
}

double InputFence::madeAt(const QInputEvent *event, double handledAt)
{
    return stamps_.madeAt(event->timestamp(), handledAt);
}

void InputFence::readWindowSystemTime(double t)
{
    // Where the merchant's input came seldom, the distance between the stamps and the clock is
    // read anew before it is judged.
    if (!stamps_.readSince(t, kReadAgainSeconds)) stamps_.read();
}

void InputFence::pageChanging(QWidget *leaving, QWidget *arriving, Coming coming)
{
    // (Again) the application's first filter: what it drops, no other filter (a gesture
    // recogniser) sees either.
    if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
    raised_ = true;
    changedSincePress_ = true;
    heldAcross_ = buttons_ != Qt::NoButton && !dropRelease_;
    leaving_.removeAll(nullptr);
    if (arriving)
        leaving_.removeIf([arriving](const QPointer<QWidget> &w) { return w == arriving || arriving->isAncestorOf(w); });
    if (leaving && leaving != arriving && !leaving_.contains(leaving)) leaving_.append(leaving);
    // The window it happens in: found through the arriving view once that is in place.
    arriving_ = arriving;
    changed_ = arriving ? arriving : leaving;
    changedWindow_ = changed_ ? changed_->window() : nullptr;
    forget(now());
    arrive(changed_, coming, leaving);
}

void InputFence::arrive(QWidget *view, Coming coming, QWidget *from)
{
    if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
    Arrival arrival;
    arrival.cameAt = now();
    arrival.view = view;
    arrival.window = view ? view->window() : nullptr;
    arrival.above = viewsAbove(view);
    arrival.settle = coming == Coming::ByItself ? kUnaskedSettleSeconds : kSettleSeconds;
    awaitFrame(arrival);
    noteUnseen(arrival, from);
    arrivals_.push_back(std::move(arrival));
}

void InputFence::slideBegan(double seconds)
{
    const double t = now();
    ++slides_;
    slideUntil_ = std::max(slideUntil_, t + seconds);
    if (!arrivals_.empty()) arrivals_.back().sliding = true;
}

void InputFence::slideEnded()
{
    const double t = now();
    if (slides_ > 0) --slides_;
    if (slides_ > 0) return;
    // What slid in stands now, and is seen from the frame that shows it standing.
    for (Arrival &arrival : arrivals_) {
        if (!arrival.sliding) continue;
        arrival.sliding = false;
        arrival.cameAt = t;
        awaitFrame(arrival);
    }
    if (!heldKeys_.empty()) keysTimer_.start(0, [this] { sendHeldKeys(); });
}

void InputFence::awaitFrame(Arrival &arrival)
{
    arrival.shown = false;
    // Looked for in every frame drawn until it shows: the view may come into its window only
    // after it was announced.
    awaitingFrame_ = true;
    // Something to draw, so that a frame comes even where the change itself dirtied nothing.
    if (QWidget *view = arrival.view; view && view->isVisible()) view->update();
    else if (QWidget *window = windowOf(arrival)) window->update();
}

void InputFence::framing(QObject *watched, QEvent::Type type)
{
    // A window of widgets draws a frame when it is asked to (an UpdateRequest) and when the window
    // system shows it or asks for its pixels (an Expose or a Paint of its QWindow). A picture taken
    // of a view paints widgets too, but draws no frame.
    QWidget *window = nullptr;
    if (watched->isWindowType()) window = widgetOf(static_cast<QWindow *>(watched));
    else if (type == QEvent::UpdateRequest && watched->isWidgetType()) window = static_cast<QWidget *>(watched);
    bool showed = false;
    if (window && window->isWindow() && isExposed(window)) {
        const double t = now();
        for (Arrival &arrival : arrivals_) {
            if (arrival.shown || windowOf(arrival) != window) continue;
            arrival.shown = true;
            arrival.shownAt = t;
            showed = true;
        }
    }
    // Also when nothing showed: what waited may be in a window that was hidden meanwhile.
    updateAwaitingFrame();
    // The window system's time, read as what came is drawn: a press made a moment after it is
    // then put in its place on the clock's time line, however late the program gets to it.
    if (showed) stamps_.read();
}

bool InputFence::awaitsFrame() const
{
    // Only a window the window system shows draws frames: what came in another waits for it
    // to be shown (an Expose) and counts from when it came meanwhile.
    return std::any_of(arrivals_.begin(), arrivals_.end(), [](const Arrival &a) {
        const QWidget *window = windowOf(a);
        return !a.shown && window && isExposed(window);
    });
}

void InputFence::updateAwaitingFrame()
{
    awaitingFrame_ = awaitsFrame();
}

void InputFence::forget(double t)
{
    arrivals_.erase(std::remove_if(arrivals_.begin(), arrivals_.end(),
                                   [t](const Arrival &a) {
                                       // What came where no frame shows it counts from when it came.
                                       const double seen = a.shown ? a.shownAt : a.cameAt;
                                       const bool showing = a.shown || !isExposed(windowOf(a));
                                       return !windowOf(a) ||
                                              (showing && !a.sliding && seen + a.settle + kLongestDelay < t);
                                   }),
                    arrivals_.end());
    if (arrivals_.size() >= kMostArrivals) arrivals_.erase(arrivals_.begin(), arrivals_.end() - (kMostArrivals - 1));
    updateAwaitingFrame();
}

QWidget *InputFence::changedWindow() const { return changed_ ? changed_->window() : changedWindow_.data(); }

QWidget *InputFence::windowOf(const Arrival &arrival)
{
    return arrival.view ? arrival.view->window() : arrival.window.data();
}

bool InputFence::isSliding(double t) const { return slides_ > 0 && t < slideUntil_ + kSlideGrace; }

bool InputFence::holds(const QWidget *widget, const QMouseEvent *press, double made)
{
    return heldByArrival(widget, made) || (changedSincePress_ && isSecondPress(press, now()));
}

bool InputFence::heldByArrival(const QWidget *widget, double made)
{
    const double t = now();
    for (const Arrival &arrival : arrivals_) {
        QWidget *window = windowOf(arrival);
        if (widget->window() != window || made < arrival.heldFrom) continue;
        // Seen from the first frame that showed it since it came (or stood); not while it slides.
        // A window the window system does not show draws no frame (nor gets the merchant's
        // presses): what came there counts from when it came.
        const bool sliding = arrival.sliding && isSliding(t);
        bool seen = arrival.shown && !sliding;
        double shownAt = arrival.shownAt;
        if (!seen && !sliding && !isExposed(window)) {
            seen = true;
            shownAt = arrival.cameAt;
        }
        if ((!seen || made < shownAt + arrival.settle) && !staysAbove(arrival, widget)) return true;
    }
    return false;
}

bool InputFence::isSecondPress(const QMouseEvent *press, double t) const
{
    // Where the merchant clicked twice: a press elsewhere is aimed at what he sees there now.
    const QPointF apart = press->globalPosition() - pressedPos_;
    const int reach = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    if (std::abs(apart.x()) > reach || std::abs(apart.y()) > reach) return false;
    // How long after the last press this one came: by the times the window system stamped on
    // both (when the merchant pressed, however late the app got to them), else by the clock.
    const quint64 stamp = press->timestamp();
    const double since = stamp != 0 && pressedStamp_ != 0 && stamp >= pressedStamp_ ? double(stamp - pressedStamp_) / 1000.0
                                                                                    : t - pressedAt_;
    return since < kGestureSeconds;
}

bool InputFence::staysAbove(const Arrival &arrival, const QWidget *widget)
{
    // Where the change lies now, while it is still there (a page comes into its place only after
    // it was announced); else where it lay.
    const QList<QPointer<QWidget>> above =
        arrival.view && !arrival.view->isWindow() ? viewsAbove(arrival.view) : arrival.above;
    for (const QPointer<QWidget> &w : above)
        if (w && w->isVisible() && (w == widget || w->isAncestorOf(widget))) return true;
    return false;
}

bool InputFence::isLeaving(const QWidget *widget)
{
    // A view whose slide ended is hidden (or gone), and takes no input anyway.
    leaving_.removeIf([](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
    for (const QPointer<QWidget> &w : std::as_const(leaving_))
        if (w == widget || w->isAncestorOf(widget)) return true;
    return false;
}

void InputFence::releaseAway(QWidget *watched, const QMouseEvent *release)
{
    sending_ = true;
    // The press is taken from the views it went to: a scroll view ends its drag where it is,
    // without reading the far release as a flick.
    for (QWidget *w = watched; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QEvent ungrab(QEvent::UngrabMouse);
        QCoreApplication::sendEvent(w, &ungrab);
    }
    const QPointF away(kAway, kAway);
    QMouseEvent e(QEvent::MouseButtonRelease, away, away, away, release->button(), release->buttons(), release->modifiers());
    QCoreApplication::sendEvent(watched, &e);
    sending_ = false;
}

void InputFence::sendHeldKeys()
{
    if (isSliding(now())) return; // another slide began: they wait for its end
    std::vector<HeldKey> keys = std::move(heldKeys_);
    heldKeys_.clear();
    for (HeldKey &held : keys) {
        if (!held.window) continue; // its window is gone
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != held.window) target = held.window;
        sending_ = true;
        QCoreApplication::sendEvent(target, held.event.get());
        sending_ = false;
    }
}

bool InputFence::pressEvent(QWidget *widget, const QMouseEvent *event, double made)
{
    const bool second = isSecondClick(event);
    // The second press of a double click goes with its first: dropped while the rest of that
    // press is, or when the first made a change; one whose first press was held off is taken on
    // its own (a double click on a page that had not stood yet acts once, when it has).
    const bool secondHeld = second && (dropRelease_ || (raised_ && !firstHeld_));
    if (secondHeld || holds(widget, event, made) || isLeaving(widget)) {
        if (!second) firstHeld_ = true;
        dropRelease_ = true;
        buttons_ = Qt::NoButton; // what follows of this press is dropped with it
        return true;
    }
    lookedAt(widget->window(), made);
    if (!second) {
        // A press of its own: a new gesture.
        firstHeld_ = false;
        raised_ = false;
        heldAcross_ = false;
        dropRelease_ = false;
        changedSincePress_ = false;
        pressedAt_ = now();
        pressedStamp_ = event->timestamp();
        pressedPos_ = event->globalPosition();
    }
    buttons_ = event->buttons();
    return false;
}

void InputFence::lookedAt(const QWidget *window, double made)
{
    // A press on a window that may have been covered shows that the merchant sees it: what came
    // there before is no longer new to him when it comes forward, nor after.
    unseen_.erase(std::remove_if(unseen_.begin(), unseen_.end(),
                                 [window](const Unseen &u) { return !u.window || u.window == window; }),
                  unseen_.end());
    arrivals_.erase(std::remove_if(arrivals_.begin(), arrivals_.end(),
                                   [&](const Arrival &a) { return windowOf(a) == window && made < a.heldFrom; }),
                    arrivals_.end());
    updateAwaitingFrame();
}

const InputFence::Press *InputFence::decided(const QWidget *widget, const QMouseEvent *event) const
{
    if (!press_.at || press_.type != event->type() || press_.stamp != event->timestamp() ||
        press_.global != event->globalPosition().toPoint())
        return nullptr;
    // Qt hands it on from its window to a widget of it, and from a widget that ignores it to
    // that widget's parent.
    const bool handedOn = press_.at->isWindowType() ? widget->window()->windowHandle() == press_.at.data()
                                                    : press_.at->parent() == widget;
    return handedOn ? &press_ : nullptr;
}

bool InputFence::widgetPress(QWidget *widget, const QMouseEvent *event)
{
    if (const Press *press = decided(widget, event)) {
        press_.at = widget;
        return press->held;
    }
    const double t = now();
    const bool held = pressEvent(widget, event, madeAt(event, t));
    press_ = {event->type(), event->timestamp(), event->globalPosition().toPoint(), held, widget};
    return held;
}

bool InputFence::windowMouseEvent(QWindow *window, QMouseEvent *event)
{
    const double t = now();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        readWindowSystemTime(t);
    // Every event the window system stamped tells how late the app gets to them.
    const double made = madeAt(event, t);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The application gives the keyboard focus to the widget pressed before any filter of
        // that widget's sees the press: decided here, a press held off moves no focus. Where Qt
        // sends it elsewhere than to the widget under it (a pop-up menu open, a widget holding the
        // mouse), it is decided at that widget.
        press_ = {};
        if (QApplication::activePopupWidget() || QWidget::mouseGrabber()) return false;
        QWidget *top = widgetOf(window);
        if (!top) return false;
        QWidget *target = top->childAt(event->position().toPoint());
        const bool held = pressEvent(target ? target : top, event, made);
        press_ = {event->type(), event->timestamp(), event->globalPosition().toPoint(), held, window};
        return held;
    }
    case QEvent::MouseMove:
        return event->buttons() != Qt::NoButton && dropRelease_;
    case QEvent::MouseButtonRelease:
        if (!dropRelease_) return false;
        if (event->buttons() == Qt::NoButton) dropRelease_ = false;
        return true;
    default:
        return false;
    }
}

bool InputFence::keyEvent(QWidget *widget, QKeyEvent *event)
{
    // A press of a key whose press was held off, not a repeat of it: its release went elsewhere
    // (another program had the focus meanwhile), and this press is one of its own.
    if (event->type() == QEvent::KeyPress && !event->isAutoRepeat()) droppedKeys_.remove(event->key());
    if (event->type() == QEvent::KeyRelease && droppedKeys_.contains(event->key())) {
        // The release of a key whose press was held off (a control that acts on the release).
        if (!event->isAutoRepeat()) droppedKeys_.remove(event->key());
        return true;
    }
    if (event->isAutoRepeat()) {
        if (raised_ || droppedKeys_.contains(event->key())) return true; // held down since before
    } else if (event->type() == QEvent::KeyPress) {
        raised_ = false;
    }
    const double t = now();
    if (event->type() != QEvent::KeyRelease && keyActs(widget, event)) {
        // A key that would act obeys the holds a press obeys: typed before the merchant could see
        // what came, it was aimed at what was there before. Its shortcut is held off too (the
        // override accepted), and so are its repeats and release.
        if (event->type() == QEvent::KeyPress) readWindowSystemTime(t);
        if (heldByArrival(widget, madeAt(event, t))) {
            if (event->type() == QEvent::KeyPress) droppedKeys_.insert(event->key());
            else event->accept();
            return true;
        }
    }
    QWidget *window = changedWindow();
    if (window && widget->window() == window && isSliding(t)) {
        // A key for the page on its way in goes to it at once (a field of it that has the
        // focus); one for the page leaving, or for no page (the focus left with the page
        // that went), waits for the new page to stand and then goes where its focus is then,
        // and so does every key after it. The override is accepted, so that no shortcut
        // takes the key meanwhile.
        const bool leaving = isLeaving(widget);
        const bool arriving = !leaving && arriving_ && (widget == arriving_ || arriving_->isAncestorOf(widget));
        if (arriving && heldKeys_.empty()) return false;
        if (event->type() != QEvent::ShortcutOverride)
            heldKeys_.push_back({std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(event->clone())), window});
        event->accept();
        return true;
    }
    return isLeaving(widget);
}

bool InputFence::eventFilter(QObject *watched, QEvent *event)
{
    if (sending_) return false;
    // The application's filter sees every object's events, objects still being made and the web
    // engine's inner ones included: it looks at the object only for input, which goes to widgets
    // and windows.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        break;
    case QEvent::Expose:
        // A window the window system shows now may have what waits for it to be shown.
        if (!arrivals_.empty()) updateAwaitingFrame();
        [[fallthrough]];
    case QEvent::UpdateRequest:
    case QEvent::Paint:
        if (awaitingFrame_) framing(watched, event->type());
        return false;
    default:
        return false;
    }
    if (!watched->isWidgetType()) {
        if (event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
            event->type() == QEvent::ShortcutOverride || !watched->isWindowType())
            return false;
        return windowMouseEvent(static_cast<QWindow *>(watched), static_cast<QMouseEvent *>(event));
    }
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return widgetPress(widget, static_cast<const QMouseEvent *>(event));
    case QEvent::MouseMove: {
        const auto *me = static_cast<const QMouseEvent *>(event);
        if (me->buttons() != Qt::NoButton && (dropRelease_ || heldAcross_)) return true;
        return isLeaving(widget);
    }
    case QEvent::MouseButtonRelease: {
        const auto *me = static_cast<const QMouseEvent *>(event);
        if (dropRelease_) {
            if (me->buttons() == Qt::NoButton) dropRelease_ = false;
            return true;
        }
        buttons_ = me->buttons();
        if (heldAcross_) {
            if (me->buttons() == Qt::NoButton) heldAcross_ = false;
            releaseAway(widget, me);
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return keyEvent(widget, static_cast<QKeyEvent *>(event));
    case QEvent::Wheel: {
        QWidget *window = changedWindow();
        if (window && widget->window() == window && isSliding(now())) return true;
        return isLeaving(widget);
    }
    default:
        return false;
    }
}

} // namespace kit
