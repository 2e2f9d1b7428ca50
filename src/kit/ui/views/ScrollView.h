#pragma once

#include "kit/core/Timer.h"
#include "kit/core/WeakRef.h"
#include "kit/ui/views/View.h"

#include <QEvent>
#include <QPointer>

// A scrolling view: content of a given size moved by an offset, dragged with the mouse (as a
// finger would), scrolled by the wheel, with bouncing, paging and zoom.
//
//   auto *guide = new kit::ScrollView(page);
//   guide->setContentSize({4 * w, h});
//   guide->setPagingEnabled(true);
//   guide->setBounces(false);
//   guide->addSubview(pictureView);          // goes into contentView()
//
// Geometry: content point (0, 0) is at -contentOffset in the view; the offset normally ranges
// from (-inset.left, -inset.top) to the content size plus insets minus the view's size
// (minimumContentOffset()/maximumContentOffset()). Code may set any offset; drags stay in range
// except for the rubber band of a bouncing view, which springs back on release.
//
// A drag starts after the pointer moved 4 points; a release then decelerates (flick), pages to
// the nearest page (paging: a flick goes to the next page), or springs back from beyond the
// edge. A press that does not become a drag is a tap (tapped() to subclasses). A drag, or a
// wheel turn, along an axis this view cannot scroll goes to the nearest scroll view around it
// that can (a list inside a horizontally paging view: up and down move the list, left and right
// the pages); such a drag is no tap. Animations and
// deceleration run on the main-thread scheduler and read the shared clock, so tests drive them
// with kit::test::ManualTime; they follow kit::Animation's duration factor: with factor 0 the
// content is at once where the motion would end (a glide where it would come to rest), and the
// delegate hears the same events in the same order.
//
// Keyboard: a paging view takes the focus on a click or Tab; the arrow keys, Page Up/Down and
// Home/End then turn its pages along the axis it scrolls, as the wheel does (a view that pages
// one way only takes either wheel axis, one page a notch). A view with more content than it
// shows is reached by Tab (a click leaves the focus where it was); the arrow keys then move
// its content a line, Page Up/Down and Space (Shift+Space back) a screen less a line, Home and
// End to the ends. Keys that a focused control inside leaves alone come here as well, and a
// control inside that takes the focus from the keyboard is scrolled into view. While focused
// from the keyboard the view draws a focus ring above its content (focusRingRect()).
//
// Zoom scales the delegate's viewForZooming() (or setZoomView()): its frame becomes its base
// size × the zoom scale, and so does the content size. A view for zooming must draw in
// proportion to its frame (an image view does). Ctrl + wheel zooms around the pointer.
//
// Delegate events and Qt signals are both sent; the signals first (attached controls such as a
// pull-down header react to them before the delegate and before a release decides where to
// go). Main thread only.
namespace kit {

class ScrollView;

class ScrollViewDelegate : public Referable {
public:
    virtual void scrollViewDidScroll(ScrollView *) {}
    virtual void scrollViewWillBeginDragging(ScrollView *) {}
    virtual void scrollViewDidEndDragging(ScrollView *, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView *) {}
    virtual void scrollViewDidEndDecelerating(ScrollView *) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView *) {}
    virtual QWidget *viewForZooming(ScrollView *) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView *, QWidget * /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView *) {}
    virtual void scrollViewDidEndZooming(ScrollView *, QWidget * /*view*/, double /*scale*/) {}
};

class ScrollView : public View {
    Q_OBJECT
public:
    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    // Subviews of the scrolled content go here: addSubview() puts them there (a widget made
    // with the scroll view itself as parent does not scroll). Constrain them to contentView().
    View *contentView() const { return content_; }
    void addSubview(QWidget *view) override;

    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF &size);
    QPointF contentOffset() const { return offset_; }
    void setContentOffset(const QPointF &offset, bool animated = false);
    // Where the offset is going: the end of a running scroll animation, else where it is.
    QPointF targetContentOffset() const { return motion_ == Motion::Animation ? animationTarget() : offset_; }
    EdgeInsets contentInset() const { return inset_; }
    void setContentInset(const EdgeInsets &inset);
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // Scrolls the least so that the rectangle (content coordinates) is visible.
    void scrollRectToVisible(const QRectF &rect, bool animated);

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool paging);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceV_; }
    void setAlwaysBounceVertical(bool always) { alwaysBounceV_ = always; }
    bool alwaysBounceHorizontal() const { return alwaysBounceH_; }
    void setAlwaysBounceHorizontal(bool always) { alwaysBounceH_ = always; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    void setShowsVerticalScrollIndicator(bool shows);
    void setShowsHorizontalScrollIndicator(bool shows);
    // Per millisecond: 0.998 normal, 0.99 fast.
    void setDecelerationRate(double rate);
    static constexpr double NormalDeceleration = 0.998;
    static constexpr double FastDeceleration = 0.99;

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isTracking() const { return tracking_; }
    // True while the end of a drag whose press was taken away is told (didEndDragging and the
    // delegate's calls): the merchant let go of nothing, so nothing attached acts on it.
    bool isDragCancelled() const { return dragCancelled_; }

    double minimumZoomScale() const { return minZoom_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maxZoom_; }
    void setMaximumZoomScale(double scale);
    double zoomScale() const { return zoom_; }
    void setZoomScale(double scale, bool animated = false);
    // Zooms so that the rectangle (in the zoom view's unscaled coordinates) fills the view.
    void zoomToRect(const QRectF &rect, bool animated);
    bool isZooming() const { return zooming_; }
    void setZoomView(QWidget *view);
    QWidget *zoomView() const;

    ScrollViewDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(ScrollViewDelegate *delegate) { delegate_ = delegate; }

    // Stops a running animation or deceleration where it is.
    void stopScrolling();

    // The largest scroll view shown inside `container` (itself included) that has more content
    // than it shows: where the keys go that nothing focused takes.
    static ScrollView *mainScrollViewIn(QWidget *container);

signals:
    void didScroll();
    void willBeginDragging();
    // Sent before the release decides where to go.
    void didEndDragging();
    // Dragging, deceleration and scrolling animations have all ended.
    void didEndScrolling();
    void didZoom();
    void contentSizeChanged();

protected:
    // A press and release without a drag, at a point of the content.
    virtual void tapped(const QPointF &contentPoint) { Q_UNUSED(contentPoint); }
    // The offset changed (before didScroll): subclasses place what depends on it.
    virtual void offsetChanged() {}
    // Moves the offset by `delta` together with a drag, animation or deceleration in progress,
    // which carry on from the moved place: for subclasses whose content above the visible part
    // grew or shrank by `delta`, so that what is on screen stays where it is.
    void shiftContentOffset(const QPointF &delta);
    // Where the focus ring goes, in the view's coordinates: the whole view by default.
    virtual QRectF focusRingRect() const;
    // Redraws the focus ring (after focusRingRect() moved).
    void updateFocusRing();
    // Whether the view takes the focus by Tab when it does not page; by default when its
    // content is larger than it shows.
    virtual bool takesKeyboardFocus() const;
    // Sets the focus policy from takesKeyboardFocus() (paging views take it on a click too).
    void updateFocusPolicy();

    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // QEvent::UngrabMouse: the press under way was taken away (kit::InputFence sends it when
    // the page it was made on changes); it ends without a tap, a drag without a flick.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Indicators;
    void applyOffset(const QPointF &offset);
    // The nearest enclosing scroll view that can scroll along the main axis of `delta`.
    ScrollView *outerScrollFor(const QPointF &delta) const;
    // Gives the press and the drag so far to `outer`, which follows the rest of it.
    void handOff(ScrollView *outer, QMouseEvent *event);
    // `event`, in `outer`'s coordinates, delivered to its handler of `type`.
    void forward(ScrollView *outer, QMouseEvent *event, QEvent::Type type);
    void placeContent();
    // After the view's size changed from `before`: a paging view stays on its page; another
    // one that now shows blank beyond the end of its content scrolls back to that end.
    void keepPlace(const QSizeF &before);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    QPointF clamped(const QPointF &offset) const;
    QPointF rubberBand(const QPointF &offset) const;
    // The page a drag released with `velocity` goes to; without a flick the one nearest `from`.
    QPointF pagedTarget(const QPointF &velocity, const QPointF &from) const;
    // The end of a drag: a flick with `velocity`, a page, or back within the content.
    void endDrag(const QPointF &velocity);
    // Turns the pages of a paging view by a key; false for keys that turn nothing.
    bool turnPageForKey(int key);
    // Moves the content of a view that does not page by a key; false for other keys.
    bool scrollForKey(const QKeyEvent *event);
    void revealFocused(QWidget *focused);
    bool overInnerScrollView(const QPointF &point) const;
    void animateOffset(const QPointF &target, double duration, bool isDeceleration);
    void startDeceleration(const QPointF &velocity);
    void tick();
    // The end of the running animation: toOffset_, or the end of the content it goes to.
    QPointF animationTarget() const;
    void finishScrolling(bool wasAnimation);
    void applyZoom(double scale, const QPointF *anchorInView);
    void startZoomMotion(QWidget *view, double scale, const QPointF &target);
    QWidget *currentZoomView();

    View *content_;
    Indicators *indicators_;
    QSizeF contentSize_;
    QSizeF laidOutSize_;
    QPointF offset_;
    EdgeInsets inset_;
    bool paging_ = false;
    bool bounces_ = true;
    bool alwaysBounceV_ = false;
    bool alwaysBounceH_ = false;
    bool scrollEnabled_ = true;
    double pagingWheel_ = 0; // wheel turn not yet spent on a page
    double decelerationRate_ = NormalDeceleration;
    WeakRef<ScrollViewDelegate> delegate_;

    // Touch tracking
    bool tracking_ = false;
    QPointer<ScrollView> handedTo_; // the drag under way belongs to this enclosing view
    bool dragging_ = false;
    bool dragCancelled_ = false;
    bool decelerating_ = false;
    QPointF pressPos_;
    QPointF dragStartOffset_;
    struct Sample {
        QPointF pos;
        double time;
    };
    QList<Sample> samples_;

    // Animation
    enum class Motion { None, Animation, Deceleration, Zoom };
    Motion motion_ = Motion::None;
    Timer timer_;
    double motionStart_ = 0;
    double motionDuration_ = 0;
    QPointF fromOffset_, toOffset_;
    // An animation to an end of the content (-1 the start, 1 the far end, per axis) stays on
    // its way there however the content changes meanwhile (rows measured on the way).
    QPoint toEnd_;
    QPointF velocity_;
    double lastTick_ = 0;
    double fromZoom_ = 1, toZoom_ = 1;
    bool endsWithDecelerationEvent_ = false;

    // Zoom
    double minZoom_ = 1;
    double maxZoom_ = 1;
    double zoom_ = 1;
    bool zooming_ = false;
    QPointer<QWidget> zoomView_;
    QPointer<QWidget> observedZoomView_;
    QSizeF zoomBase_;
    // The size the zoom view was last given here; any other size was set from outside.
    QSizeF zoomedSize_;
    bool settingZoomFrame_ = false;
};

} // namespace kit
