#include "kit/ui/windows/WindowSystemTime.h"

#include "kit/core/Debug.h"
#include "kit/ui/windows/XcbLibrary.h"

#include <QGuiApplication>

namespace kit {

namespace {

// Where the window system's time cannot be read.
class NoWindowSystemTime final : public WindowSystemTime {
public:
    std::optional<quint64> read() override { return std::nullopt; }
};

// The X server's time, on a connection of kit's own: the notification it waits for is never
// taken from Qt's, and Qt's never waits behind it. Made on the first reading; a connection that
// breaks reads nothing from then on.
class XcbServerTime final : public WindowSystemTime {
public:
    ~XcbServerTime() override
    {
        if (c_) x_->xcb_disconnect(c_);
    }

    std::optional<quint64> read() override
    {
        if (!c_ && !broken_) connect();
        if (!c_ || x_->xcb_connection_has_error(c_)) return std::nullopt;
        const std::optional<xcb_timestamp_t> time = xcb::serverTime(*x_, c_, probe_, stamp_);
        if (!time) return std::nullopt;
        return quint64(*time);
    }

private:
    void connect()
    {
        broken_ = true;
        QString why;
        x_ = xcb::functions(&why);
        if (!x_) {
            debugLine(QStringLiteral("window: the X server's time is not read (%1)").arg(why));
            return;
        }
        // The display Qt's platform connected to, as it found it.
        int screenNumber = 0;
        xcb_connection_t *c = x_->xcb_connect(nullptr, &screenNumber);
        if (!c || x_->xcb_connection_has_error(c)) {
            if (c) x_->xcb_disconnect(c);
            debugLine(QStringLiteral("window: the X server's time is not read (no connection)"));
            return;
        }
        xcb_screen_iterator_t screens = x_->xcb_setup_roots_iterator(x_->xcb_get_setup(c));
        for (int i = 0; i < screenNumber && screens.rem; ++i) x_->xcb_screen_next(&screens);
        stamp_ = screens.rem ? xcb::atom(*x_, c, "_BELVIX_TIMESTAMP") : xcb_atom_t(XCB_ATOM_NONE);
        if (stamp_ == XCB_ATOM_NONE) {
            x_->xcb_disconnect(c);
            debugLine(QStringLiteral("window: the X server's time is not read (no screen or atom)"));
            return;
        }
        probe_ = x_->xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        x_->xcb_create_window(c, XCB_COPY_FROM_PARENT, probe_, screens.data->root, -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        c_ = c;
        broken_ = false;
    }

    const xcb::Functions *x_ = nullptr;
    xcb_connection_t *c_ = nullptr;
    xcb_window_t probe_ = XCB_WINDOW_NONE;
    xcb_atom_t stamp_ = XCB_ATOM_NONE;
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
