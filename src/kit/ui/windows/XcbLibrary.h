#pragma once

#include "kit/core/SystemLibrary.h"

#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

// The few libxcb calls kit makes itself on X11 (what the window manager is asked, what it says
// of the desktops). libxcb is the library Qt's X11 platform has loaded already: only its headers
// are ours, the functions are taken from it when first needed.
namespace kit::xcb {

#define KIT_XCB_FUNCTIONS(F)                                                                                           \
    F(xcb_change_property)                                                                                             \
    F(xcb_change_window_attributes)                                                                                    \
    F(xcb_connect)                                                                                                     \
    F(xcb_connection_has_error)                                                                                        \
    F(xcb_create_window)                                                                                               \
    F(xcb_destroy_window)                                                                                              \
    F(xcb_disconnect)                                                                                                  \
    F(xcb_flush)                                                                                                       \
    F(xcb_generate_id)                                                                                                 \
    F(xcb_get_input_focus)                                                                                             \
    F(xcb_get_input_focus_reply)                                                                                       \
    F(xcb_get_property)                                                                                                \
    F(xcb_get_property_reply)                                                                                          \
    F(xcb_get_property_value)                                                                                          \
    F(xcb_get_property_value_length)                                                                                   \
    F(xcb_get_selection_owner)                                                                                         \
    F(xcb_get_selection_owner_reply)                                                                                   \
    F(xcb_get_setup)                                                                                                   \
    F(xcb_get_window_attributes)                                                                                       \
    F(xcb_get_window_attributes_reply)                                                                                 \
    F(xcb_intern_atom)                                                                                                 \
    F(xcb_intern_atom_reply)                                                                                           \
    F(xcb_screen_next)                                                                                                 \
    F(xcb_send_event)                                                                                                  \
    F(xcb_setup_roots_iterator)                                                                                        \
    F(xcb_wait_for_event)

struct Functions {
    KIT_XCB_FUNCTIONS(KIT_FUNCTION_TABLE_MEMBER)
};

// The functions, or null with why in *why (no libxcb, or one that lacks a function).
const Functions *functions(QString *why);

// Qt's own connection to the X server, or null where Qt's platform is not X11's (xcb).
xcb_connection_t *qtConnection();

// The atom of `name` (interned), or XCB_ATOM_NONE.
xcb_atom_t atom(const Functions &x, xcb_connection_t *c, const char *name);
// The CARDINAL `property` of `window`, or nothing.
std::optional<uint32_t> cardinal(const Functions &x, xcb_connection_t *c, xcb_window_t window, xcb_atom_t property);

// The server's time now: the stamp of the notification of a property change on `probe`, a window
// of this connection that selects property changes (XCB_EVENT_MASK_PROPERTY_CHANGE); `stamp`
// names the property, which stays empty. Waits for that notification (other events that come
// before it are dropped: the connection must be one of kit's own). Nothing once the connection
// broke.
std::optional<xcb_timestamp_t> serverTime(const Functions &x, xcb_connection_t *c, xcb_window_t probe, xcb_atom_t stamp);

// _NET_WM_DESKTOP of a window shown on every desktop.
constexpr uint32_t kAllDesktops = 0xFFFFFFFF;

} // namespace kit::xcb
