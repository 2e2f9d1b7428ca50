#include "kit/ui/windows/WindowActivation.h"

#include "kit/core/Debug.h"
#include "kit/ui/windows/WindowSystemTime.h"
#include "kit/ui/windows/XcbLibrary.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace kit {

namespace {

using xcb::atom;
using xcb::cardinal;
using Xcb = xcb::Functions;

constexpr uint32_t kSourceDesktopTool = 2; // EWMH source indication of a pager or taskbar

// Sends the window manager the EWMH request `type` about `window`, as a desktop tool does.
void tellWindowManager(const Xcb &x, xcb_connection_t *c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                       uint32_t first, uint32_t second)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = first;
    message.data.data32[1] = second;
    x.xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                     reinterpret_cast<const char *>(&message));
}

// Asks the window manager, as a desktop tool does, to show the desktop `window` is on and to
// activate it there (window managers do not leave the current desktop for an activation). A
// connection of its own to the display Qt's platform connected to, so that the one event it
// waits for (to learn the server's time, for a moment at most) is not taken from Qt's.
bool requestActivation(xcb_window_t window, QString *why)
{
    const Xcb *x = xcb::functions(why);
    if (!x) return false;
    const QByteArray display = xcb::qtDisplayName();
    if (display.isEmpty()) {
        *why = QStringLiteral("the display Qt's platform connected to cannot be named");
        return false;
    }
    int screenNumber = 0;
    xcb_connection_t *c = x->xcb_connect(display.constData(), &screenNumber);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> closer(c, x->xcb_disconnect);
    if (!c || x->xcb_connection_has_error(c)) {
        *why = QStringLiteral("no connection to the X server");
        return false;
    }
    xcb_screen_iterator_t screens = x->xcb_setup_roots_iterator(x->xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) x->xcb_screen_next(&screens);
    if (!screens.rem) {
        *why = QStringLiteral("no such X screen");
        return false;
    }
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t active = atom(*x, c, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t currentDesktop = atom(*x, c, "_NET_CURRENT_DESKTOP");
    const xcb_atom_t windowDesktop = atom(*x, c, "_NET_WM_DESKTOP");
    const xcb_atom_t stamp = atom(*x, c, "_BELVIX_TIMESTAMP");
    if (active == XCB_ATOM_NONE || currentDesktop == XCB_ATOM_NONE || windowDesktop == XCB_ATOM_NONE || stamp == XCB_ATOM_NONE) {
        *why = QStringLiteral("the X server named no atoms");
        return false;
    }

    // The server's time: the stamp of a property change on a window of this connection.
    const xcb_window_t probe = x->xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    x->xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                         XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_timestamp_t time =
        serverTime(*x, c, probe, stamp, QDeadlineTimer(WindowSystemTime::kWaitMilliseconds)).value_or(XCB_CURRENT_TIME);
    x->xcb_destroy_window(c, probe);

    const std::optional<uint32_t> there = cardinal(*x, c, window, windowDesktop);
    const std::optional<uint32_t> here = cardinal(*x, c, root, currentDesktop);
    if (there && here && *there != *here && *there != xcb::kAllDesktops) tellWindowManager(*x, c, root, root, currentDesktop, *there, time);
    tellWindowManager(*x, c, root, window, active, kSourceDesktopTool, time);
    // A round trip before the connection closes, as Xlib's XCloseDisplay makes one: the server
    // drops what it has not yet read from a client that has hung up, and under load that was
    // now and then both requests, so the window stayed where it was.
    std::free(x->xcb_get_input_focus_reply(c, x->xcb_get_input_focus(c), nullptr));
    return true;
}

} // namespace

void WindowActivation::bringToFront(QWidget *window)
{
    if (!window) return;
    window = window->window();
    const bool shown = window->isVisible();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && shown) {
        QString why;
        if (requestActivation(xcb_window_t(window->winId()), &why)) return;
        debugLine(QStringLiteral("window: the window manager was not asked to bring the window forward (%1)").arg(why));
    }
    window->activateWindow();
}

} // namespace kit
