#pragma once

#include "photos/browser/PVPhotoProtocol.h"
#include "photos/browser/PVTapDetectingImageView.h"
#include "photos/browser/PVTapDetectingView.h"

#include "kit/core/NotificationCenter.h"
#include "kit/core/WeakRef.h"
#include "kit/ui/views/ScrollView.h"

#include <QPointer>

#include <functional>
#include <limits>

namespace kit {
class ImageView;
class PinchGesture;
class ProgressRing;
} // namespace kit

// What a zooming page asks of the browser that owns it, so that a page runs against any owner
// that offers these (the browser; a test's stand-in). The defaults are an owner without
// pictures or controls.
class PVZoomingPageOwner : public kit::Referable {
public:
    // The item's picture, or null after starting its load.
    virtual QImage imageForPhoto(const PVPhotoPtr &) { return {}; }
    virtual bool zoomPhotosToFill() const { return true; }
    virtual void toggleControls() {}
    virtual void hideControlsAfterDelay() {}
    virtual void cancelControlHiding() {}
    // Delayed messages to the owner: a single tap's toggle is one; a double tap cancels them all.
    virtual void performAfterDelay(double, std::function<void()>) {}
    virtual void cancelPreviousPerformRequests() {}
};

// One page of the photo browser: a zoomable view of one item, centred and fitted to the page
// (small pictures at their own size, pictures of nearly the page's shape filling it), with a
// progress ring while the item loads and an error icon when it fails.
//
//   auto *page = new PVZoomingScrollView(browser);
//   page->setIndex(3);
//   page->setPhoto(browser->photoAtIndex(3));   // the picture, or the ring until it loads
//   …
//   page->displayImage();                      // the browser, when the item finished loading
//
// Zoom: between the fitting scale and 3 (a pinch, or Ctrl + wheel on the desktop); a double
// tap zooms in to the mean of both around the tapped point, or back out; panning is off on a
// freshly shown picture and comes on with the first zoom. A single tap toggles the browser's
// controls 0.2 s later (a double tap drops that toggle). Video items do not zoom.
//
// Pointer input: while the picture cannot be panned, presses go on to the paging view behind
// the page (so a drag turns the page); the paging view hands taps back through tapAt().
// Main thread.
class PVZoomingScrollView : public kit::ScrollView,
                            public kit::ScrollViewDelegate,
                            public PVTapDetectingViewDelegate,
                            public PVTapDetectingImageViewDelegate {
    Q_OBJECT
public:
    static constexpr quint64 kNoIndex = std::numeric_limits<quint64>::max();
    static constexpr double kMaxZoom = 3;
    static constexpr double kTapInterval = 0.35; // seconds between the taps of a multi-tap
    static constexpr double kTapSpread = 40;     // points between them

    explicit PVZoomingScrollView(PVZoomingPageOwner *owner, QWidget *parent = nullptr);
    ~PVZoomingScrollView() override;

    quint64 index() const { return index_; }
    void setIndex(quint64 index) { index_ = index; }
    PVPhotoPtr photo() const { return photo_; }
    void setPhoto(const PVPhotoPtr &photo);

    // Views the browser places over this page (owned by the paging view).
    QWidget *captionView() const { return captionView_; }
    void setCaptionView(QWidget *view) { captionView_ = view; }
    QWidget *selectedButton() const { return selectedButton_; }
    void setSelectedButton(QWidget *button) { selectedButton_ = button; }
    QWidget *playButton() const { return playButton_; }
    void setPlayButton(QWidget *button) { playButton_ = button; }

    void prepareForReuse();
    void displayImage();
    void displayImageFailure();
    void setMaxMinZoomScalesForCurrentBounds();
    double initialZoomScaleWithMinScale();
    bool displayingVideo() const;
    void showLoadingIndicator();
    void hideLoadingIndicator();
    void hideImageFailure();

    // A tap at a point of the page (its own coordinates), counted with the taps before it.
    void tapAt(const QPointF &pagePoint);
    void handleSingleTap(const QPointF &touchPoint);
    // `touchPoint` in the picture's unscaled coordinates.
    void handleDoubleTap(const QPointF &touchPoint);

    PVTapDetectingView *tapView() const { return tapView_; }
    PVTapDetectingImageView *photoImageView() const { return photoImageView_; }
    kit::ProgressRing *loadingIndicator() const { return loadingIndicator_; }
    kit::ImageView *loadingError() const { return loadingError_; }
    kit::PinchGesture *pinchGesture() const { return pinch_; }

    // kit::ScrollViewDelegate
    QWidget *viewForZooming(kit::ScrollView *) override;
    void scrollViewWillBeginDragging(kit::ScrollView *) override;
    void scrollViewWillBeginZooming(kit::ScrollView *, QWidget *) override;
    void scrollViewDidEndDragging(kit::ScrollView *, bool) override;
    void scrollViewDidZoom(kit::ScrollView *) override;

    // Tap views
    void viewSingleTapDetected(PVTapDetectingView *view, const QPointF &point) override;
    void viewDoubleTapDetected(PVTapDetectingView *view, const QPointF &point) override;
    void imageViewSingleTapDetected(PVTapDetectingImageView *view, const QPointF &point) override;
    void imageViewDoubleTapDetected(PVTapDetectingImageView *view, const QPointF &point) override;

protected:
    void layoutSubviews() override;
    void tapped(const QPointF &contentPoint) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool canPan() const;
    void setProgressFromNotification(const kit::Notification &notification);
    void pinched();
    // The point of the content (scaled picture coordinates) in the picture's unscaled ones.
    QPointF unscaledPicturePoint(const QPointF &contentPoint) const;

    kit::WeakRef<PVZoomingPageOwner> photoBrowser_;
    quint64 index_ = kNoIndex;
    PVPhotoPtr photo_;
    QPointer<QWidget> captionView_;
    QPointer<QWidget> selectedButton_;
    QPointer<QWidget> playButton_;

    PVTapDetectingView *tapView_ = nullptr;
    PVTapDetectingImageView *photoImageView_ = nullptr;
    kit::ProgressRing *loadingIndicator_ = nullptr;
    kit::ImageView *loadingError_ = nullptr;
    kit::PinchGesture *pinch_ = nullptr;
    double pinchStartScale_ = 1;
    kit::Observation progressObservation_;

    // Tap counting
    double lastTapTime_ = -1;
    QPointF lastTapPoint_;
    int tapCount_ = 0;
};
