#include "road/OtherXClient.h"
#include "road/RoadDisplay.h"

#include "kit/ui/windows/WindowSystemTime.h"
#include "kit/ui/windows/XcbLibrary.h"
#include "support/ProcessEvents.h"
#include "support/ScopedService.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>

// The X server's time, read by the program itself on this run's X server: it never holds the
// program longer than a moment, whatever the server or another client does, and it is the clock
// of the display Qt's platform connected to.

namespace {

using kit::WindowSystemTime;

class ServerTime : public roadtest::WithOtherXClient {};

} // namespace

// An X error in place of the notification (the probe window gone, a property name the server
// never gave out) is no reading, at once: not a wait for a notification that never comes. The
// connection reads the time again afterwards, undisturbed by what the failed reading left.
TEST_F(ServerTime, AnXErrorDuringTheReadingIsNoReading)
{
    const kit::xcb::Functions &x = other.x();
    xcb_connection_t *c = other.connection();
    const xcb_window_t root = x.xcb_setup_roots_iterator(x.xcb_get_setup(c)).data->root;
    const auto probe = [&] {
        const xcb_window_t id = x.xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        x.xcb_create_window(c, XCB_COPY_FROM_PARENT, id, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                            XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        return id;
    };
    const struct {
        const char *name;
        bool destroyed;
        xcb_atom_t stamp;
    } rows[] = {
        {"the probe window destroyed", true, XCB_ATOM_WM_NAME},
        {"a property name the server never gave out", false, xcb_atom_t(0x0FFFFFFF)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const xcb_window_t window = probe();
        if (row.destroyed) x.xcb_destroy_window(c, window);
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(kit::xcb::serverTime(x, c, window, row.stamp, QDeadlineTimer(roadtest::OtherXClient::kLongestGrabMs)),
                  std::nullopt);
        EXPECT_LT(took.elapsed(), kPromptMs);
        if (!row.destroyed) x.xcb_destroy_window(c, window);

        const xcb_window_t good = probe();
        EXPECT_NE(kit::xcb::serverTime(x, c, good, XCB_ATOM_WM_NAME, QDeadlineTimer(kPromptMs)), std::nullopt);
        x.xcb_destroy_window(c, good);
    }
}

// While another client holds the server grabbed, a reading gives up after its wait (the rule for
// no reading holds then), and the next one at once, as long as the server has not answered the
// one that came too late; let go, the server is read again. That holds for the program's first
// reading too, whose connection is being made.
TEST_F(ServerTime, AServerGrabbedByAnotherClientHoldsAReadingNoLongerThanItsWait)
{
    kit::test::ScopedService<WindowSystemTime> fresh(nullptr); // the program's own, made anew
    const auto reading = [](std::optional<quint64> *time) {
        QElapsedTimer took;
        took.start();
        *time = WindowSystemTime::shared()->read();
        return took.elapsed();
    };
    std::optional<quint64> time;

    other.grab();
    EXPECT_LT(reading(&time), kPromptMs) << "the first reading, its connection being made";
    EXPECT_EQ(time, std::nullopt);
    other.ungrab();
    ASSERT_TRUE(kit::test::waitFor([&] { return WindowSystemTime::shared()->read().has_value(); }, 5000));

    other.grab();
    const qint64 first = reading(&time);
    EXPECT_GE(first, WindowSystemTime::kWaitMilliseconds - 5);
    EXPECT_LT(first, kPromptMs);
    EXPECT_EQ(time, std::nullopt);
    // At once: the quickest of a few, should the machine be busy.
    qint64 quickest = kPromptMs;
    for (int i = 0; i < 3; ++i) {
        quickest = std::min(quickest, reading(&time));
        EXPECT_EQ(time, std::nullopt);
    }
    EXPECT_LT(quickest, WindowSystemTime::kWaitMilliseconds) << "the server has not answered the last one";
    other.ungrab();
    EXPECT_TRUE(kit::test::waitFor([&] { return WindowSystemTime::shared()->read().has_value(); }, 5000));
}

// The time is read from the display Qt's platform connected to, whatever $DISPLAY names (Qt may
// have been given another with -display): here a display nobody serves.
TEST_F(ServerTime, IsReadFromTheDisplayQtConnectedTo)
{
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":4095");
    kit::test::ScopedService<WindowSystemTime> fresh(nullptr);
    std::optional<quint64> time;
    for (int i = 0; i < 100 && !time; ++i) time = WindowSystemTime::shared()->read(); // its connection being made
    qputenv("DISPLAY", display);
    EXPECT_NE(time, std::nullopt);
}
