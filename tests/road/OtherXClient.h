#pragma once

#include "road/RoadDisplay.h"

#include "kit/ui/windows/XcbLibrary.h"

#include <QGuiApplication>
#include <QRect>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace roadtest {

// Another program's client of this run's X server: windows of its own over the app's, the
// compositor's selection, the server held grabbed (as a window manager holds it while it moves a
// window as a wire frame).
class OtherXClient {
public:
    OtherXClient()
    {
        QString why;
        x_ = kit::xcb::functions(&why);
        static const kit::FunctionTable<Grabs> grabs("libxcb.so.1", [](kit::SystemLibrary &library, Grabs &f) {
            library.resolve(f.xcb_grab_server, "xcb_grab_server");
            library.resolve(f.xcb_ungrab_server, "xcb_ungrab_server");
            library.resolve(f.xcb_map_window, "xcb_map_window");
            library.resolve(f.xcb_unmap_window, "xcb_unmap_window");
            library.resolve(f.xcb_set_selection_owner, "xcb_set_selection_owner");
        });
        grabs_ = grabs.get(&why);
        EXPECT_TRUE(x_ && grabs_) << qPrintable(why);
        if (!x_ || !grabs_) return;
        c_ = x_->xcb_connect(qPrintable(display()), nullptr);
        EXPECT_FALSE(x_->xcb_connection_has_error(c_));
        root_ = x_->xcb_setup_roots_iterator(x_->xcb_get_setup(c_)).data->root;
    }
    ~OtherXClient()
    {
        if (!c_) return;
        ungrab();
        x_->xcb_disconnect(c_);
    }
    OtherXClient(const OtherXClient &) = delete;
    OtherXClient &operator=(const OtherXClient &) = delete;

    bool ok() const { return c_ && !x_->xcb_connection_has_error(c_); }
    const kit::xcb::Functions &x() const { return *x_; }
    xcb_connection_t *connection() const { return c_; }

    // A window of this client at `rect` of the screen, on top of the others (the window manager
    // leaves it where it is), mapped when `mapped`.
    xcb_window_t window(const QRect &rect, bool mapped = true, bool inputOnly = false)
    {
        const xcb_window_t id = x_->xcb_generate_id(c_);
        const uint32_t overrideRedirect = 1;
        x_->xcb_create_window(c_, XCB_COPY_FROM_PARENT, id, root_, int16_t(rect.x()), int16_t(rect.y()),
                              uint16_t(rect.width()), uint16_t(rect.height()), 0,
                              inputOnly ? XCB_WINDOW_CLASS_INPUT_ONLY : XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        if (mapped) grabs_->xcb_map_window(c_, id);
        roundTrip();
        return id;
    }
    void unmap(xcb_window_t window)
    {
        grabs_->xcb_unmap_window(c_, window);
        roundTrip();
    }
    void destroy(xcb_window_t window)
    {
        x_->xcb_destroy_window(c_, window);
        roundTrip();
    }

    // Makes `window` the owner of the selection `name` (XCB_WINDOW_NONE: nobody).
    void ownSelection(const char *name, xcb_window_t window)
    {
        grabs_->xcb_set_selection_owner(c_, window, kit::xcb::atom(*x_, c_, name), XCB_CURRENT_TIME);
        roundTrip();
    }

    // Holds the server grabbed (every other client waits) until ungrab(), and for at most
    // kLongestGrabMs: then a thread of its own lets it go, so that a test whose code waits on
    // the server fails rather than hangs.
    static constexpr int kLongestGrabMs = 5000;
    void grab()
    {
        ungrab();
        grabs_->xcb_grab_server(c_);
        roundTrip(); // the grab holds once this client is answered
        released_ = false;
        watchdog_ = std::thread([this] {
            std::unique_lock<std::mutex> hold(mutex_);
            if (!released_changed_.wait_for(hold, std::chrono::milliseconds(kLongestGrabMs),
                                            [this] { return released_; })) {
                grabs_->xcb_ungrab_server(c_);
                x_->xcb_flush(c_);
            }
        });
    }
    void ungrab()
    {
        if (!watchdog_.joinable()) return;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            released_ = true;
        }
        released_changed_.notify_all();
        watchdog_.join();
        grabs_->xcb_ungrab_server(c_);
        roundTrip();
    }

    // Returns once the server has handled what this client sent.
    void roundTrip() { std::free(x_->xcb_get_input_focus_reply(c_, x_->xcb_get_input_focus(c_), nullptr)); }

private:
    struct Grabs {
        decltype(&::xcb_grab_server) xcb_grab_server = nullptr;
        decltype(&::xcb_ungrab_server) xcb_ungrab_server = nullptr;
        decltype(&::xcb_map_window) xcb_map_window = nullptr;
        decltype(&::xcb_unmap_window) xcb_unmap_window = nullptr;
        decltype(&::xcb_set_selection_owner) xcb_set_selection_owner = nullptr;
    };

    const kit::xcb::Functions *x_ = nullptr;
    const Grabs *grabs_ = nullptr;
    xcb_connection_t *c_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable released_changed_;
    bool released_ = true;
};

// A test beside another client of this run's X server: skipped, saying why, where Xvfb is missing.
class WithOtherXClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (xvfbMissing()) GTEST_SKIP() << qPrintable(displayTrouble());
        ASSERT_FALSE(display().isEmpty()) << qPrintable(displayTrouble());
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(other.ok());
    }

    // What may be asked of the program while the other client holds the server grabbed: far
    // less than the grab's longest hold, even on a busy machine.
    static constexpr qint64 kPromptMs = 1000;

    OtherXClient other;
};

} // namespace roadtest
