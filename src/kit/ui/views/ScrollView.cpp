/*
 * Implements a scroll view whose content is a child View placed at the negated offset. Every
 * offset change goes through applyOffset, which moves the content, refreshes the indicators and
 * notifies the subclass hook, the signal and the delegate. Timed motion (animations, decelerations
 * and zooms) runs on a repeating timer that calls tick, with motion_ telling which kind is
 * running; finishScrolling or stopScrolling ends it. A mouse drag records recent samples, then
 * endDrag uses the release velocity to stop, animate back into range or to a page, or glide. A
 * drag this view cannot use is handed to an outer scroll view through synthesized events. Keys and
 * the wheel scroll by lines, screens or pages.
 */
#include "kit/ui/views/ScrollView.h"

#include "kit/core/Clock.h"
#include "kit/ui/Focus.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/views/ScrollViewIndicators.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {

namespace {
// Period of the motion timer: sixty ticks a second.
constexpr double kTick = 1.0 / 60;
// The pointer must move this far along a scrollable axis before a drag begins.
constexpr double kScrollTouchSlop = 4;
// Length in seconds of offset and zoom animations, before Animation::scaledDuration adjusts it.
constexpr double kAnimation = 0.3;
constexpr double kMinFlick = 50;       // points per second that start a deceleration
constexpr double kPageFlick = 300;     // points per second that turn a page
constexpr double kStopSpeed = 10;      // a deceleration ends below this
constexpr double kKeyLine = 40;        // points an arrow key moves the content
constexpr double kWheelNotch = 120;    // a wheel's step, in eighths of a degree
constexpr double kRevealMargin = 8;    // room kept around a control scrolled into view

// Motion is timed on a monotonic clock, so changes to the wall clock do not disturb it.
double scrollNow() { return Clock::shared()->monotonicSeconds(); }
// Cubic ease-out: t = 0.5 gives 0.875.
double easeOut(double t) { return 1 - std::pow(1 - std::clamp(t, 0.0, 1.0), 3); }
} // namespace

// Subviews live in content_; the indicators are a sibling kept above it.
ScrollView::ScrollView(QWidget *parent) : View(parent), content_(new View(this)), indicators_(new Indicators(this))
{
    setClipsToBounds(true);
    content_->show();
    indicators_->raise();
    placeContent();
    setFocusPolicy(Qt::NoFocus);
    // The focus ring is repainted when focus rings are shown or hidden while this view has focus.
    connect(FocusRings::shared(), &FocusRings::shownChanged, this, [this] {
        if (hasFocus()) updateFocusRing();
    });
    // Any focus change in the application may scroll a control inside the content into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { revealFocused(now); });
}

ScrollView::~ScrollView() = default;

void ScrollView::addSubview(QWidget *view)
{
    content_->addSubview(view);
    // The indicators are raised again so new content never covers them.
    indicators_->raise();
}

void ScrollView::setContentSize(const QSizeF &size)
{
    // Negative sizes become 0. The focus policy follows, because it depends on whether there is
    // room to scroll.
    const QSizeF s(std::max(0.0, size.width()), std::max(0.0, size.height()));
    if (contentSize_ == s) return;
    contentSize_ = s;
    placeContent();
    indicators_->refresh();
    updateFocusPolicy();
    emit contentSizeChanged();
}

void ScrollView::setContentInset(const EdgeInsets &inset)
{
    inset_ = inset;
    indicators_->refresh();
    updateFocusPolicy();
}

void ScrollView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    updateFocusPolicy();
}

// The leading insets appear as room before the content, so the smallest offset is negative.
QPointF ScrollView::minimumContentOffset() const { return QPointF(-inset_.left, -inset_.top); }

// For example, content 1000 tall with a bottom inset of 20 in a 400-tall view gives a maximum of
// 620. Content that fits gives the minimum, so the maximum is never below it.
QPointF ScrollView::maximumContentOffset() const
{
    const QPointF min = minimumContentOffset();
    const QSizeF b = bounds().size();
    return QPointF(std::max(min.x(), contentSize_.width() + inset_.right - b.width()),
                   std::max(min.y(), contentSize_.height() + inset_.bottom - b.height()));
}

QPointF ScrollView::clamped(const QPointF &o) const
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    return QPointF(std::clamp(o.x(), min.x(), max.x()), std::clamp(o.y(), min.y(), max.y()));
}

// Past an edge, the offset moves half as far as the drag: dragging 40 past a minimum of 0 gives
// -20. Without bouncing, the offset is clamped instead.
QPointF ScrollView::rubberBand(const QPointF &o) const
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    auto axis = [&](double v, double lo, double hi) {
        if (!bounces_) return std::clamp(v, lo, hi);
        if (v < lo) return lo - (lo - v) / 2;
        if (v > hi) return hi + (v - hi) / 2;
        return v;
    };
    return QPointF(axis(o.x(), min.x(), max.x()), axis(o.y(), min.y(), max.y()));
}

bool ScrollView::canScrollHorizontally() const
{
    // alwaysBounceH_ lets a drag move the content even when it fits.
    return scrollEnabled_ && (alwaysBounceH_ || contentSize_.width() + inset_.horizontal() > bounds().width());
}

bool ScrollView::canScrollVertically() const
{
    return scrollEnabled_ && (alwaysBounceV_ || contentSize_.height() + inset_.vertical() > bounds().height());
}

void ScrollView::placeContent()
{
    const QSizeF b = bounds().size();
    // The content view is at least as large as the bounds, so it always covers the view.
    const QSizeF size(std::max(contentSize_.width(), b.width()), std::max(contentSize_.height(), b.height()));
    kit::setFrame(content_, QRectF(-offset_, size));
    indicators_->setGeometry(rect());
}

void ScrollView::applyOffset(const QPointF &offset)
{
    // Non-finite offsets are ignored, and an unchanged offset sends no notifications.
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y())) return;
    if (offset == offset_) return;
    offset_ = offset;
    placeContent();
    indicators_->refresh();
    offsetChanged();
    emit didScroll();
    if (auto *d = delegate_.get()) d->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    if (animated) {
        animateOffset(offset, kAnimation, false);
        return;
    }
    // Setting an offset directly stops running motion; a deceleration still gets its end call to
    // the delegate.
    if (motion_ != Motion::None) stopScrolling();
    applyOffset(offset);
}

// The stored drag and animation reference offsets move with the offset, so a drag or an animation
// in progress carries on relative to the shifted content without a jump.
void ScrollView::shiftContentOffset(const QPointF &delta)
{
    if (delta.isNull()) return;
    dragStartOffset_ += delta;
    fromOffset_ += delta;
    toOffset_ += delta;
    applyOffset(offset_ + delta);
}

// Recomputes the destination on every tick of an offset animation.
QPointF ScrollView::animationTarget() const
{
    // What lies before an end may change on the way (rows measured as they pass): the end does not.
    QPointF target = toOffset_;
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    // toEnd_ is recorded when the animation starts.
    if (toEnd_.x()) target.setX(toEnd_.x() < 0 ? lo.x() : hi.x());
    if (toEnd_.y()) target.setY(toEnd_.y() < 0 ? lo.y() : hi.y());
    return target;
}

// Only axes where the rect lies outside the view move. For a rect larger than the view, the left
// and top edges win because they are checked last. Example: a 400-tall view at offset 0 and a rect
// spanning 500–550 give an offset of 150.
void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    const QSizeF b = bounds().size();
    QPointF o = offset_;
    if (rect.right() > o.x() + b.width()) o.setX(rect.right() - b.width());
    if (rect.left() < o.x()) o.setX(rect.left());
    if (rect.bottom() > o.y() + b.height()) o.setY(rect.bottom() - b.height());
    if (rect.top() < o.y()) o.setY(rect.top());
    setContentOffset(clamped(o), animated);
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    indicators_->showVertical = shows;
    indicators_->refresh();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    indicators_->showHorizontal = shows;
    indicators_->refresh();
}

// Keeps the rate strictly below 1, so the logarithm in startDeceleration stays negative and a
// glide always slows down.
void ScrollView::setDecelerationRate(double rate) { decelerationRate_ = std::clamp(rate, 0.5, 0.9999); }

void ScrollView::layoutSubviews()
{
    const QSizeF size = bounds().size();
    if (size != laidOutSize_) {
        const QSizeF before = std::exchange(laidOutSize_, size);
        // The first layout, or one from or to an empty size, only records the size.
        if (!before.isEmpty() && !size.isEmpty()) keepPlace(before);
    }
    placeContent();
}

void ScrollView::keepPlace(const QSizeF &before)
{
    // A drag or a zoom in progress keeps its offset.
    if (tracking_ || zooming_) return;
    const QSizeF now = bounds().size();
    if (paging_) {
        // The page on screen stays on screen: pages are as large as the view.
        const QPointF from = motion_ == Motion::None ? offset_ : toOffset_;
        stopScrolling();
        applyOffset(QPointF(std::round(from.x() / before.width()) * now.width(),
                            std::round(from.y() / before.height()) * now.height()));
        return;
    }
    // Other running motion is left alone; animationTarget keeps an animation aimed at an end.
    if (motion_ != Motion::None) return;
    // Grown past the end of the content: the end stays at the view's edge, with no blank beyond.
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    QPointF o = offset_;
    const double endBeforeX = contentSize_.width() + inset_.right - before.width();
    const double endBeforeY = contentSize_.height() + inset_.bottom - before.height();
    // Only an offset at or within half a point of the old end is pulled to the new end. For
    // example, content 1000 in a view growing from 400 to 500: the offset of 600 was at the old
    // end and is past the new maximum of 500, so it becomes 500.
    if (o.x() > max.x() && o.x() <= std::max(min.x(), endBeforeX) + 0.5) o.setX(max.x());
    if (o.y() > max.y() && o.y() <= std::max(min.y(), endBeforeY) + 0.5) o.setY(max.y());
    applyOffset(o);
}

// ---- motion ----

void ScrollView::animateOffset(const QPointF &target, double duration, bool isDeceleration)
{
    // Replaces any running motion. isDeceleration decides whether the end is reported as a
    // deceleration or as a scrolling animation.
    timer_.stop();
    motion_ = Motion::Animation;
    endsWithDecelerationEvent_ = isDeceleration;
    decelerating_ = isDeceleration;
    duration = Animation::scaledDuration(duration);
    if (duration <= 0) { // animations are off: there at once
        applyOffset(target);
        finishScrolling(!isDeceleration);
        return;
    }
    fromOffset_ = offset_;
    toOffset_ = target;
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    // -1 when the target is at or before the low end, 1 when at or past the high end of a
    // non-empty range, otherwise 0. A view with no room to scroll thus records its low end.
    const auto end = [](double to, double low, double high) { return to <= low ? -1 : to >= high && high > low ? 1 : 0; };
    toEnd_ = QPoint(end(target.x(), lo.x(), hi.x()), end(target.y(), lo.y(), hi.y()));
    motionStart_ = scrollNow();
    motionDuration_ = duration;
    indicators_->active = true;
    timer_.startRepeating(kTick, [this] { tick(); });
}

void ScrollView::startDeceleration(const QPointF &velocity)
{
    timer_.stop();
    motion_ = Motion::Deceleration;
    endsWithDecelerationEvent_ = true;
    decelerating_ = true;
    if (Animation::scaledDuration(1) <= 0) {
        // Animations are off: the glide ends where it would come to rest (the distance of a
        // speed that decays by the rate every millisecond), stopped by the edges.
        const double distance = 1.0 / (-1000.0 * std::log(decelerationRate_));
        applyOffset(clamped(offset_ + velocity * distance));
        finishScrolling(false);
        return;
    }
    velocity_ = velocity;
    lastTick_ = scrollNow();
    indicators_->active = true;
    timer_.startRepeating(kTick, [this] { tick(); });
}

void ScrollView::startZoomMotion(QWidget *view, double scale, const QPointF &target)
{
    timer_.stop();
    motion_ = Motion::Zoom;
    // zooming_ keeps keepPlace from moving the offset during the zoom.
    zooming_ = true;
    fromZoom_ = zoom_;
    toZoom_ = scale;
    fromOffset_ = offset_;
    toOffset_ = target;
    motionStart_ = scrollNow();
    motionDuration_ = Animation::scaledDuration(kAnimation);
    if (auto *d = delegate_.get()) d->scrollViewWillBeginZooming(this, view);
    if (motionDuration_ <= 0) { // animations are off: there at once
        // With no time to run, one tick has k = 1: it lands on the target and ends the zoom at
        // once.
        tick();
        return;
    }
    timer_.startRepeating(kTick, [this] { tick(); });
}

void ScrollView::tick()
{
    const double t = scrollNow();
    switch (motion_) {
    case Motion::None:
        // A tick arriving after the motion ended just stops the timer.
        timer_.stop();
        return;
    case Motion::Animation: {
        // k can pass 1; easeOut clamps it, so the last tick lands exactly on the target.
        const double k = motionDuration_ > 0 ? (t - motionStart_) / motionDuration_ : 1.0;
        const double e = easeOut(k);
        const QPointF to = animationTarget();
        applyOffset(fromOffset_ + (to - fromOffset_) * e);
        if (k >= 1) finishScrolling(!endsWithDecelerationEvent_);
        return;
    }
    case Motion::Deceleration: {
        const double dt = std::max(0.0, t - lastTick_);
        lastTick_ = t;
        // The speed decays by the rate once per elapsed millisecond: 0.998 over a 16.7 ms tick
        // gives about 0.967.
        const double factor = std::pow(decelerationRate_, dt * 1000);
        velocity_ *= factor;
        QPointF next = offset_ + velocity_ * dt;
        const QPointF limit = clamped(next);
        // Reaching an edge ends the glide there.
        if (limit.x() != next.x()) velocity_.setX(0);
        if (limit.y() != next.y()) velocity_.setY(0);
        applyOffset(limit);
        // The glide ends once the combined speed drops below 10 points per second.
        if (std::hypot(velocity_.x(), velocity_.y()) < kStopSpeed) finishScrolling(false);
        return;
    }
    case Motion::Zoom: {
        const double k = motionDuration_ > 0 ? (t - motionStart_) / motionDuration_ : 1.0;
        const double e = easeOut(k);
        // Zoom and offset move by the same eased fraction, so they arrive together.
        applyZoom(fromZoom_ + (toZoom_ - fromZoom_) * e, nullptr);
        applyOffset(fromOffset_ + (toOffset_ - fromOffset_) * e);
        if (k >= 1) {
            timer_.stop();
            motion_ = Motion::None;
            zooming_ = false;
            indicators_->active = false;
            indicators_->refresh();
            if (auto *d = delegate_.get()) d->scrollViewDidEndZooming(this, currentZoomView(), zoom_);
            emit didEndScrolling();
        }
        return;
    }
    }
}

// The delegate hears of a deceleration's end, or of an animation's end when wasAnimation is set.
// The didEndScrolling signal is emitted in every case.
void ScrollView::finishScrolling(bool wasAnimation)
{
    timer_.stop();
    const bool decelerated = decelerating_;
    motion_ = Motion::None;
    decelerating_ = false;
    indicators_->active = false;
    indicators_->refresh();
    if (decelerated) {
        if (auto *d = delegate_.get()) d->scrollViewDidEndDecelerating(this);
    } else if (wasAnimation) {
        if (auto *d = delegate_.get()) d->scrollViewDidEndScrollingAnimation(this);
    }
    emit didEndScrolling();
}

// Interrupts motion without the didEndScrolling signal. Only a deceleration gets its end call; an
// interrupted zoom just clears zooming_.
void ScrollView::stopScrolling()
{
    if (motion_ == Motion::None) return;
    const bool decelerated = decelerating_;
    timer_.stop();
    motion_ = Motion::None;
    decelerating_ = false;
    zooming_ = false;
    indicators_->active = false;
    indicators_->refresh();
    if (decelerated)
        if (auto *d = delegate_.get()) d->scrollViewDidEndDecelerating(this);
}

// A flick faster than kPageFlick moves one page from the page where the drag started; a slower one
// snaps to the page nearest from. Example: 400-wide pages, a drag started at 800 and released at
// 950: at 500 points per second the target is 1200; at 100 it is round(950/400) × 400 = 800.
QPointF ScrollView::pagedTarget(const QPointF &velocity, const QPointF &from) const
{
    const QSizeF page = bounds().size();
    auto axis = [&](double offset, double start, double v, double size, double lo, double hi) {
        // An empty page size just clamps the offset.
        if (size <= 0) return std::clamp(offset, lo, hi);
        const double startPage = std::round(start / size);
        double target;
        if (v > kPageFlick)
            target = startPage + 1;
        else if (v < -kPageFlick)
            target = startPage - 1;
        else
            target = std::round(offset / size);
        return std::clamp(target * size, lo, hi);
    };
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    return QPointF(axis(from.x(), dragStartOffset_.x(), velocity.x(), page.width(), lo.x(), hi.x()),
                   axis(from.y(), dragStartOffset_.y(), velocity.y(), page.height(), lo.y(), hi.y()));
}

// ---- touches ----

ScrollView *ScrollView::outerScrollFor(const QPointF &delta) const
{
    // The nearest ancestor scroll view that can scroll along the movement's dominant axis.
    const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
    for (QWidget *p = parentWidget(); p; p = p->parentWidget()) {
        auto *outer = qobject_cast<ScrollView *>(p);
        if (outer && (horizontal ? outer->canScrollHorizontally() : outer->canScrollVertically())) return outer;
    }
    return nullptr;
}

void ScrollView::handOff(ScrollView *outer, QMouseEvent *event)
{
    // This view stops tracking. The outer view gets a press at the original press point in its own
    // coordinates, then the current move, so it sees the gesture from its start. The press's
    // global position is rebuilt from the current event's offset from the press.
    tracking_ = false;
    handedTo_ = outer;
    const QPointF shift = QPointF(mapTo(outer, QPoint(0, 0)));
    const QPointF pressGlobal = event->globalPosition() - (event->position() - pressPos_);
    QMouseEvent press(QEvent::MouseButtonPress, pressPos_ + shift, pressGlobal, Qt::LeftButton, Qt::LeftButton,
                      event->modifiers());
    outer->mousePressEvent(&press);
    forward(outer, event, QEvent::MouseMove);
}

void ScrollView::forward(ScrollView *outer, QMouseEvent *event, QEvent::Type type)
{
    const QPointF shift = QPointF(mapTo(outer, QPoint(0, 0)));
    QMouseEvent e(type, event->position() + shift, event->globalPosition(), event->button(), event->buttons(),
                  event->modifiers());
    // The handler is called directly rather than through the event queue, and the original event
    // is marked accepted.
    if (type == QEvent::MouseMove)
        outer->mouseMoveEvent(&e);
    else
        outer->mouseReleaseEvent(&e);
    event->accept();
}

void ScrollView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored, so they reach the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // A press catches a running animation or glide, but leaves a zoom running.
    if (motion_ == Motion::Animation || motion_ == Motion::Deceleration) stopScrolling();
    tracking_ = true;
    dragging_ = false;
    pressPos_ = event->position();
    dragStartOffset_ = offset_;
    samples_ = {{pressPos_, scrollNow()}};
}

void ScrollView::mouseMoveEvent(QMouseEvent *event)
{
    if (handedTo_) {
        forward(handedTo_, event, QEvent::MouseMove);
        return;
    }
    if (!tracking_) {
        event->ignore();
        return;
    }
    const QPointF pos = event->position();
    QPointF delta = pos - pressPos_;
    const QPointF moved = delta;
    // Axes that cannot scroll are zeroed, so the slop is measured only along axes this view can
    // use.
    if (!canScrollHorizontally()) delta.setX(0);
    if (!canScrollVertically()) delta.setY(0);
    if (!dragging_) {
        if (std::hypot(delta.x(), delta.y()) < kScrollTouchSlop) {
            // Movement past the slop that this view cannot use goes to an outer view that can.
            // Without such a view nothing happens until the pointer moves along a usable axis.
            if (std::hypot(moved.x(), moved.y()) >= kScrollTouchSlop)
                if (ScrollView *outer = outerScrollFor(moved)) handOff(outer, event);
            return;
        }
        dragging_ = true;
        // The drag starts from here, without a jump by the slop.
        pressPos_ = pos;
        dragStartOffset_ = offset_;
        // Zeroing the delta keeps the offset from jumping by the slop.
        delta = QPointF(0, 0);
        indicators_->active = true;
        emit willBeginDragging();
        if (auto *d = delegate_.get()) d->scrollViewWillBeginDragging(this);
    }
    const double t = scrollNow();
    samples_.append({pos, t});
    while (samples_.size() > 2 && t - samples_.first().time > 0.1) samples_.removeFirst();
    // Dragging down (positive delta) lowers the offset. Past an edge the rubber band halves the
    // overshoot.
    applyOffset(rubberBand(dragStartOffset_ - delta));
}

void ScrollView::mouseReleaseEvent(QMouseEvent *event)
{
    if (handedTo_ && event->button() == Qt::LeftButton) {
        ScrollView *outer = handedTo_;
        handedTo_ = nullptr;
        forward(outer, event, QEvent::MouseButtonRelease);
        return;
    }
    if (!tracking_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    tracking_ = false;
    if (!dragging_) {
        // A press released without dragging is a tap, reported in content coordinates.
        tapped(event->position() + offset_);
        return;
    }
    // Velocity of the offset (points per second) over the last tenth of a second.
    QPointF velocity;
    const double t = scrollNow();
    samples_.append({event->position(), t});
    const Sample &first = samples_.first();
    const double dt = t - first.time;
    // The velocity is the opposite of the pointer's movement over the sample span: moving up 60
    // points in 0.1 s gives +600 on y. A span under a millisecond gives zero velocity.
    if (dt > 0.001) velocity = -(event->position() - first.pos) / dt;
    if (!canScrollHorizontally()) velocity.setX(0);
    if (!canScrollVertically()) velocity.setY(0);
    endDrag(velocity);
}

bool ScrollView::event(QEvent *event)
{
    if (event->type() != QEvent::UngrabMouse) return View::event(event);
    // The press was taken away (the page it was made on changed): no tap, and a drag ends as
    // if the pointer had been still, a paging view back on the page it started from.
    handedTo_ = nullptr;
    if (tracking_) {
        tracking_ = false;
        if (dragging_) {
            // Tells endDrag to page from where the drag started rather than from the current
            // offset.
            dragCancelled_ = true;
            endDrag(QPointF());
            dragCancelled_ = false;
        }
    }
    return true;
}

void ScrollView::endDrag(const QPointF &velocity)
{
    dragging_ = false;
    emit didEndDragging();
    QPointF target = offset_;
    enum { Stop, Animate, Glide } next = Stop;
    // A paging view always settles on a page, even after a drag that ended at rest.
    if (paging_) {
        target = pagedTarget(velocity, dragCancelled_ ? dragStartOffset_ : offset_);
        next = target != offset_ ? Animate : Stop;
    } else if (clamped(offset_) != offset_) {
        target = clamped(offset_);
        next = Animate;
    } else if (std::hypot(velocity.x(), velocity.y()) > kMinFlick) {
        next = Glide;
    }
    // The delegate learns whether any motion follows the drag.
    if (auto *d = delegate_.get()) d->scrollViewDidEndDragging(this, next != Stop);
    if (next == Stop) {
        indicators_->active = false;
        indicators_->refresh();
        emit didEndScrolling();
        return;
    }
    // Set before the motion starts so both the animation and the glide report their end as a
    // deceleration.
    decelerating_ = true;
    if (auto *d = delegate_.get()) d->scrollViewWillBeginDecelerating(this);
    if (next == Animate)
        animateOffset(target, kAnimation, true);
    else
        startDeceleration(velocity);
}

void ScrollView::setPagingEnabled(bool paging)
{
    paging_ = paging;
    updateFocusPolicy();
}

bool ScrollView::takesKeyboardFocus() const
{
    // Takes focus only when there is room to scroll along some axis.
    return scrollEnabled_ && maximumContentOffset() != minimumContentOffset();
}

void ScrollView::updateFocusPolicy()
{
    // A paging view takes focus by click and by tab; any other view takes it by tab only, and only
    // when it can scroll.
    setFocusPolicy(paging_ ? Qt::StrongFocus : (takesKeyboardFocus() ? Qt::TabFocus : Qt::NoFocus));
}

QRectF ScrollView::focusRingRect() const { return QRectF(rect()); }

void ScrollView::updateFocusRing() { indicators_->update(); }

ScrollView *ScrollView::mainScrollViewIn(QWidget *container)
{
    // Returns the largest visible, enabled scroll view that pages or can scroll, the container
    // itself included. It returns nullptr when there is none; on a tie the first one found wins.
    if (!container || !container->isVisible()) return nullptr;
    ScrollView *best = nullptr;
    double bestArea = 0;
    QList<ScrollView *> all = container->findChildren<ScrollView *>();
    if (auto *self = qobject_cast<ScrollView *>(container)) all.prepend(self);
    for (ScrollView *view : all) {
        if (!view->isVisible() || !view->isEnabled() || !(view->isPagingEnabled() || view->takesKeyboardFocus()))
            continue;
        const double area = view->bounds().width() * view->bounds().height();
        if (area > bestArea) {
            best = view;
            bestArea = area;
        }
    }
    return best;
}

void ScrollView::keyPressEvent(QKeyEvent *event)
{
    const bool handled = paging_ ? turnPageForKey(event->key()) : scrollForKey(event);
    if (handled)
        event->accept();
    else
        View::keyPressEvent(event);
}

bool ScrollView::turnPageForKey(int key)
{
    // When both axes scroll, pages turn horizontally.
    const bool horizontal = canScrollHorizontally();
    if (!scrollEnabled_ || (!horizontal && !canScrollVertically())) return false;
    const double page = horizontal ? bounds().width() : bounds().height();
    const double at = horizontal ? offset_.x() : offset_.y();
    const double last = horizontal ? maximumContentOffset().x() : maximumContentOffset().y();
    const double first = horizontal ? minimumContentOffset().x() : minimumContentOffset().y();
    double target = 0;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    // Moves from the nearest page: at 820 with 400-point pages, back goes to 400 and forward to
    // 1200.
    case Qt::Key_PageUp: target = (std::round(at / page) - 1) * page; break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown: target = (std::round(at / page) + 1) * page; break;
    case Qt::Key_Home: target = first; break;
    case Qt::Key_End: target = last; break;
    default: return false;
    }
    // The key is consumed even when the bounds are empty.
    if (page <= 0) return true;
    QPointF offset = offset_;
    (horizontal ? offset.rx() : offset.ry()) = target;
    // Animates only when the clamped target differs from the current offset.
    if (clamped(offset) != offset_) animateOffset(clamped(offset), kAnimation, true);
    return true;
}

bool ScrollView::scrollForKey(const QKeyEvent *event)
{
    if (!takesKeyboardFocus()) return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Scrolls vertically when there is vertical room, otherwise horizontally.
    const bool vertical = maximumContentOffset().y() != minimumContentOffset().y();
    const double extent = vertical ? bounds().height() : bounds().width();
    // A screen step keeps one line of overlap and is never less than a line: a 400-tall view steps
    // 360.
    const double screen = std::max(kKeyLine, extent - kKeyLine);
    const QPointF from = targetContentOffset();
    double at = vertical ? from.y() : from.x();
    const double first = vertical ? minimumContentOffset().y() : minimumContentOffset().x();
    const double last = vertical ? maximumContentOffset().y() : maximumContentOffset().x();
    // Any modifier declines the key, except Shift with Space.
    if (mods != Qt::NoModifier && !(mods == Qt::ShiftModifier && event->key() == Qt::Key_Space)) return false;
    // The arrows across the way the view scrolls are left to what is around it.
    const int back = vertical ? Qt::Key_Up : Qt::Key_Left;
    const int forth = vertical ? Qt::Key_Down : Qt::Key_Right;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        if (event->key() != back) return false;
        at -= kKeyLine;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        if (event->key() != forth) return false;
        at += kKeyLine;
        break;
    case Qt::Key_PageUp: at -= screen; break;
    case Qt::Key_PageDown: at += screen; break;
    case Qt::Key_Space: at += mods == Qt::ShiftModifier ? -screen : screen; break;
    case Qt::Key_Home: at = first; break;
    case Qt::Key_End: at = last; break;
    default: return false;
    }
    QPointF target = from;
    (vertical ? target.ry() : target.rx()) = std::clamp(at, first, last);
    // Returns true even when already at the end, so the key stops here.
    if (target != from) animateOffset(target, kAnimation, false);
    return true;
}

void ScrollView::focusInEvent(QFocusEvent *event)
{
    View::focusInEvent(event);
    updateFocusRing();
}

void ScrollView::focusOutEvent(QFocusEvent *event)
{
    View::focusOutEvent(event);
    updateFocusRing();
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    updateFocusPolicy();
}

bool ScrollView::overInnerScrollView(const QPointF &point) const
{
    for (QWidget *w = childAt(point.toPoint()); w && w != this; w = w->parentWidget())
        if (qobject_cast<ScrollView *>(w)) return true;
    return false;
}

void ScrollView::revealFocused(QWidget *focused)
{
    // Only what the keyboard brought into focus: a click has shown the control already.
    if (!focused || !focusRingsShown() || !content_->isAncestorOf(focused)) return;
    // The focused widget's rect in content coordinates.
    const QRectF area(QPointF(focused->mapTo(content_, QPoint(0, 0))), QSizeF(focused->size()));
    // Nothing moves when the widget is already fully visible.
    if (QRectF(offset_, bounds().size()).contains(area)) return; // in sight already
    if (paging_) {                                               // to the page that holds it
        const QSizeF page = bounds().size();
        if (page.isEmpty()) return;
        const QPointF c = area.center();
        // Goes to the page holding the widget's centre: a centre at 950 with 400-point pages gives
        // 800.
        setContentOffset(clamped(QPointF(std::floor(c.x() / page.width()) * page.width(),
                                         std::floor(c.y() / page.height()) * page.height())),
                         true);
        return;
    }
    // Leaves a margin of kRevealMargin on every side of the control.
    scrollRectToVisible(area.adjusted(-kRevealMargin, -kRevealMargin, kRevealMargin, kRevealMargin), true);
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    if (!scrollEnabled_) {
        event->ignore();
        return;
    }
    event->accept();
    // A touchpad's pixel delta is used as it is; an angle delta is divided by 3, so one 120-unit
    // notch scrolls 40 points.
    QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 3.0;
    if (event->modifiers() & Qt::ControlModifier) {
        if (currentZoomView() && maxZoom_ > minZoom_) {
            // Ctrl with the wheel zooms around the pointer and never scrolls. The scale changes by
            // a factor of 1.0015 per unit, about 1.2 for one notch.
            const double scale = std::clamp(zoom_ * std::pow(1.0015, event->angleDelta().y()), minZoom_, maxZoom_);
            const QPointF anchor = event->position();
            applyZoom(scale, &anchor);
        }
        return;
    }
    if (paging_ && canScrollHorizontally() != canScrollVertically() && !overInnerScrollView(event->position())) {
        // A view that pages one way takes either axis of the wheel (a mouse wheel turns only
        // up and down), one page a notch; a touchpad's small steps add up to a notch first.
        // Not a turn an inner scroll view passed on: a list that fits stays on its page.
        const bool horizontal = canScrollHorizontally();
        // Pixel deltas are doubled, so 60 pixels from a touchpad make a notch.
        const QPointF steps =
            !event->pixelDelta().isNull() ? QPointF(event->pixelDelta()) * 2 : QPointF(event->angleDelta());
        const double along =
            horizontal ? (steps.x() != 0 ? steps.x() : steps.y()) : (steps.y() != 0 ? steps.y() : steps.x());
        if (along == 0) {
            event->ignore();
            return;
        }
        // Reversing direction throws away what was collected.
        if ((along < 0) != (pagingWheel_ < 0)) pagingWheel_ = 0;
        pagingWheel_ += along;
        if (std::abs(pagingWheel_) < kWheelNotch) return;
        pagingWheel_ = 0;
        const double page = horizontal ? bounds().width() : bounds().height();
        if (page <= 0) return;
        QPointF target = targetContentOffset();
        double &at = horizontal ? target.rx() : target.ry();
        // A negative wheel step (scrolling down or away) goes to the next page.
        at = (std::round(at / page) + (along < 0 ? 1 : -1)) * page;
        if (clamped(target) != offset_) animateOffset(clamped(target), kAnimation, true);
        return;
    }
    if (!canScrollHorizontally()) delta.setX(0);
    if (!canScrollVertically()) delta.setY(0);
    if (delta.isNull()) {
        // An ignored event propagates to the parent.
        event->ignore(); // for a scroll view around this one
        return;
    }
    // Here a paging view scrolls both ways, or the pointer is over an inner scroll view. It turns
    // one page for each event whatever its size, vertical first.
    if (paging_) {
        const QSizeF page = bounds().size();
        QPointF target = offset_;
        if (delta.y() != 0 && page.height() > 0)
            target.setY((std::round(offset_.y() / page.height()) + (delta.y() < 0 ? 1 : -1)) * page.height());
        else if (delta.x() != 0 && page.width() > 0)
            target.setX((std::round(offset_.x() / page.width()) + (delta.x() < 0 ? 1 : -1)) * page.width());
        animateOffset(clamped(target), kAnimation, true);
        return;
    }
    // A plain wheel step stops any motion and moves at once, clamped, with no rubber band.
    if (motion_ != Motion::None) stopScrolling();
    applyOffset(clamped(offset_ - delta));
}

} // namespace kit
