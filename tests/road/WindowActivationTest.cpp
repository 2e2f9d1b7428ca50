#include "road/RoadDisplay.h"

#include "kit/core/SystemLibrary.h"
#include "kit/system/ApplicationLifecycle.h"
#include "kit/system/WindowLifecycleDriver.h"
#include "kit/ui/windows/WindowActivation.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// What a window manager receives when the app asks it to bring a window forward, and what the
// app makes of what a window manager does with its window, on this run's X server, with a
// connection that plays the window manager's part (no window manager runs here): it listens on
// the root window, and names the desktops.

namespace {

#define LISTENER_XCB_FUNCTIONS(F)                                                                                      \
    F(xcb_change_property)                                                                                             \
    F(xcb_change_window_attributes)                                                                                    \
    F(xcb_connect)                                                                                                     \
    F(xcb_connection_has_error)                                                                                        \
    F(xcb_disconnect)                                                                                                  \
    F(xcb_get_input_focus)                                                                                             \
    F(xcb_get_input_focus_reply)                                                                                       \
    F(xcb_get_setup)                                                                                                   \
    F(xcb_intern_atom)                                                                                                 \
    F(xcb_intern_atom_reply)                                                                                           \
    F(xcb_map_window)                                                                                                  \
    F(xcb_poll_for_event)                                                                                              \
    F(xcb_setup_roots_iterator)                                                                                        \
    F(xcb_unmap_window)

struct Xcb {
    LISTENER_XCB_FUNCTIONS(KIT_FUNCTION_TABLE_MEMBER)
};

xcb_atom_t atom(const Xcb &x, xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        x.xcb_intern_atom_reply(c, x.xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Returns once the server has handled everything sent on `c` before.
void roundTrip(const Xcb &x, xcb_connection_t *c)
{
    std::free(x.xcb_get_input_focus_reply(c, x.xcb_get_input_focus(c), nullptr));
}

void setCardinal(const Xcb &x, xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, uint32_t value)
{
    x.xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 1, &value);
}

// The window manager's part: a connection of its own to this run's X server, and its root.
class WindowManagerPart : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (roadtest::xvfbMissing()) GTEST_SKIP() << qPrintable(roadtest::displayTrouble());
        ASSERT_FALSE(roadtest::display().isEmpty()) << qPrintable(roadtest::displayTrouble());
        static const kit::FunctionTable<Xcb> table("libxcb.so.1", [](kit::SystemLibrary &library, Xcb &f) {
            LISTENER_XCB_FUNCTIONS(KIT_FUNCTION_TABLE_RESOLVE)
        });
        QString why;
        x = table.get(&why);
        ASSERT_TRUE(x) << qPrintable(why);
        c = x->xcb_connect(qPrintable(roadtest::display()), nullptr);
        ASSERT_FALSE(x->xcb_connection_has_error(c));
        root = x->xcb_setup_roots_iterator(x->xcb_get_setup(c)).data->root;
        currentDesktop = atom(*x, c, "_NET_CURRENT_DESKTOP");
        windowDesktop = atom(*x, c, "_NET_WM_DESKTOP");
        for (const xcb_atom_t named : {currentDesktop, windowDesktop}) ASSERT_NE(named, xcb_atom_t(XCB_ATOM_NONE));
    }
    void TearDown() override
    {
        if (x && c) x->xcb_disconnect(c);
    }

    // Shows `window` and waits until the X server draws it: its X id.
    static xcb_window_t showOnScreen(QWidget &window)
    {
        window.resize(200, 200);
        window.show();
        EXPECT_TRUE(kit::test::waitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        return xcb_window_t(window.winId());
    }
    // As a window manager names them: `window` on desktop `its`, the screen showing `shown`.
    void placeOnDesktops(xcb_window_t window, uint32_t its, uint32_t shown)
    {
        setCardinal(*x, c, root, currentDesktop, shown);
        setCardinal(*x, c, window, windowDesktop, its);
        roundTrip(*x, c);
    }

    const Xcb *x = nullptr;
    xcb_connection_t *c = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t currentDesktop = XCB_ATOM_NONE;
    xcb_atom_t windowDesktop = XCB_ATOM_NONE;
};

} // namespace

// Each click's requests (show the window's desktop, activate the window) are with the window
// manager by the time the call returns, none lost: the app's connection for them closes right
// after sending, and under load the server used to drop them, about one click in three here.
namespace {
class WindowActivation : public WindowManagerPart {};
} // namespace

TEST_F(WindowActivation, EveryRequestReachesTheWindowManager)
{
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    x->xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t active = atom(*x, c, "_NET_ACTIVE_WINDOW");
    ASSERT_NE(active, xcb_atom_t(XCB_ATOM_NONE));

    QWidget window;
    const xcb_window_t id = showOnScreen(window);
    placeOnDesktops(id, 1, 0); // the window on the second desktop, the first one shown

    // Enough clicks that a loss at the old rate is all but certain; what each one sent, as
    // "desktop" and "activate".
    constexpr int kClicks = 100;
    std::vector<std::string> received;
    for (int click = 0; click < kClicks; ++click) {
        kit::WindowActivation::bringToFront(&window);
        // What the server had handled when the call returned is in the listener's queue now.
        roundTrip(*x, c);
        while (xcb_generic_event_t *event = x->xcb_poll_for_event(c)) {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                if (message->type == currentDesktop && message->window == root && message->data.data32[0] == 1)
                    received.push_back("desktop");
                if (message->type == active && message->window == id && message->data.data32[0] == 2)
                    received.push_back("activate");
            }
            std::free(event);
        }
        ASSERT_EQ(received.size(), size_t(2 * (click + 1))) << "click " << click << " of " << kClicks;
        EXPECT_EQ(received[received.size() - 2], "desktop");
        EXPECT_EQ(received.back(), "activate");
    }
}

// A window the merchant cannot see puts the app in the background, whatever the window manager
// does to hide it: shows another desktop while the window stays mapped on its own (the
// window's _NET_WM_DESKTOP against the root's _NET_CURRENT_DESKTOP), or unmaps the window
// without iconifying it (for longer than a window made anew is unmapped). Back in sight, the
// app comes back to the foreground.
namespace {
class WindowLifecycle : public WindowManagerPart {};
} // namespace

TEST_F(WindowLifecycle, AWindowOnADesktopNotShownOrUnmappedIsOutOfSight)
{
    kit::test::ManualTime time;
    kit::ApplicationLifecycle life;
    new kit::WindowLifecycleDriver(&life, &life);
    QWidget window;
    const xcb_window_t id = showOnScreen(window);
    placeOnDesktops(id, 0, 0);
    ASSERT_TRUE(kit::test::waitFor([&] { return life.state() != kit::ApplicationState::Background; }));
    int foregrounds = 0;
    QObject::connect(&life, &kit::ApplicationLifecycle::willEnterForeground, &life, [&] { ++foregrounds; });

    // The desktops as a window manager names them, the window staying mapped, neither hidden
    // nor minimised: another desktop shown, the window's again, the window moved to the other
    // desktop, then to every desktop.
    const struct {
        uint32_t its, shown;
        bool away;
    } steps[] = {{0, 1, true}, {0, 0, false}, {1, 0, true}, {0xFFFFFFFF, 0, false}};
    for (const auto &step : steps) {
        placeOnDesktops(id, step.its, step.shown);
        EXPECT_TRUE(kit::test::waitFor([&] { return (life.state() == kit::ApplicationState::Background) == step.away; }, 5000))
            << "on desktop " << step.its << " while desktop " << step.shown << " shows; the state is " << int(life.state());
        EXPECT_TRUE(window.isVisible() && !window.isMinimized());
    }
    EXPECT_EQ(foregrounds, 2);

    // Unmapped by the window manager, without a word of iconic state: out of sight once that
    // lasted a moment, not before.
    x->xcb_unmap_window(c, id);
    roundTrip(*x, c);
    ASSERT_TRUE(kit::test::waitFor([&] { return !window.windowHandle()->isExposed(); }, 5000));
    kit::test::drainEvents();
    EXPECT_NE(life.state(), kit::ApplicationState::Background) << "a moment unmapped is no leaving";
    time.advance(kit::WindowLifecycleDriver::kUnmappedGrace);
    EXPECT_TRUE(kit::test::waitFor([&] { return life.state() == kit::ApplicationState::Background; }, 5000));
    x->xcb_map_window(c, id);
    roundTrip(*x, c);
    EXPECT_TRUE(kit::test::waitFor([&] { return life.state() != kit::ApplicationState::Background; }, 5000));
    EXPECT_EQ(foregrounds, 3);
}
