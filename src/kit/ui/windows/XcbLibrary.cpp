#include "kit/ui/windows/XcbLibrary.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace kit::xcb {

const Functions *functions(QString *why)
{
    static const FunctionTable<Functions> table("libxcb.so.1", [](SystemLibrary &library, Functions &f) {
        KIT_XCB_FUNCTIONS(KIT_FUNCTION_TABLE_RESOLVE)
    });
    return table.get(why);
}

xcb_connection_t *qtConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

xcb_atom_t atom(const Functions &x, xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = x.xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(x.xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<uint32_t> cardinal(const Functions &x, xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    const xcb_get_property_cookie_t cookie = x.xcb_get_property(c, 0, window, property, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(x.xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || x.xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const uint32_t *>(x.xcb_get_property_value(reply.get()));
}

std::optional<xcb_timestamp_t> serverTime(const Functions &x, xcb_connection_t *c, xcb_window_t probe, xcb_atom_t stamp)
{
    x.xcb_change_property(c, XCB_PROP_MODE_APPEND, probe, stamp, XCB_ATOM_STRING, 8, 0, nullptr);
    x.xcb_flush(c);
    while (xcb_generic_event_t *event = x.xcb_wait_for_event(c)) {
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        const bool stamped = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == probe;
        const xcb_timestamp_t time = stamped ? change->time : XCB_CURRENT_TIME;
        std::free(event);
        if (stamped) return time;
    }
    return std::nullopt;
}

} // namespace kit::xcb
