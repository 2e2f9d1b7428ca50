#pragma once

#include "kit/core/SystemLibrary.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>

// The few libxcb calls kit makes itself on X11 (what the window manager is asked, what it says
// of the desktops, the server's time, which windows are covered). libxcb is the library Qt's X11
// platform has loaded already: only its headers are ours, the functions are taken from it when
// first needed.
namespace kit::xcb {

#define KIT_XCB_FUNCTIONS(F)                                                                                           \
    F(xcb_change_property)                                                                                             \
    F(xcb_change_window_attributes)                                                                                    \
    F(xcb_connect)                                                                                                     \
    F(xcb_connection_has_error)                                                                                        \
    F(xcb_create_window)                                                                                               \
    F(xcb_destroy_window)                                                                                              \
    F(xcb_discard_reply)                                                                                               \
    F(xcb_disconnect)                                                                                                  \
    F(xcb_flush)                                                                                                       \
    F(xcb_generate_id)                                                                                                 \
    F(xcb_get_extension_data)                                                                                          \
    F(xcb_get_file_descriptor)                                                                                         \
    F(xcb_get_geometry)                                                                                                \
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
    F(xcb_poll_for_event)                                                                                              \
    F(xcb_poll_for_reply)                                                                                              \
    F(xcb_prefetch_extension_data)                                                                                     \
    F(xcb_query_tree)                                                                                                  \
    F(xcb_query_tree_children)                                                                                         \
    F(xcb_query_tree_children_length)                                                                                  \
    F(xcb_screen_next)                                                                                                 \
    F(xcb_send_event)                                                                                                  \
    F(xcb_setup_roots_iterator)                                                                                        \
    F(xcb_translate_coordinates)

struct Functions {
    KIT_XCB_FUNCTIONS(KIT_FUNCTION_TABLE_MEMBER)
};

// The functions, or null with why in *why (no libxcb, or one that lacks a function).
const Functions *functions(QString *why);

// Qt's own connection to the X server, or null where Qt's platform is not X11's (xcb).
xcb_connection_t *qtConnection();

// The name of the display Qt's platform connected to (the -display option, else $DISPLAY, as it
// found them), or empty where Qt's platform is not X11's or the name cannot be known.
QByteArray qtDisplayName();

// A connection of kit's own, to the display Qt's platform connected to, and its screen.
struct Connection {
    xcb_connection_t *c = nullptr; // null when it could not be made
    int screen = 0;
};
// Connects to the display Qt's platform connected to, on a thread of its own: while another
// client holds the X server grabbed, the server answers no new client. `made` (may be empty) is
// called on that thread once the connection is made or failed. Main thread only; an invalid
// future, with why in *why, where Qt's display cannot be named or libxcb is missing.
std::shared_future<Connection> connectToQtDisplay(QString *why, std::function<void()> made = {});

// Disconnects `connection` (from connectToQtDisplay()) once it is made, which may be later.
void disconnectOnceMade(const Functions &x, const std::shared_future<Connection> &connection);

// The atom of `name` (interned), or XCB_ATOM_NONE.
xcb_atom_t atom(const Functions &x, xcb_connection_t *c, const char *name);
// The CARDINAL `property` of `window`, or nothing.
std::optional<uint32_t> cardinal(const Functions &x, xcb_connection_t *c, xcb_window_t window, xcb_atom_t property);

// An answer of the X server, freed with std::free.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// Waits for the answer to the request `sequence` of `c` (sent) until `deadline`, taking no event
// from the connection: the reply, or null when the server refused the request, the connection
// broke or the deadline passed (the answer is then dropped when it comes).
void *awaitReply(const Functions &x, xcb_connection_t *c, unsigned int sequence, QDeadlineTimer deadline);
template <class Reply>
Owned<Reply> await(const Functions &x, xcb_connection_t *c, unsigned int sequence, QDeadlineTimer deadline)
{
    return Owned<Reply>(static_cast<Reply *>(awaitReply(x, c, sequence, deadline)), &std::free);
}

// The server's time now: the stamp of the notification of a property change on `probe`, a window
// of this connection that selects property changes (XCB_EVENT_MASK_PROPERTY_CHANGE); `stamp`
// names the property, which stays empty. Asked by askServerTime(), whose request's sequence
// awaitServerTime() is given; that one waits for the notification until `deadline`, dropping
// every other event (the connection must be one of kit's own).
unsigned int askServerTime(const Functions &x, xcb_connection_t *c, xcb_window_t probe, xcb_atom_t stamp);
struct TimeAnswer {
    std::optional<xcb_timestamp_t> time; // the server's time, when it answered
    bool late = false;                   // no answer by the deadline: it may come later
};
// Nothing once the server refused the request (an X error: the probe or the atom is gone) or the
// connection broke; late once the deadline passed.
TimeAnswer awaitServerTime(const Functions &x, xcb_connection_t *c, xcb_window_t probe, unsigned int sequence,
                           QDeadlineTimer deadline);
// Both: the time, or nothing (refused, broken, or not answered by `deadline`).
std::optional<xcb_timestamp_t> serverTime(const Functions &x, xcb_connection_t *c, xcb_window_t probe, xcb_atom_t stamp,
                                          QDeadlineTimer deadline);

// _NET_WM_DESKTOP of a window shown on every desktop.
constexpr uint32_t kAllDesktops = 0xFFFFFFFF;

} // namespace kit::xcb
