/*
 * Keeps a zoom view's size equal to a base size times the zoom scale. currentZoomView picks the
 * delegate's view or else the one set here, moves an event filter onto it, and takes a new base
 * whenever the view's size differs from the size last applied; eventFilter does the same for
 * resizes not made by applyZoom. applyZoom sets the view's frame, the content size and, around an
 * anchor, the offset in one step. setZoomScale and zoomToRect clamp the scale between the minimum
 * and maximum, then either apply it at once or hand startZoomMotion the scale and a clamped target
 * offset.
 */
#include "kit/ui/views/ScrollView.h"

#include "kit/ui/Geometry.h"

#include <QEvent>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <algorithm>
#include <cmath>

// ScrollView's zooming: the view that zooms, its scale and its base size. The zoom's
// animation runs with the other motions (ScrollView.cpp).
namespace kit {

// Only negatives are corrected here; a maximum below the minimum is handled by callers using
// max(min, max) as the upper bound, which pins the scale to the minimum.
void ScrollView::setMinimumZoomScale(double scale) { minZoom_ = std::max(0.0, scale); }
void ScrollView::setMaximumZoomScale(double scale) { maxZoom_ = std::max(0.0, scale); }

void ScrollView::setZoomView(QWidget *view)
{
    zoomView_ = view;
    // Called for its side effects: it moves the event filter to the chosen view and takes its base
    // size.
    currentZoomView();
}

QWidget *ScrollView::zoomView() const
{
    // The cast is needed because finding the view also updates the observed view and the base
    // size.
    return const_cast<ScrollView *>(this)->currentZoomView();
}

QWidget *ScrollView::currentZoomView()
{
    QWidget *view = nullptr;
    if (auto *d = delegate_.get()) view = d->viewForZooming(this);
    if (!view) view = zoomView_;
    if (view != observedZoomView_) {
        if (observedZoomView_) observedZoomView_->removeEventFilter(this);
        observedZoomView_ = view;
        // A new view gets an invalid base, so the block below takes its present size as the base.
        zoomBase_ = QSizeF();
        if (view) view->installEventFilter(this);
    }
    if (view) {
        // Sized from outside since it was last scaled here (a view that is not shown hears of
        // its new size only when it shows): that size, at the present scale, is the new base.
        const QSizeF size = frameOf(view).size();
        if (!zoomBase_.isValid() || size != zoomedSize_) {
            // Example: a view sized 300x200 from outside while zoom_ is 2 gets a base of 150x100;
            // with zoom_ at 0 the size itself becomes the base.
            zoomBase_ = zoom_ > 0 ? size / zoom_ : size;
            zoomedSize_ = size;
        }
    }
    return view;
}

bool ScrollView::eventFilter(QObject *watched, QEvent *event)
{
    // settingZoomFrame_ keeps applyZoom's own resizes from being read back as a new base, and a
    // zero scale is skipped to avoid dividing by zero.
    if (watched == observedZoomView_ && event->type() == QEvent::Resize && !settingZoomFrame_ && zoom_ > 0)
        zoomBase_ = frameOf(observedZoomView_).size() / zoom_;
    return View::eventFilter(watched, event);
}

void ScrollView::applyZoom(double scale, const QPointF *anchorInView)
{
    QWidget *view = currentZoomView();
    if (!view || !std::isfinite(scale)) return;
    const double old = zoom_;
    zoom_ = std::max(0.0, scale);
    const QRectF f = frameOf(view);
    const QSizeF size = zoomBase_ * zoom_;
    settingZoomFrame_ = true;
    kit::setFrame(view, QRectF(f.topLeft(), size));
    settingZoomFrame_ = false;
    // Records the frame actually set, so currentZoomView can tell a later outside resize from this
    // one.
    zoomedSize_ = frameOf(view).size();
    contentSize_ = size;
    placeContent();
    emit contentSizeChanged();
    if (anchorInView && old > 0) {
        // Keeps the content point under the anchor fixed: offset 100, anchor 50, scale 1 to 2
        // gives (150)*2 = 300, so the new offset is 250.
        const QPointF point = (offset_ + *anchorInView) * (zoom_ / old);
        applyOffset(clamped(point - *anchorInView));
    }
    emit didZoom();
    if (auto *d = delegate_.get()) d->scrollViewDidZoom(this);
}

void ScrollView::setZoomScale(double scale, bool animated)
{
    // A non-finite scale becomes 1 before clamping.
    scale = std::clamp(std::isfinite(scale) ? scale : 1.0, minZoom_, std::max(minZoom_, maxZoom_));
    QWidget *view = currentZoomView();
    if (!view) {
        // With no view the scale is only stored; it divides the base out once a view appears.
        zoom_ = scale;
        return;
    }
    const QPointF centre(bounds().width() / 2, bounds().height() / 2);
    if (!animated) {
        // A running zoom animation is stopped so it cannot overwrite the scale applied next.
        if (motion_ == Motion::Zoom) stopScrolling();
        applyZoom(scale, &centre);
        return;
    }
    const double k = zoom_ > 0 ? scale / zoom_ : 1.0;
    QPointF target = (offset_ + centre) * k - centre;
    // Clamp against the content size the new scale will give.
    const QSizeF size = zoomBase_ * scale;
    const QSizeF b = bounds().size();
    // The offset runs from minus the left inset to the scaled content plus the right inset less
    // the view width; the max keeps that upper end from falling below the lower when the content
    // is narrower than the view.
    target.setX(std::clamp(target.x(), -inset_.left, std::max(-inset_.left, size.width() + inset_.right - b.width())));
    target.setY(std::clamp(target.y(), -inset_.top, std::max(-inset_.top, size.height() + inset_.bottom - b.height())));
    startZoomMotion(view, scale, target);
}

void ScrollView::zoomToRect(const QRectF &rect, bool animated)
{
    QWidget *view = currentZoomView();
    if (!view || rect.width() <= 0 || rect.height() <= 0) return;
    const QSizeF b = bounds().size();
    // The larger scale at which the whole rectangle still fits: bounds 400x300 and a 100x100
    // rectangle give min(4, 3) = 3.
    const double scale =
        std::clamp(std::min(b.width() / rect.width(), b.height() / rect.height()), minZoom_, std::max(minZoom_, maxZoom_));
    const QSizeF size = zoomBase_ * scale;
    // Centres the rectangle, as it will lie after scaling, in the view.
    QPointF target = rect.center() * scale - QPointF(b.width() / 2, b.height() / 2);
    target.setX(std::clamp(target.x(), -inset_.left, std::max(-inset_.left, size.width() + inset_.right - b.width())));
    target.setY(std::clamp(target.y(), -inset_.top, std::max(-inset_.top, size.height() + inset_.bottom - b.height())));
    if (!animated) {
        // No anchor here: the offset is set explicitly on the next line.
        applyZoom(scale, nullptr);
        applyOffset(target);
        return;
    }
    startZoomMotion(view, scale, target);
}

} // namespace kit
