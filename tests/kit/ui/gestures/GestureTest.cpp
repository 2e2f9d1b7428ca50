/*
 * Tests the tap, swipe, pan and pinch recognisers by sending synthesised mouse and touch events
 * and recording each triggered signal as a "name state" line in a log. Finger builds the events
 * and stamps each one 16 ms after the one before. GestureFixture owns a shown window, a full-size
 * view, the manual clock and the log, and watch connects a gesture to that log. Waits such as the
 * double-tap interval or a swipe's speed move only when ManualTime is advanced. The last test
 * sends through the QWindow, so Qt itself picks the widget under the pointer and passes ignored
 * events to its parents.
 */
#include "kit/ui/gestures/PanGesture.h"
#include "kit/ui/gestures/PinchGesture.h"
#include "kit/ui/gestures/SwipeGesture.h"
#include "kit/ui/gestures/TapGesture.h"

#include "support/ManualTime.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Synthesised input sent straight to a widget, as the window system would deliver it.
struct Finger {
    // Receives every event that names no other widget; touch events and drag always go here.
    QWidget *target;
    // Timestamp in milliseconds, separate from ManualTime; each event adds 16 before stamping, so
    // the first carries 1016.
    quint64 time = 1000;

    void mouse(QEvent::Type type, QPoint at, QWidget *on = nullptr)
    {
        QWidget *w = on ? on : target;
        // The global position is mapped from the receiving widget, so (10, 10) on a child at (100,
        // 100) in the view is 110 px from the view's origin on each axis.
        const QPointF global = w->mapToGlobal(QPointF(at));
        // A release reports no button still held; press and move report the left button held.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // Only press and release name a changing button; a move names none.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(at), global, button, buttons, Qt::NoModifier);
        e.setTimestamp(time += 16);
        QApplication::sendEvent(w, &e);
    }
    void press(QPoint at, QWidget *on = nullptr) { mouse(QEvent::MouseButtonPress, at, on); }
    void move(QPoint at, QWidget *on = nullptr) { mouse(QEvent::MouseMove, at, on); }
    void release(QPoint at, QWidget *on = nullptr) { mouse(QEvent::MouseButtonRelease, at, on); }
    void tap(QPoint at, QWidget *on = nullptr)
    {
        press(at, on);
        release(at, on);
    }
    // Moves go in equal steps along the line: from (50, 200) to (200, 200) in 5 steps they land at
    // x = 80, 110, 140, 170 and 200, then the release repeats the end point.
    void drag(QPoint from, QPoint to, int steps = 5)
    {
        press(from);
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * i / steps);
        release(to);
    }

    // Touches: each pair is (id, position); states follow the event type.
    void touch(QEvent::Type type, const QList<std::pair<int, QPoint>> &points, QEventPoint::State state)
    {
        // Static, so every touch event in every test comes from this one device, which allows up
        // to 10 points.
        static QPointingDevice device("test touchscreen", 4242, QInputDevice::DeviceType::TouchScreen,
                                      QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
        QList<QEventPoint> list;
        for (const auto &[id, at] : points)
            list.append(QEventPoint(id, state, QPointF(at), target->mapToGlobal(QPointF(at))));
        QTouchEvent e(type, &device, Qt::NoModifier, list);
        e.setTimestamp(time += 16);
        QApplication::sendEvent(target, &e);
    }
};

struct GestureFixture : ::testing::Test {
    kit::test::ManualTime time;
    QWidget window;
    // Placed at (0, 0) in the window, so window coordinates and view coordinates are the same.
    QWidget *view = new QWidget(&window);
    Finger finger{view};
    QStringList log;

    void SetUp() override
    {
        // The window is shown so that mapToGlobal and windowHandle give real results.
        window.resize(375, 667);
        view->setGeometry(0, 0, 375, 667);
        window.show();
    }
    template <class G>
    G *watch(G *gesture, const QString &name)
    {
        QObject::connect(gesture, &kit::Gesture::triggered, [this, gesture, name] {
            // The array is indexed by the integer value of state(), so its order must follow the
            // State enum, Possible through Failed.
            static const char *names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
            log << name + ' ' + names[int(gesture->state())];
        });
        return gesture;
    }
};

TEST_F(GestureFixture, TapsCountTapsAndIgnoreDrags)
{
    auto *tap = watch(new kit::TapGesture(view), "tap");
    finger.tap({100, 100});
    EXPECT_EQ(log, QStringList{"tap ended"});
    EXPECT_EQ(tap->state(), kit::Gesture::State::Possible); // ready for the next one
    EXPECT_EQ(tap->location(), QPointF(100, 100));

    log.clear();
    finger.press({100, 100});
    // 15 px is beyond the 10 px a tap may move, so this press and release form no tap.
    finger.move({100, 115}); // more than 10 px
    finger.release({100, 115});
    finger.tap({100, 100}, new QPushButton("按钮", view)); // taps on controls are theirs
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(GestureFixture, SingleTapWaitsForTheDoubleTapToFail)
{
    auto *single = watch(new kit::TapGesture(view), "single");
    auto *twice = watch(new kit::TapGesture(view, 2), "double");
    // The single tap now reports only once the double-tap gesture has failed.
    single->requireFailureOf(twice);

    finger.tap({50, 50});
    EXPECT_TRUE(log.isEmpty()); // the double tap may still come
    // 0.01 s short of the tap interval, the double tap may still come and nothing is reported.
    time.advance(kit::TapGesture::kTapInterval - 0.01);
    EXPECT_TRUE(log.isEmpty());
    time.advance(0.01);
    EXPECT_EQ(log, QStringList{"single ended"});

    log.clear();
    finger.tap({50, 50});
    time.advance(0.1);
    // The second tap is 2 px from the first and 0.1 s after it, close enough in both place and
    // time to count as the double.
    finger.tap({52, 50});
    EXPECT_EQ(log, QStringList{"double ended"});
    time.advance(1);
    EXPECT_EQ(log, QStringList{"double ended"}); // the single tap failed with it

    log.clear();
    finger.tap({50, 50});
    time.advance(0.5); // too slow for a double tap: two single taps
    finger.tap({50, 50});
    time.advance(0.5);
    EXPECT_EQ(log, (QStringList{"single ended", "single ended"}));
}

struct SwipeCase {
    const char *name;
    kit::SwipeGesture::Directions allowed;
    QPoint to;
    double seconds; // spent on the stroke
    bool recognised;
};

std::ostream &operator<<(std::ostream &os, const SwipeCase &c) { return os << c.name; }

class SwipeTable : public GestureFixture, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTable, RecognisesQuickStraightStrokes)
{
    const SwipeCase &c = GetParam();
    auto *swipe = watch(new kit::SwipeGesture(view, c.allowed), "swipe");
    const QPoint from(150, 300);
    finger.press(from);
    // The stroke takes four moves with equal time between them. Right covers 110 px in 0.2 s,
    // TooShort 40 px, TooSlow 55 px in 0.8 s, and TooCrooked goes 80 px across and 80 px down, a
    // 45-degree line.
    for (int i = 1; i <= 4; ++i) {
        time.advance(c.seconds / 4);
        finger.move(from + (c.to - from) * i / 4);
    }
    finger.release(c.to);
    EXPECT_EQ(log.size(), c.recognised ? 1 : 0);
    if (c.recognised) {
        // direction() must be one of the allowed flags, tested bitwise, because UpOrDown allows
        // two.
        EXPECT_TRUE(c.allowed & swipe->direction());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, SwipeTable,
    ::testing::Values(SwipeCase{"Right", kit::SwipeGesture::Right, {260, 305}, 0.2, true},
                      SwipeCase{"LeftNotAllowed", kit::SwipeGesture::Right, {40, 300}, 0.2, false},
                      SwipeCase{"UpOrDown", kit::SwipeGesture::Up | kit::SwipeGesture::Down, {150, 420}, 0.2, true},
                      SwipeCase{"TooShort", kit::SwipeGesture::Right, {190, 300}, 0.2, false},
                      SwipeCase{"TooSlow", kit::SwipeGesture::Right, {205, 300}, 0.8, false},
                      SwipeCase{"TooCrooked", kit::SwipeGesture::Right, {230, 380}, 0.2, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GestureFixture, PanReportsItsStatesAndTranslation)
{
    auto *pan = watch(new kit::PanGesture(view), "pan");
    QList<QPointF> translations;
    // This is connected after watch's connection, so each entry here matches the log entry made
    // for the same signal.
    QObject::connect(pan, &kit::Gesture::triggered, [&] { translations << pan->translation(); });
    finger.press({100, 100});
    finger.move({105, 100});
    EXPECT_TRUE(log.isEmpty()); // under 10 px
    // Translation runs from the press point, so the first report is (12, 0) and includes the 10 px
    // slop rather than starting after it.
    finger.move({112, 100});
    finger.move({160, 110});
    finger.release({180, 110});
    EXPECT_EQ(log, (QStringList{"pan began", "pan changed", "pan ended"}));
    EXPECT_EQ(translations, (QList<QPointF>{{12, 0}, {60, 10}, {80, 10}}));

    log.clear();
    finger.press({100, 100});
    finger.release({101, 100});
    EXPECT_TRUE(log.isEmpty()); // never began: failed quietly

    finger.target = view;
    finger.touch(QEvent::TouchBegin, {{1, {100, 100}}}, QEventPoint::State::Pressed);
    finger.touch(QEvent::TouchUpdate, {{1, {140, 100}}}, QEventPoint::State::Updated);
    // The cancel carries no points; the pan reports cancelled and never ended.
    finger.touch(QEvent::TouchCancel, {}, QEventPoint::State::Released);
    EXPECT_EQ(log, (QStringList{"pan began", "pan cancelled"}));
}

TEST_F(GestureFixture, PinchMeasuresTheSpreadOfTwoTouches)
{
    auto *pinch = watch(new kit::PinchGesture(view), "pinch");
    using S = QEventPoint::State;
    finger.touch(QEvent::TouchBegin, {{1, {150, 300}}}, S::Pressed);
    // This event lists only the new touch. From here on the scale is measured against the 100 px
    // between the two touches at the moment the second one landed.
    finger.touch(QEvent::TouchUpdate, {{2, {250, 300}}}, S::Pressed);
    // The spread becomes 200 px, so the scale is 200 / 100 = 2.
    finger.touch(QEvent::TouchUpdate, {{1, {100, 300}}, {2, {300, 300}}}, S::Updated);
    EXPECT_DOUBLE_EQ(pinch->scale(), 2.0);
    // The spread becomes 150 px, so the scale is 1.5.
    finger.touch(QEvent::TouchUpdate, {{1, {125, 300}}, {2, {275, 300}}}, S::Updated);
    EXPECT_DOUBLE_EQ(pinch->scale(), 1.5);
    finger.touch(QEvent::TouchEnd, {{1, {125, 300}}, {2, {275, 300}}}, S::Released);
    EXPECT_EQ(log, (QStringList{"pinch began", "pinch changed", "pinch ended"}));
}

TEST_F(GestureFixture, TapThatRequiresSwipeAndPanToFail)
{
    // A side menu's main view: tap to close, swipe or drag to open.
    auto *tap = watch(new kit::TapGesture(view), "tap");
    auto *swipe = watch(new kit::SwipeGesture(view, kit::SwipeGesture::Right), "swipe");
    auto *pan = watch(new kit::PanGesture(view), "pan");
    // The tap reports only after both the swipe and the pan have failed.
    tap->requireFailureOf(swipe);
    tap->requireFailureOf(pan);

    finger.tap({200, 200});
    EXPECT_EQ(log, QStringList{"tap ended"});

    log.clear();
    // 150 px in five moves 16 ms apart is far enough to start a pan, and the pan takes the stroke
    // first.
    finger.drag({50, 200}, {200, 200});
    EXPECT_EQ(log.first(), "pan began"); // the drag is a pan; neither the swipe nor the tap fire
    EXPECT_EQ(log.last(), "pan ended");
    EXPECT_FALSE(log.contains("tap ended"));
    EXPECT_FALSE(log.contains("swipe ended"));

    log.clear();
    // With the pan disabled, the same quick 150 px stroke to the right meets the swipe's rule.
    pan->setEnabled(false); // with the pan off, the same stroke is a swipe
    finger.drag({50, 200}, {200, 200});
    EXPECT_EQ(log, QStringList{"swipe ended"});
}

TEST_F(GestureFixture, GesturesOnAnAncestorSeeInputOnItsChildren)
{
    auto *child = new QWidget(view);
    child->setGeometry(100, 100, 50, 50);
    child->show();
    watch(new kit::TapGesture(view), "outer");
    // The event goes straight to the child, at (110, 110) in view coordinates. The outer tap sees
    // it only because gestures watch input on their descendants.
    finger.tap({10, 10}, child);
    EXPECT_EQ(log, QStringList{"outer ended"});

    log.clear();
    watch(new kit::TapGesture(child), "inner"); // the innermost view's gesture wins
    finger.tap({10, 10}, child);
    EXPECT_EQ(log, QStringList{"inner ended"});
}

// Input that enters through the window, as from the window system: Qt finds the widget under
// the pointer, keeps sending to it until the release, and passes ignored events to parents.
TEST_F(GestureFixture, InputDeliveredThroughTheWindow)
{
    // This child covers the top 300 px and ignores the mouse, so Qt passes presses on it up to the
    // view.
    auto *label = new QWidget(view); // a plain child that ignores the mouse
    label->setGeometry(0, 0, 375, 300);
    auto *button = new QPushButton("按钮", view);
    button->setGeometry(100, 400, 100, 40);
    label->show();
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    watch(new kit::TapGesture(view), "tap");
    watch(new kit::PanGesture(view), "pan");
    QWindow *handle = window.windowHandle();
    // The handle exists only once the window has been shown.
    ASSERT_NE(handle, nullptr);
    quint64 stamp = 5000;
    auto send = [&](QEvent::Type type, QPoint at) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // Positions are in window coordinates, which equal the view's coordinates here.
        QMouseEvent e(type, QPointF(at), QPointF(at), handle->mapToGlobal(at), button, buttons, Qt::NoModifier);
        e.setTimestamp(stamp += 16);
        QApplication::sendEvent(handle, &e);
    };
    // The press lands on the label and reaches the view, where the pan begins after the 30 px
    // move.
    send(QEvent::MouseButtonPress, {50, 100});
    send(QEvent::MouseMove, {80, 100});
    send(QEvent::MouseMove, {120, 130});
    send(QEvent::MouseButtonRelease, {120, 130});
    EXPECT_EQ(log, (QStringList{"pan began", "pan changed", "pan ended"}));

    log.clear();
    // (150, 420) lies inside the button's rectangle, x 100 to 200 and y 400 to 440, so the button
    // takes the click.
    send(QEvent::MouseButtonPress, {150, 420});
    send(QEvent::MouseButtonRelease, {150, 420});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.isEmpty()); // the button's tap
    // (150, 500) is below the button and on the view, so the view's tap gesture fires.
    send(QEvent::MouseButtonPress, {150, 500});
    send(QEvent::MouseButtonRelease, {150, 500});
    EXPECT_EQ(log, QStringList{"tap ended"});
}

} // namespace
