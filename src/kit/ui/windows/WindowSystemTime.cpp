#include "kit/ui/windows/WindowSystemTime.h"

#include "kit/core/Debug.h"
#include "kit/ui/windows/XcbLibrary.h"

#include <QDeadlineTimer>
#include <QGuiApplication>

#include <chrono>

namespace kit {

namespace {

// Where the window system's time cannot be read.
class NoWindowSystemTime final : public WindowSystemTime {
public:
    std::optional<quint64> read() override { return std::nullopt; }
};

// The X server's time, on a connection of kit's own to the display Qt's platform connected to:
// the notification it waits for is never taken from Qt's, and Qt's never waits behind it. Made
// on the first reading (on a thread of its own, which that reading waits for within its time); a
// connection that breaks reads nothing from then on.
class XcbServerTime final : public WindowSystemTime {
public:
    ~XcbServerTime() override
    {
        if (c_) x_->xcb_disconnect(c_);
        else if (x_)
            xcb::disconnectOnceMade(*x_, connecting_);
    }

    std::optional<quint64> read() override
    {
        const QDeadlineTimer deadline(kWaitMilliseconds);
        if (!connected(deadline)) return std::nullopt;
        if (pending_) {
            // Until the server has answered the reading that came too late, it would not answer
            // this one in time either (it is still held by another client, or far away).
            if (xcb::awaitServerTime(*x_, c_, probe_, *pending_, QDeadlineTimer(0)).late) return std::nullopt;
            pending_.reset();
        }
        const unsigned int sequence = xcb::askServerTime(*x_, c_, probe_, kStamp);
        const xcb::TimeAnswer answer = xcb::awaitServerTime(*x_, c_, probe_, sequence, deadline);
        if (answer.late) {
            pending_ = sequence;
            debugLine(QStringLiteral("window: the X server did not tell its time within %1 ms").arg(kWaitMilliseconds));
        }
        if (!answer.time) return std::nullopt;
        return quint64(*answer.time);
    }

private:
    // The property whose change is stamped: one every X server names already, so that nothing
    // waits for an atom's name; nobody else looks at it on a window of kit's own.
    static constexpr xcb_atom_t kStamp = XCB_ATOM_WM_NAME;

    // Whether the connection is there, waiting for it to be made until `deadline`.
    bool connected(QDeadlineTimer deadline)
    {
        if (c_) return !x_->xcb_connection_has_error(c_);
        if (broken_) return false;
        if (!connecting_.valid()) {
            QString why;
            x_ = xcb::functions(&why);
            if (x_) connecting_ = xcb::connectToQtDisplay(&why);
            if (!connecting_.valid()) {
                broken_ = true;
                debugLine(QStringLiteral("window: the X server's time is not read (%1)").arg(why));
                return false;
            }
        }
        if (connecting_.wait_until(deadline.deadline<std::chrono::steady_clock>()) != std::future_status::ready)
            return false;
        const xcb::Connection made = connecting_.get();
        connecting_ = {};
        broken_ = true;
        if (!made.c) {
            debugLine(QStringLiteral("window: the X server's time is not read (no connection)"));
            return false;
        }
        xcb_screen_iterator_t screens = x_->xcb_setup_roots_iterator(x_->xcb_get_setup(made.c));
        for (int i = 0; i < made.screen && screens.rem; ++i) x_->xcb_screen_next(&screens);
        if (!screens.rem) {
            x_->xcb_disconnect(made.c);
            debugLine(QStringLiteral("window: the X server's time is not read (no screen)"));
            return false;
        }
        probe_ = x_->xcb_generate_id(made.c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        x_->xcb_create_window(made.c, XCB_COPY_FROM_PARENT, probe_, screens.data->root, -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        c_ = made.c;
        broken_ = false;
        return true;
    }

    const xcb::Functions *x_ = nullptr;
    std::shared_future<xcb::Connection> connecting_;
    xcb_connection_t *c_ = nullptr;
    xcb_window_t probe_ = XCB_WINDOW_NONE;
    std::optional<unsigned int> pending_; // the sequence of a reading not answered in time
    bool broken_ = false;
};

} // namespace

template <>
std::shared_ptr<WindowSystemTime> Service<WindowSystemTime>::makeDefault()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return std::make_shared<XcbServerTime>();
    return std::make_shared<NoWindowSystemTime>();
}

} // namespace kit
