/*
 * Runs one zoomable page. setPhoto either shows the owner's picture through displayImage or shows
 * a progress ring, which progress notifications from the same photo then advance. displayImage
 * sizes the image view to the picture, and setMaxMinZoomScalesForCurrentBounds derives the zoom
 * limits and the starting scale from it. Taps come in through tapped or tapAt, which count
 * multi-taps and send each one to the picture or the background view; their delegate calls come
 * back here in unscaled picture coordinates and either toggle the controls or zoom. Pinches and
 * Ctrl + wheel zoom; layoutSubviews keeps the ring, the error icon and any picture smaller than
 * the page centred.
 */
#include "photos/browser/PVZoomingScrollView.h"

#include "photos/browser/PVPhotoBrowserImages.h"

#include "kit/core/Clock.h"
#include "kit/ui/gestures/PinchGesture.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/ProgressRing.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kZoomingRingSide = 40;
// Largest difference between the page's and the picture's width-to-height ratios for which the
// picture starts filling the page.
constexpr double kFillAspectTolerance = 0.17;
constexpr double kSingleTapDelay = 0.2;

// Zoom scales closer than 1e-9 count as equal, so rounding in the scroll view does not change
// which branch is taken.
bool sameZoomScale(double a, double b) { return std::abs(a - b) < 1e-9; }

// floor in single precision, as the page's placements are computed.
double zoomingFloor(double v) { return double(std::floor(float(v))); }

} // namespace

PVZoomingScrollView::PVZoomingScrollView(PVZoomingPageOwner *owner, QWidget *parent)
    : kit::ScrollView(parent), photoBrowser_(owner)
{
    // The background: fixed over the visible part, under the scrolled content.
    tapView_ = new PVTapDetectingView(this);
    tapView_->setTapDelegate(this);
    tapView_->setBackgroundColor(Qt::black);
    tapView_->setFrame(bounds());
    tapView_->stackUnder(contentView());
    tapView_->show();

    // The picture, drawn at its frame, which zooming scales.
    photoImageView_ = new PVTapDetectingImageView;
    photoImageView_->setTapDelegate(this);
    photoImageView_->setContentMode(kit::ContentMode::ScaleToFill);
    photoImageView_->setBackgroundColor(Qt::black);
    addSubview(photoImageView_);
    photoImageView_->setFrame(QRectF());

    loadingIndicator_ = new kit::ProgressRing(this);
    loadingIndicator_->setUserInteractionEnabled(false);
    loadingIndicator_->setThicknessRatio(0.1);
    loadingIndicator_->setRoundedEnds(false);
    loadingIndicator_->setFrame(QRectF(0, 0, kZoomingRingSide, kZoomingRingSide));
    loadingIndicator_->show();

    progressObservation_ = kit::NotificationCenter::defaultCenter().observe(
        PVPHOTO_PROGRESS_NOTIFICATION, [this](const kit::Notification &n) { setProgressFromNotification(n); });

    setBackgroundColor(Qt::black);
    setDelegate(this);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDecelerationRate(kit::ScrollView::FastDeceleration);

    pinch_ = new kit::PinchGesture(this);
    connect(pinch_, &kit::Gesture::triggered, this, &PVZoomingScrollView::pinched);
}

PVZoomingScrollView::~PVZoomingScrollView() = default;

void PVZoomingScrollView::setPhoto(const PVPhotoPtr &photo)
{
    // Only clearing the photo cancels its loading; replacing it with another photo leaves the old
    // load running.
    if (!photo && photo_) photo_->cancelAnyLoading();
    photo_ = photo;
    auto *owner = photoBrowser_.get();
    // A null picture means the owner has started loading it; the ring then stays until the browser
    // calls displayImage.
    const QImage picture = owner && photo_ ? owner->imageForPhoto(photo_) : QImage();
    if (!picture.isNull())
        displayImage();
    else
        showLoadingIndicator();
}

bool PVZoomingScrollView::displayingVideo() const { return photo_ && photo_->isVideo(); }

void PVZoomingScrollView::prepareForReuse()
{
    hideImageFailure();
    // Clearing the photo also cancels its loading and brings back the ring at scale 0.
    setPhoto(nullptr);
    captionView_ = nullptr;
    selectedButton_ = nullptr;
    playButton_ = nullptr;
    photoImageView_->show();
    // Clearing the image is needed because displayImage returns early while the image view still
    // holds a picture.
    photoImageView_->setImage(kit::Image());
    index_ = kNoIndex;
}

void PVZoomingScrollView::displayImage()
{
    // An image already on show is left alone, so repeated calls do not reset the user's zoom.
    if (!photo_ || !photoImageView_->image().isNull()) return;
    // The scale goes back to 1 before the frame is set, so that the frame takes the picture's
    // unscaled size.
    setMaximumZoomScale(1);
    setMinimumZoomScale(1);
    setZoomScale(1);
    setContentSize(QSizeF(0, 0));
    auto *owner = photoBrowser_.get();
    const QImage picture = owner ? owner->imageForPhoto(photo_) : QImage();
    if (!picture.isNull()) {
        hideLoadingIndicator();
        const kit::Image image(picture, picture.devicePixelRatio());
        photoImageView_->setImage(image);
        photoImageView_->show();
        photoImageView_->setFrame(QRectF(QPointF(0, 0), image.size()));
        setContentSize(image.size());
        setMaxMinZoomScalesForCurrentBounds();
    } else {
        displayImageFailure();
    }
    setNeedsLayout();
}

void PVZoomingScrollView::displayImageFailure()
{
    hideLoadingIndicator();
    photoImageView_->setImage(kit::Image());
    // A photo flagged emptyImage ends with a blank page and no error icon.
    if (photo_ && photo_->emptyImage()) return;
    // The error icon is created once and kept until hideImageFailure deletes it; layoutSubviews
    // centres it.
    if (!loadingError_) {
        loadingError_ = new kit::ImageView(
            PVPhotoBrowserImages::imageForResourcePath(QStringLiteral("PVPhotoBrowser.bundle/ImageError"), QStringLiteral("png")),
            this);
        loadingError_->setUserInteractionEnabled(false);
        loadingError_->setFrame(QRectF(QPointF(0, 0), loadingError_->image().size()));
        loadingError_->show();
    }
    layoutSubviews();
}

void PVZoomingScrollView::hideImageFailure()
{
    if (!loadingError_) return;
    delete loadingError_;
    loadingError_ = nullptr;
}

void PVZoomingScrollView::showLoadingIndicator()
{
    // The limits first: the scroll view keeps a scale within them.
    setMinimumZoomScale(0);
    setMaximumZoomScale(0);
    // At scale 0 the picture has no size; the tap and pinch code checks for a 0 scale or for equal
    // limits because of this state.
    setZoomScale(0);
    loadingIndicator_->setProgress(0);
    loadingIndicator_->show();
    hideImageFailure();
    layoutSubviews();
}

void PVZoomingScrollView::hideLoadingIndicator() { loadingIndicator_->hide(); }

void PVZoomingScrollView::setMaxMinZoomScalesForCurrentBounds()
{
    // Resetting to scale 1 first makes frame().size() below the picture's unscaled size.
    setMaximumZoomScale(1);
    setMinimumZoomScale(1);
    setZoomScale(1);
    if (photoImageView_->image().isNull()) return;
    photoImageView_->setFrame(QRectF(QPointF(0, 0), photoImageView_->frame().size()));

    const QSizeF boundsSize = bounds().size();
    const QSizeF imageSize = photoImageView_->image().size();
    const double xScale = boundsSize.width() / imageSize.width();
    const double yScale = boundsSize.height() / imageSize.height();
    // Example: on a 320 × 480 page, a 640 × 480 picture gives xScale 0.5 and yScale 1, so minScale
    // is 0.5. A 200 × 100 picture gives 1.6 and 4.8, both at least 1, so minScale is 1. minScale
    // therefore never exceeds 1, which stays below kMaxZoom.
    double minScale = std::min(xScale, yScale);
    const double maxScale = kMaxZoom;
    // Small pictures are never enlarged to fit.
    if (xScale >= 1 && yScale >= 1) minScale = 1;

    setMaximumZoomScale(maxScale);
    setMinimumZoomScale(minScale);
    setZoomScale(initialZoomScaleWithMinScale());
    // Example: a 640 × 1000 picture on a 320 × 480 page has ratios 0.64 and 0.667, so it fills at
    // scale 0.5 against a minimum of 0.48; the offset is ((320 − 320) / 2, (500 − 480) / 2) = (0,
    // 10).
    if (!sameZoomScale(zoomScale(), minScale)) {
        // A filled picture starts centred.
        setContentOffset(QPointF((imageSize.width() * zoomScale() - boundsSize.width()) / 2,
                                 (imageSize.height() * zoomScale() - boundsSize.height()) / 2));
    }
    // Panning stays off until the first zoom, when scrollViewWillBeginZooming turns it on.
    setScrollEnabled(false);
    if (displayingVideo()) {
        // For video, both limits are set to the current scale, so pinch, wheel and the zoom steps
        // all leave it unchanged.
        setMaximumZoomScale(zoomScale());
        setMinimumZoomScale(zoomScale());
    }
    setNeedsLayout();
}

double PVZoomingScrollView::initialZoomScaleWithMinScale()
{
    double scale = minimumZoomScale();
    auto *owner = photoBrowser_.get();
    if (photoImageView_ && owner && owner->zoomPhotosToFill()) {
        const QSizeF boundsSize = bounds().size();
        const QSizeF imageSize = photoImageView_->image().size();
        // Returns the minimum when the page has no height or the picture has no size, because the
        // ratios below would divide by zero.
        if (boundsSize.height() <= 0 || imageSize.isEmpty()) return scale;
        const double boundsAR = boundsSize.width() / boundsSize.height();
        const double imageAR = imageSize.width() / imageSize.height();
        const double xScale = boundsSize.width() / imageSize.width();
        const double yScale = boundsSize.height() / imageSize.height();
        if (std::abs(boundsAR - imageAR) < kFillAspectTolerance) {
            scale = std::max(xScale, yScale);
            // The fill scale is clamped into the limits already set on the scroll view.
            scale = std::min(std::max(minimumZoomScale(), scale), maximumZoomScale());
        }
    }
    return scale;
}

void PVZoomingScrollView::layoutSubviews()
{
    const QRectF b = bounds();
    tapView_->setFrame(b);
    auto centre = [&](QWidget *view) {
        const QRectF f = kit::frameOf(view);
        // The ring and the error icon are centred on the page, floored in single precision, and
        // raised above the picture.
        kit::setFrame(view, QRectF(zoomingFloor((b.width() - f.width()) / 2), zoomingFloor((b.height() - f.height()) / 2),
                                   f.width(), f.height()));
        view->raise();
    };
    if (!loadingIndicator_->isHidden()) centre(loadingIndicator_);
    if (loadingError_) centre(loadingError_);
    // The base layout runs before the picture's frame is read, so the centring below starts from
    // the frame it set.
    kit::ScrollView::layoutSubviews();

    // The picture stands in the middle while it is smaller than the page.
    const QRectF f = photoImageView_->frame();
    QRectF centred = f;
    // Example: a picture 200 wide on a 320-wide page moves to x = 60; once it is at least as wide
    // as the page it sits at 0, and panning reaches its edges.
    centred.moveLeft(f.width() < b.width() ? std::floor((b.width() - f.width()) / 2) : 0);
    centred.moveTop(f.height() < b.height() ? std::floor((b.height() - f.height()) / 2) : 0);
    if (centred != f) photoImageView_->setFrame(centred);
}

// ---- input ----

bool PVZoomingScrollView::canPan() const
{
    const QSizeF b = bounds().size();
    // The half-point margin keeps rounding errors in the content size from enabling panning on a
    // picture that already fits.
    return isScrollEnabled() && (contentSize().width() > b.width() + 0.5 || contentSize().height() > b.height() + 0.5);
}

void PVZoomingScrollView::mousePressEvent(QMouseEvent *event)
{
    // A picture that cannot be panned leaves the drag to the paging view (it turns the page).
    if (!canPan()) {
        event->ignore();
        return;
    }
    kit::ScrollView::mousePressEvent(event);
}

void PVZoomingScrollView::wheelEvent(QWheelEvent *event)
{
    const bool zoom = event->modifiers() & Qt::ControlModifier;
    // Zooming only happens when the limits leave room. The begin-zoom call enables panning and
    // stops the controls from hiding, as a pinch does.
    if (zoom && maximumZoomScale() > minimumZoomScale()) {
        // The desktop's pinch: zooming starts as a pinch does.
        scrollViewWillBeginZooming(this, photoImageView_);
        kit::ScrollView::wheelEvent(event);
        return;
    }
    if (!canPan()) {
        // Ignored events go on to the parent, which is the paging view.
        event->ignore();
        return;
    }
    kit::ScrollView::wheelEvent(event);
}

// The scroll view reports taps in content coordinates; subtracting the offset gives page
// coordinates.
void PVZoomingScrollView::tapped(const QPointF &contentPoint) { tapAt(contentPoint - contentOffset()); }

void PVZoomingScrollView::tapAt(const QPointF &pagePoint)
{
    const double now = kit::Clock::shared()->monotonicSeconds();
    const QPointF d = pagePoint - lastTapPoint_;
    // Example: a tap at t = 1.00 counts 1; another at 1.20, 10 points away, counts 2; one at 1.70
    // is 0.5 s after the last, so the count restarts at 1.
    if (tapCount_ > 0 && now - lastTapTime_ <= kTapInterval && std::hypot(d.x(), d.y()) <= kTapSpread)
        ++tapCount_;
    else
        tapCount_ = 1;
    lastTapTime_ = now;
    lastTapPoint_ = pagePoint;
    const QPointF contentPoint = pagePoint + contentOffset();
    const QRectF picture = photoImageView_->frame();
    // The picture takes a tap only while it is shown, holds an image and covers the point; it gets
    // the point relative to its own top-left, still scaled.
    if (!photoImageView_->isHidden() && !photoImageView_->image().isNull() && picture.contains(contentPoint))
        photoImageView_->reportTap(tapCount_, contentPoint - picture.topLeft());
    else
        tapView_->reportTap(tapCount_, pagePoint);
}

QPointF PVZoomingScrollView::unscaledPicturePoint(const QPointF &contentPoint) const
{
    // During loading the scale is 0, so 1 is used instead to avoid a division by zero.
    const double scale = zoomScale() > 0 ? zoomScale() : 1;
    return (contentPoint - photoImageView_->frame().topLeft()) / scale;
}

void PVZoomingScrollView::viewSingleTapDetected(PVTapDetectingView *, const QPointF &point)
{
    // The background reports page points, so the offset is added back to get content points before
    // unscaling.
    handleSingleTap(unscaledPicturePoint(point + contentOffset()));
}

void PVZoomingScrollView::viewDoubleTapDetected(PVTapDetectingView *, const QPointF &point)
{
    handleDoubleTap(unscaledPicturePoint(point + contentOffset()));
}

void PVZoomingScrollView::imageViewSingleTapDetected(PVTapDetectingImageView *, const QPointF &point)
{
    // The picture's point is already relative to its top-left; dividing by the scale gives
    // unscaled coordinates.
    handleSingleTap(point / (zoomScale() > 0 ? zoomScale() : 1));
}

void PVZoomingScrollView::imageViewDoubleTapDetected(PVTapDetectingImageView *, const QPointF &point)
{
    handleDoubleTap(point / (zoomScale() > 0 ? zoomScale() : 1));
}

void PVZoomingScrollView::handleSingleTap(const QPointF &)
{
    auto *owner = photoBrowser_.get();
    if (!owner) return;
    // The delayed call holds only a weak reference, so an owner destroyed within the 0.2 s gets no
    // call.
    kit::WeakRef<PVZoomingPageOwner> weak(owner);
    owner->performAfterDelay(kSingleTapDelay, [weak] {
        if (auto *o = weak.get()) o->toggleControls();
    });
}

void PVZoomingScrollView::handleDoubleTap(const QPointF &touchPoint)
{
    if (displayingVideo()) return;
    auto *owner = photoBrowser_.get();
    // The first tap of a double tap has already scheduled a controls toggle as a single tap;
    // cancelling the owner's pending requests drops it.
    if (owner) owner->cancelPreviousPerformRequests();
    const double current = zoomScale();
    // When zoomed in past both the minimum and the starting scale, the picture zooms back out to
    // the minimum; otherwise it zooms in. Example: with limits 0.5 and 3, the scale is 1.75 and a
    // 320 × 480 page gives a rect of about 183 × 274 centred on the tapped point.
    if (!sameZoomScale(current, minimumZoomScale()) && !sameZoomScale(current, initialZoomScaleWithMinScale())) {
        setZoomScale(minimumZoomScale(), true);
    } else {
        const double scale = (maximumZoomScale() + minimumZoomScale()) / 2;
        const double w = bounds().width() / scale;
        const double h = bounds().height() / scale;
        zoomToRect(QRectF(touchPoint.x() - w / 2, touchPoint.y() - h / 2, w, h), true);
    }
    if (owner) owner->hideControlsAfterDelay();
}

void PVZoomingScrollView::pinched()
{
    switch (pinch_->state()) {
    case kit::Gesture::State::Began:
        // The pinch's scale is relative to the start of the gesture, so it multiplies the zoom
        // recorded here.
        pinchStartScale_ = zoomScale();
        scrollViewWillBeginZooming(this, photoImageView_);
        break;
    case kit::Gesture::State::Changed:
        // Equal limits (video, or the loading state at 0) keep the pinch from changing the scale.
        if (maximumZoomScale() > minimumZoomScale()) setZoomScale(pinchStartScale_ * pinch_->scale());
        break;
    default:
        break;
    }
}

void PVZoomingScrollView::setProgressFromNotification(const kit::Notification &notification)
{
    // Notifications about other photos are ignored, because every page observes the same
    // notification name.
    if (!photo_ || notification.sender != photo_.get()) return;
    const float progress = notification.userInfo.value(QStringLiteral("progress")).toFloat();
    // A NaN progress becomes 0, and any value is clamped to the range 0 to 1.
    loadingIndicator_->setProgress(std::clamp(std::isnan(progress) ? 0.0f : progress, 0.0f, 1.0f));
}

// ---- scroll-view delegate ----

QWidget *PVZoomingScrollView::viewForZooming(kit::ScrollView *) { return photoImageView_; }

void PVZoomingScrollView::scrollViewWillBeginDragging(kit::ScrollView *)
{
    // A drag keeps the controls from hiding while it lasts; scrollViewDidEndDragging schedules the
    // hiding again.
    if (auto *owner = photoBrowser_.get()) owner->cancelControlHiding();
}

void PVZoomingScrollView::scrollViewWillBeginZooming(kit::ScrollView *, QWidget *)
{
    setScrollEnabled(true);
    if (auto *owner = photoBrowser_.get()) owner->cancelControlHiding();
}

void PVZoomingScrollView::scrollViewDidEndDragging(kit::ScrollView *, bool)
{
    if (auto *owner = photoBrowser_.get()) owner->hideControlsAfterDelay();
}

// Re-lays out at each step of the zoom, so a picture smaller than the page stays centred while it
// scales.
void PVZoomingScrollView::scrollViewDidZoom(kit::ScrollView *) { layoutSubviews(); }
