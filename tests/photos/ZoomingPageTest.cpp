/*
 * Runs a PVZoomingScrollView on its own, on a 320x480 page whose owner returns each photo's image,
 * counts control toggles and hide requests, and runs delayed actions on kit::Timer objects. Each
 * test gives the page a photo and then checks one area: the zoom limits, starting scale, offset
 * and picture frame after layout; double-tap and Ctrl+wheel zooming; the video case; and the
 * loading ring and error icon. The fixture's `time` is advanced by hand, so a delayed single-tap
 * toggle can be checked just before and just after it is due.
 */
#include "photos/PhotosFixture.h"

#include "kit/core/Timer.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/ProgressRing.h"

#include <QWheelEvent>

// A zooming page on its own, run against a stand-in for the browser.

namespace photostest {
namespace {

// Answers the page's owner calls. It returns true from zoomPhotosToFill, so pictures close to the
// page's shape are filled rather than only fitted. It only counts toggles and hide requests, and
// runs delayed actions on its own timers.
class StandInOwner : public PVZoomingPageOwner {
public:
    // A null photo gives a null QImage. A photo with no image yet is asked to load first and then
    // read again, so for PendingItem the result stays null.
    QImage imageForPhoto(const PVPhotoPtr &photo) override
    {
        if (!photo) return {};
        if (photo->underlyingImage().isNull()) photo->loadUnderlyingImageAndNotify();
        return photo->underlyingImage();
    }
    bool zoomPhotosToFill() const override { return true; }
    void toggleControls() override { ++toggles; }
    void hideControlsAfterDelay() override { ++hideRequests; }
    void cancelControlHiding() override {}
    // Each request gets a new timer kept in `timers`, so the action fires once the test advances
    // time past `seconds`.
    void performAfterDelay(double seconds, std::function<void()> action) override
    {
        timers.push_back(std::make_unique<kit::Timer>());
        timers.back()->start(seconds, std::move(action));
    }
    // Stops every timer started so far. This is how a double tap can drop the toggle that its
    // first tap queued, which the double-tap test checks by expecting zero toggles.
    void cancelPreviousPerformRequests() override
    {
        for (auto &t : timers) t->stop();
    }
    int toggles = 0;
    int hideRequests = 0;
    std::vector<std::unique_ptr<kit::Timer>> timers;
};

// An item that records whether its load was cancelled.
class PendingItem : public PVPhotoProtocol {
public:
    QImage underlyingImage() const override { return {}; }
    void setUnderlyingImage(const QImage &) override {}
    // Only sets the flag and never produces an image, so a page given this item stays in its
    // loading state.
    void loadUnderlyingImageAndNotify() override { loading = true; }
    void performLoadUnderlyingImageAndNotify() override {}
    void unloadUnderlyingImage() override {}
    void cancelAnyLoading() override { cancelled = true; }
    bool loading = false;
    bool cancelled = false;
};

// Every test starts with a 320x480 page that is already shown. The scales, offsets and frames
// expected below are worked out from that size.
class ZoomingPage : public PhotosTest {
protected:
    ZoomingPage()
    {
        page.setFrame(QRectF(0, 0, 320, 480));
        page.show();
    }
    // Builds a photo of the given size in one solid colour and loads it at once, so the page has
    // an image to lay out straight away.
    PVPhotoPtr loaded(const QSize &size)
    {
        auto photo = PVPhoto::photoWithImage(solid(size, Qt::darkCyan));
        photo->loadUnderlyingImageAndNotify();
        return photo;
    }
    void doubleTapAt(const QPointF &point)
    {
        time.advance(1); // apart from any earlier tap
        page.tapAt(point);
        page.tapAt(point);
    }

    StandInOwner owner;
    // Declared after `owner`, so the owner it points to is built first and destroyed last.
    PVZoomingScrollView page{&owner};
};

TEST_F(ZoomingPage, PicturesFitThePageAndThoseOfNearlyItsShapeFillIt)
{
    struct Case {
        QSize picture;
        double minScale;
        double startScale;
        QPointF offset;
        QRectF pictureFrame; // in the content, after layout
    };
    // For 640x1000 the fitting scale is min(320/640, 480/1000) = 0.48, and filling takes 0.5,
    // which gives 320x500; the 20 extra rows are split by a content offset of 10. For 3000x2000,
    // fitting gives 320/3000, which makes the picture 213 high and centres it at (480 - 213) / 2 =
    // 133.
    const Case cases[] = {
        // Small: its own size, centred, never enlarged.
        {{200, 100}, 1.0, 1.0, {0, 0}, {60, 190, 200, 100}},
        // Wide: fits the width; the shapes differ too much to fill.
        {{3000, 2000}, 320.0 / 3000, 320.0 / 3000, {0, 0}, {0, 133, 320, 2000 * 320.0 / 3000}},
        // The page's own shape: the fitting scale fills it already.
        {{600, 900}, 320.0 / 600, 320.0 / 600, {0, 0}, {0, 0, 320, 480}},
        // Nearly its shape: filled, and centred by the offset.
        {{640, 1000}, 0.48, 0.5, {0, 10}, {0, 0, 320, 500}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        // Resets the page between cases, as when it is reused for another photo, so no scale or
        // frame carries over from the previous picture.
        page.prepareForReuse();
        page.setPhoto(loaded(c.picture));
        // Forces the layout, so the frame read below is the one after the photo has been placed.
        kit::layoutIfNeeded(&page);
        EXPECT_NEAR(page.minimumZoomScale(), c.minScale, 1e-9);
        EXPECT_EQ(page.maximumZoomScale(), 3);
        EXPECT_NEAR(page.zoomScale(), c.startScale, 1e-9);
        EXPECT_NEAR(page.contentOffset().x(), c.offset.x(), 0.5);
        EXPECT_NEAR(page.contentOffset().y(), c.offset.y(), 0.5);
        const QRectF frame = page.photoImageView()->frame();
        EXPECT_NEAR(frame.x(), c.pictureFrame.x(), 1);
        EXPECT_NEAR(frame.y(), c.pictureFrame.y(), 1);
        EXPECT_NEAR(frame.width(), c.pictureFrame.width(), 1);
        EXPECT_NEAR(frame.height(), c.pictureFrame.height(), 1);
        EXPECT_FALSE(page.isScrollEnabled()) << "no panning until the first zoom";
        EXPECT_TRUE(page.loadingIndicator()->isHidden());
    }
}

TEST_F(ZoomingPage, ADoubleTapZoomsInAroundThePointAndTheNextOneBackOut)
{
    page.setPhoto(loaded({3000, 2000}));
    const double minScale = page.minimumZoomScale();
    doubleTapAt({160, 240});
    // The zoom lands halfway between the limits: with a minimum of 320/3000 ≈ 0.107 and a maximum
    // of 3, that is about 1.553.
    EXPECT_NEAR(page.zoomScale(), (3 + minScale) / 2, 1e-6);
    EXPECT_TRUE(page.isScrollEnabled()) << "zooming turns panning on";
    // The tapped point (the picture's middle) stays in the middle of the page.
    const QRectF picture = page.photoImageView()->frame();
    EXPECT_NEAR(page.contentOffset().x() + 160, picture.center().x(), 1);
    // Advancing past the 0.2 s toggle delay shows that the first tap's toggle was cancelled, not
    // merely still pending.
    time.advance(0.2);
    EXPECT_EQ(owner.toggles, 0) << "the double tap drops the first tap's toggle";
    EXPECT_EQ(owner.hideRequests, 1);

    doubleTapAt({100, 100});
    EXPECT_NEAR(page.zoomScale(), minScale, 1e-9);

    // A single tap toggles the controls 0.2 s later.
    time.advance(1);
    page.tapAt({50, 50});
    // The steps of 0.19 s and then 0.02 s bracket the 0.2 s delay from both sides.
    time.advance(0.19);
    EXPECT_EQ(owner.toggles, 0);
    time.advance(0.02);
    EXPECT_EQ(owner.toggles, 1);
}

TEST_F(ZoomingPage, CtrlAndTheWheelZoomAsAPinchDoesWithinTheLimits)
{
    page.setPhoto(loaded({3000, 2000}));
    kit::layoutIfNeeded(&page);
    const double minScale = page.minimumZoomScale();
    // Sends one vertical wheel event at the page's centre, straight to the page, with 120 angle
    // units per step (one notch). It returns whether the page accepted the event.
    auto wheel = [&](int steps, Qt::KeyboardModifiers modifiers) {
        const QPointF at(160, 240);
        QWheelEvent e(at, page.mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&page, &e);
        return e.isAccepted();
    };
    // Unzoomed, a plain wheel is left to the pages around (it turns the page).
    EXPECT_FALSE(wheel(-1, Qt::NoModifier));
    EXPECT_EQ(page.zoomScale(), minScale);

    EXPECT_TRUE(wheel(1, Qt::ControlModifier));
    EXPECT_GT(page.zoomScale(), minScale);
    EXPECT_TRUE(page.isScrollEnabled()) << "zooming turns panning on";
    // Forty notches go well past the maximum, so this checks that the zoom stops at the limit.
    wheel(40, Qt::ControlModifier);
    EXPECT_EQ(page.zoomScale(), page.maximumZoomScale());
    // Eighty notches back stop at the minimum, not below it.
    wheel(-80, Qt::ControlModifier);
    EXPECT_EQ(page.zoomScale(), minScale);
}

TEST_F(ZoomingPage, AVideoPageNeitherZoomsNorDropsItsToggle)
{
    // At 640x480 the picture has the page's width and less than its height.
    auto video = loaded({640, 480});
    video->setIsVideo(true);
    page.setPhoto(video);
    EXPECT_TRUE(page.displayingVideo());
    // With equal limits the page has no room to zoom, so the double tap below leaves the scale as
    // it was.
    EXPECT_EQ(page.minimumZoomScale(), page.maximumZoomScale());
    const double scale = page.zoomScale();
    doubleTapAt({160, 240});
    EXPECT_EQ(page.zoomScale(), scale);
    time.advance(0.2);
    // On a video the double tap does not cancel the first tap's delayed toggle, so it fires once.
    EXPECT_EQ(owner.toggles, 1);
}

TEST_F(ZoomingPage, LoadingAndFailureShowTheRingOrTheErrorIcon)
{
    auto pending = std::make_shared<PendingItem>();
    page.setPhoto(pending);
    // Being given an item without an image makes the page start that item's load.
    EXPECT_TRUE(pending->loading);
    EXPECT_FALSE(page.loadingIndicator()->isHidden());
    // With no image yet, the zoom scale is still 0.
    EXPECT_EQ(page.zoomScale(), 0);

    // Given nothing, the page cancels the old item's load and shows the ring.
    page.setPhoto(nullptr);
    EXPECT_TRUE(pending->cancelled);
    EXPECT_FALSE(page.loadingIndicator()->isHidden());

    // A photo built from a null image, used to reach the failure display.
    auto broken = PVPhoto::photoWithImage(QImage());
    page.setPhoto(broken);
    page.displayImageFailure();
    ASSERT_TRUE(page.loadingError());
    EXPECT_TRUE(page.loadingIndicator()->isHidden());
    // The error icon sits at the centre of the 320x480 page.
    EXPECT_EQ(page.loadingError()->frame().center().toPoint(), QPoint(160, 240));

    page.prepareForReuse();
    EXPECT_FALSE(page.loadingError());
    // Reuse also removes the error icon and clears the index to kNoIndex.
    EXPECT_EQ(page.index(), PVZoomingScrollView::kNoIndex);
    page.setPhoto(std::make_shared<PVPhoto>()); // made plain: blank, no icon
    page.displayImageFailure();
    EXPECT_FALSE(page.loadingError());
}

} // namespace
} // namespace photostest
