#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/ScrollView.h"

#include "../UiTestSupport.h"
#include "support/AnimationFactor.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"

#include <QPixmap>
#include <QScreen>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Recorder : kit::ScrollViewDelegate {
    QStringList events;
    QWidget *zoomView = nullptr;
    void scrollViewWillBeginDragging(kit::ScrollView *) override { events << "willBeginDragging"; }
    void scrollViewDidEndDragging(kit::ScrollView *, bool decelerate) override
    {
        events << (decelerate ? "didEndDragging+" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(kit::ScrollView *) override { events << "willBeginDecelerating"; }
    void scrollViewDidEndDecelerating(kit::ScrollView *) override { events << "didEndDecelerating"; }
    void scrollViewDidEndScrollingAnimation(kit::ScrollView *) override { events << "didEndScrollingAnimation"; }
    QWidget *viewForZooming(kit::ScrollView *) override { return zoomView; }
    void scrollViewWillBeginZooming(kit::ScrollView *, QWidget *) override { events << "willBeginZooming"; }
    void scrollViewDidEndZooming(kit::ScrollView *, QWidget *, double) override { events << "didEndZooming"; }
    // Scroll and zoom steps are many; they are counted, not listed.
    void scrollViewDidScroll(kit::ScrollView *) override { ++scrolls; }
    void scrollViewDidZoom(kit::ScrollView *) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

struct ScrollFixture {
    kit::test::ManualTime time;
    kit::test::AnimationFactor animated{1.0};
    kit::View window;
    kit::ScrollView *scroll = new kit::ScrollView;
    Recorder recorder;
    ScrollFixture(QSizeF size = {300, 400})
    {
        window.setFrame({0, 0, size.width(), size.height()});
        window.addSubview(scroll);
        scroll->setFrame({0, 0, size.width(), size.height()});
        scroll->setDelegate(&recorder);
        window.show();
    }
    // A finger drag in steps of 1/60 s.
    void drag(QPointF delta, int steps = 10)
    {
        kit::test::drag(scroll, {150, 200}, delta, steps, [this] { time.advance(1.0 / 60); });
    }
};

} // namespace

TEST(ScrollView, DragsWithinTheContentAndSpringsBackFromTheEdge)
{
    ScrollFixture f;
    f.scroll->setContentSize({300, 1000});
    EXPECT_EQ(f.scroll->maximumContentOffset(), QPointF(0, 600));

    // A slow drag up moves the content by the finger's distance and stops with it. The move
    // that goes beyond 4 points starts the drag; the content follows from there.
    kit::test::Pointer p(f.scroll, {150, 300});
    for (int i = 0; i < 11; ++i) {
        f.time.advance(0.1);
        p.moveBy({0, -10});
    }
    f.time.advance(0.2);
    p.release();
    EXPECT_EQ(f.scroll->contentOffset().y(), 100);
    EXPECT_EQ(f.recorder.events, QStringList({"willBeginDragging", "didEndDragging"}));
    EXPECT_EQ(f.scroll->contentView()->frame().top(), -f.scroll->contentOffset().y());

    // Pulled down past the top, the content follows at half the finger's pace and springs
    // back when let go.
    f.scroll->setContentOffset({0, 0});
    f.recorder.events.clear();
    f.drag({0, 104});
    EXPECT_TRUE(f.scroll->isDecelerating());
    f.time.advance(0.35);
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(f.recorder.events,
              QStringList({"willBeginDragging", "didEndDragging+", "willBeginDecelerating", "didEndDecelerating"}));

    // Without bouncing the content stops at the edge.
    f.scroll->setBounces(false);
    kit::test::Pointer q(f.scroll, {150, 100});
    q.moveBy({0, 5});
    q.moveBy({0, 80});
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, 0));
    q.release();
    EXPECT_FALSE(f.scroll->isDecelerating());
}

TEST(ScrollView, AFlickGlidesAndSlowsDown)
{
    ScrollFixture f;
    f.scroll->setContentSize({300, 5000});
    f.drag({0, -200}, 5); // 200 points in 1/12 s
    const double released = f.scroll->contentOffset().y();
    EXPECT_TRUE(f.scroll->isDecelerating());
    f.time.advance(0.2);
    const double early = f.scroll->contentOffset().y() - released;
    f.time.advance(0.2);
    const double later = f.scroll->contentOffset().y() - released - early;
    EXPECT_GT(early, 100);
    EXPECT_GT(later, 0);
    EXPECT_LT(later, early); // slowing down
    f.time.advance(10);
    EXPECT_FALSE(f.scroll->isDecelerating());
    EXPECT_EQ(f.recorder.events.count("didEndDecelerating"), 1);
    EXPECT_LE(f.scroll->contentOffset().y(), f.scroll->maximumContentOffset().y());

    // A press during the glide stops it where it is.
    f.drag({0, -200}, 5);
    f.time.advance(0.1);
    kit::test::Pointer stop(f.scroll, {100, 100});
    const double caught = f.scroll->contentOffset().y();
    f.time.advance(1);
    EXPECT_EQ(f.scroll->contentOffset().y(), caught);
    stop.release();
}

TEST(ScrollView, PagingStopsAtEveryPage)
{
    ScrollFixture f({375, 667});
    f.scroll->setContentSize({4 * 375, 667});
    f.scroll->setPagingEnabled(true);
    f.scroll->setBounces(false);
    struct Case {
        double from;
        double drag;
        int steps;
        double page;
    } cases[] = {
        {0, -100, 30, 0},     // a slow short drag falls back
        {0, -200, 30, 1},     // past half a page: the next one
        {375, -60, 2, 2},     // a flick turns the page
        {750, 60, 2, 1},      // backwards too
        {1125, -300, 30, 3},  // no page after the last
        {0, 300, 30, 0},      // nor before the first
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from + c.drag);
        f.scroll->setContentOffset({c.from, 0});
        f.drag({c.drag, 0}, c.steps);
        EXPECT_GE(f.scroll->contentOffset().x(), 0); // never beyond the edges
        EXPECT_LE(f.scroll->contentOffset().x(), 3 * 375);
        f.time.advance(0.4);
        EXPECT_EQ(f.scroll->contentOffset(), QPointF(c.page * 375, 0));
    }
}

TEST(ScrollView, ANewSizeKeepsThePageOnScreenAndLeavesNoBlankBeyondTheEnd)
{
    // A paging view (a guide) stays on its page however wide its pages become.
    ScrollFixture f({375, 667});
    f.scroll->setPagingEnabled(true);
    f.scroll->setContentSize({4 * 375, 667});
    f.scroll->setContentOffset({2 * 375, 0});
    for (const QSizeF size : {QSizeF(1280, 1024), QSizeF(800, 900), QSizeF(375, 667)}) {
        SCOPED_TRACE(size.width());
        f.scroll->setFrame({QPointF(0, 0), size});
        f.scroll->setContentSize({4 * size.width(), size.height()});
        EXPECT_EQ(f.scroll->contentOffset(), QPointF(2 * size.width(), 0));
    }

    // A list scrolled to its end keeps its end at the bottom edge as it grows higher; one in
    // the middle stays where it is.
    ScrollFixture list({300, 400});
    list.scroll->setContentSize({300, 1000});
    list.scroll->setContentOffset({0, 600});
    list.scroll->setFrame({0, 0, 300, 700});
    EXPECT_EQ(list.scroll->contentOffset(), QPointF(0, 300));
    list.scroll->setContentOffset({0, 100});
    list.scroll->setFrame({0, 0, 300, 800});
    EXPECT_EQ(list.scroll->contentOffset(), QPointF(0, 100));
}

TEST(ScrollView, KeysTurnThePagesOfAPagingView)
{
    ScrollFixture f({375, 667});
    f.scroll->setContentSize({4 * 375, 667});
    f.scroll->setPagingEnabled(true);
    QApplication::setActiveWindow(&f.window);
    f.scroll->setFocus();
    ASSERT_TRUE(f.scroll->hasFocus());
    const struct {
        int key;
        double page;
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_Down, 3}, {Qt::Key_Right, 3},
                 {Qt::Key_Left, 2},  {Qt::Key_Home, 0},     {Qt::Key_Up, 0},   {Qt::Key_End, 3}};
    for (const auto &step : steps) {
        kit::test::pressKey(step.key);
        f.time.advance(0.4);
        EXPECT_EQ(f.scroll->contentOffset(), QPointF(step.page * 375, 0)) << step.key;
    }
    f.scroll->setPagingEnabled(false);
    EXPECT_EQ(f.scroll->focusPolicy(), Qt::TabFocus) << "more content than it shows: still a Tab stop";
    f.scroll->setContentSize({375, 667});
    EXPECT_EQ(f.scroll->focusPolicy(), Qt::NoFocus) << "nothing to scroll: no stop";
}

// A list moves with the keys a desktop user presses; keys a focused control inside leaves
// alone come to it as well, and the whole view is ringed while it has the keyboard.
TEST(ScrollView, KeysMoveAListByLineScreenAndToItsEnds)
{
    ScrollFixture f({375, 667});
    f.scroll->setContentSize({375, 3000});
    ASSERT_EQ(f.scroll->focusPolicy(), Qt::TabFocus);
    QApplication::setActiveWindow(&f.window);
    f.scroll->setFocus();
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        double offset;
    } steps[] = {{Qt::Key_Down, Qt::NoModifier, 40},
                 {Qt::Key_PageDown, Qt::NoModifier, 40 + 627},
                 {Qt::Key_Space, Qt::NoModifier, 40 + 2 * 627},
                 {Qt::Key_Space, Qt::ShiftModifier, 40 + 627},
                 {Qt::Key_Up, Qt::NoModifier, 627},
                 {Qt::Key_End, Qt::NoModifier, 3000 - 667},
                 {Qt::Key_PageDown, Qt::NoModifier, 3000 - 667},
                 {Qt::Key_Home, Qt::NoModifier, 0},
                 {Qt::Key_PageUp, Qt::NoModifier, 0}};
    for (const auto &step : steps) {
        kit::test::pressKey(step.key, step.mods);
        f.time.advance(0.4);
        EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, step.offset)) << step.key;
    }
    EXPECT_TRUE(kit::test::ringShows(f.scroll)) << "ringed above its content";

    // The arrows across its way are left to what is around it (a page turned sideways).
    for (int key : {Qt::Key_Left, Qt::Key_Right}) {
        QKeyEvent across(QEvent::KeyPress, key, Qt::NoModifier);
        across.setAccepted(false);
        QApplication::sendEvent(f.scroll, &across);
        EXPECT_FALSE(across.isAccepted()) << key;
    }

    // Two quick presses go two lines, not one.
    kit::test::pressKey(Qt::Key_Down);
    kit::test::pressKey(Qt::Key_Down);
    f.time.advance(0.4);
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, 80));

    // A focused control inside leaves the keys to the list, and Tab to it scrolls it into view.
    auto *far = new kit::View;
    far->setFocusPolicy(Qt::TabFocus);
    f.scroll->addSubview(far);
    far->setFrame({10, 2000, 100, 40});
    kit::test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), far);
    f.time.advance(0.4);
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, 2040 + 8 - 667)) << "the control shows, with a margin";
    kit::test::pressKey(Qt::Key_Home);
    f.time.advance(0.4);
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, 0));
}

// A view that pages one way takes either axis of a wheel, a notch a page; a list inside that
// cannot scroll passes on only its own axis.
TEST(ScrollView, AOneWayPagingViewTurnsWithAMouseWheel)
{
    ScrollFixture f({375, 667});
    f.scroll->setContentSize({4 * 375, 667});
    f.scroll->setPagingEnabled(true);
    const struct {
        QPoint delta;
        double page;
    } turns[] = {{{0, -120}, 1}, {{0, -60}, 1},  {{0, -60}, 2}, {{0, 120}, 1},
                 {{-120, 0}, 2}, {{0, -360}, 3}, {{0, -120}, 3}};
    for (const auto &turn : turns) {
        kit::test::wheel(f.scroll, {100, 300}, turn.delta);
        f.time.advance(0.4);
        EXPECT_EQ(f.scroll->contentOffset(), QPointF(turn.page * 375, 0)) << turn.delta.y();
    }
    auto *fits = new kit::ScrollView;
    f.scroll->addSubview(fits);
    fits->setFrame({3 * 375, 0, 375, 667});
    fits->setContentSize({375, 300});
    kit::test::wheel(fits, {100, 100}, {0, 120});
    f.time.advance(0.4);
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(3 * 375, 0)) << "up and down over a list stay with the list";
}

TEST(ScrollView, AnimatedOffsetAndWheel)
{
    ScrollFixture f;
    f.scroll->setContentSize({300, 2000});
    f.scroll->setContentOffset({0, 500}, true);
    f.time.advance(0.15);
    EXPECT_GT(f.scroll->contentOffset().y(), 250);
    EXPECT_LT(f.scroll->contentOffset().y(), 500);
    f.time.advance(0.2);
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, 500));
    EXPECT_EQ(f.recorder.events, QStringList({"didEndScrollingAnimation"}));

    kit::test::wheel(f.scroll, {10, 10}, {0, -120});
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, 540));
    f.scroll->setContentOffset({0, 1590});
    kit::test::wheel(f.scroll, {10, 10}, {0, -1200});
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, 1600)); // stops at the end
    f.scroll->scrollRectToVisible({0, 100, 10, 10}, false);
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, 100));
}

TEST(ScrollView, ZoomScalesTheViewForZooming)
{
    ScrollFixture f({320, 480});
    auto *photo = new kit::ImageView;
    f.scroll->addSubview(photo);
    photo->setFrame({0, 0, 3000, 2000});
    f.recorder.zoomView = photo;
    f.scroll->setContentSize({3000, 2000});
    f.scroll->setMaximumZoomScale(3);
    f.scroll->setMinimumZoomScale(320.0 / 3000);

    f.scroll->setZoomScale(0.01); // clamped to the minimum
    EXPECT_DOUBLE_EQ(f.scroll->zoomScale(), 320.0 / 3000);
    EXPECT_NEAR(photo->frame().width(), 320, 0.01);
    EXPECT_NEAR(f.scroll->contentSize().height(), 2000 * 320.0 / 3000, 0.01);
    EXPECT_GT(f.recorder.zooms, 0);

    // Zooming to a rectangle of the picture fills the view with it, centred.
    f.scroll->zoomToRect({1000, 1000, 160, 240}, true);
    f.time.advance(0.35);
    EXPECT_DOUBLE_EQ(f.scroll->zoomScale(), 2);
    EXPECT_EQ(f.scroll->contentSize(), QSizeF(6000, 4000));
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(2000, 2000));
    EXPECT_EQ(f.recorder.events, QStringList({"willBeginZooming", "didEndZooming"}));
    f.scroll->setZoomScale(10);
    EXPECT_DOUBLE_EQ(f.scroll->zoomScale(), 3);

    // A picture set while the scale is 1 becomes the new base size.
    f.scroll->setMinimumZoomScale(1);
    f.scroll->setMaximumZoomScale(1);
    f.scroll->setZoomScale(1);
    photo->setFrame({0, 0, 200, 100});
    f.scroll->setMaximumZoomScale(3);
    f.scroll->setZoomScale(2);
    EXPECT_EQ(photo->frame().size(), QSizeF(400, 200));

    // So does one set while the view is off screen (its size is told only when it shows), from
    // no scale at all as from 1: it keeps its own shape.
    f.scroll->hide();
    for (const double from : {0.0, 1.0}) {
        f.scroll->setMinimumZoomScale(from);
        f.scroll->setMaximumZoomScale(from);
        f.scroll->setZoomScale(from);
        photo->setFrame({0, 0, 100, 300});
        f.scroll->setMinimumZoomScale(1);
        f.scroll->setMaximumZoomScale(3);
        f.scroll->setZoomScale(2);
        EXPECT_EQ(photo->frame().size(), QSizeF(200, 600)) << "from scale " << from;
    }
}

TEST(ScrollView, WithAnimationsOffMotionsEndAtOnce)
{
    kit::test::ManualTime time;
    kit::View window;
    window.setFrame({0, 0, 300, 400});
    auto *scroll = new kit::ScrollView;
    window.addSubview(scroll);
    scroll->setFrame({0, 0, 300, 400});
    scroll->setContentSize({900, 400});
    scroll->setPagingEnabled(true);
    Recorder recorder;
    scroll->setDelegate(&recorder);
    window.show();

    scroll->setContentOffset({300, 0}, true);
    EXPECT_EQ(scroll->contentOffset(), QPointF(300, 0));
    kit::test::drag(scroll, {150, 200}, {-200, 0}, 20, [&] { time.advance(1.0 / 60); });
    EXPECT_EQ(scroll->contentOffset(), QPointF(600, 0));
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(recorder.events, QStringList({"didEndScrollingAnimation", "willBeginDragging", "didEndDragging+",
                                            "willBeginDecelerating", "didEndDecelerating"}));

    // A flick comes to rest at once, stopped by the end of the content.
    scroll->setPagingEnabled(false);
    scroll->setContentSize({300, 3000});
    scroll->setContentOffset({0, 0});
    kit::test::drag(scroll, {150, 300}, {0, -100}, 5, [&] { time.advance(1.0 / 60); });
    EXPECT_GT(scroll->contentOffset().y(), 500);
    EXPECT_LE(scroll->contentOffset().y(), 2600);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(time.scheduler->pendingCount(), 0);
}

// A tappable list inside a horizontally paging view, as the tabs of a page are built.
namespace {
struct TapCounter : kit::ScrollView {
    using kit::ScrollView::ScrollView;
    int taps = 0;

protected:
    void tapped(const QPointF &) override { ++taps; }
};
} // namespace

TEST(ScrollView, ADragAlongAnAxisTheInnerViewCannotScrollMovesTheOuterOne)
{
    ScrollFixture f({375, 667});
    f.scroll->setContentSize({3 * 375, 0});
    f.scroll->setPagingEnabled(true);
    f.scroll->setBounces(false);
    auto *list = new TapCounter;
    f.scroll->addSubview(list);
    list->setFrame({0, 0, 375, 667});
    list->setContentSize({375, 2000});

    kit::test::drag(list, {150, 300}, {-250, 10}, 30, [&] { f.time.advance(1.0 / 60); });
    f.time.advance(0.4);
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(375, 0)) << "the pages turned";
    EXPECT_EQ(list->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(list->taps, 0) << "a handed-on drag is no tap";

    f.scroll->setContentOffset({0, 0});
    kit::test::drag(list, {150, 300}, {10, -250}, 30, [&] { f.time.advance(1.0 / 60); });
    f.time.advance(2);
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(0, 0));
    EXPECT_GT(list->contentOffset().y(), 200) << "up and down move the list";

    kit::test::tap(list, {150, 300});
    EXPECT_EQ(list->taps, 1);

    // A sideways wheel turn (a touchpad's swipe) pages the outer view too.
    kit::test::wheel(list, {150, 300}, {-120, 0});
    f.time.advance(0.4);
    EXPECT_EQ(f.scroll->contentOffset(), QPointF(375, 0));
}

// The scroll bars repaint where they were and where they go, not the whole view: the view is
// transparent, and a list moving by less than a pixel (the end of an eased scroll) would be
// drawn again for nothing. Where a bar was is still cleaned up.
TEST(ScrollView, ScrollBarsRepaintOnlyTheirOwnPlace)
{
    struct Counting : kit::View {
        int paints = 0;
        void paintEvent(QPaintEvent *event) override
        {
            ++paints;
            kit::View::paintEvent(event);
        }
    };
    ScrollFixture f;
    f.window.setBackgroundColor(Qt::white);
    f.scroll->setContentSize({300, 2000});
    auto *row = new Counting;
    row->setFrame({0, 0, 300, 2000});
    f.scroll->addSubview(row);
    row->show();
    kit::test::drainEvents();
    ASSERT_GT(row->paints, 0);

    // Less than a pixel, at rest: nothing on screen changes.
    row->paints = 0;
    f.scroll->setContentOffset({0, 0.25});
    kit::test::drainEvents();
    EXPECT_EQ(row->paints, 0);

    // A scroll shows a bar, moves the content, and leaves no bar behind when it ends.
    f.scroll->setContentOffset({0, 600}, true);
    f.time.advance(0.15);
    kit::test::drainEvents();
    EXPECT_GT(row->paints, 0);
    // What the window shows: the pixels it last put on the screen, not a fresh drawing.
    const auto onScreen = [&f] { return f.window.screen()->grabWindow(f.window.winId()).toImage(); };
    const QImage moving = onScreen();
    const int barX = 300 - 3;
    bool barShown = false;
    for (int y = 0; y < 400; ++y) barShown |= moving.pixelColor(barX, y) != QColor(Qt::white);
    EXPECT_TRUE(barShown);
    f.time.advance(0.3);
    kit::test::drainEvents();
    const QImage rest = onScreen();
    for (int y = 0; y < 400; ++y) ASSERT_EQ(rest.pixelColor(barX, y), QColor(Qt::white)) << "a bar left at y " << y;
}
