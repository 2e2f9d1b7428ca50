#include "kit/ui/windows/XcbLibrary.h"

#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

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

namespace {

// Xlib's name of the display it opened; Qt's X11 platform opens its connection through Xlib
// where it was built with it, and has loaded the library then.
struct XlibFunctions {
    char *(*XDisplayString)(::Display *) = nullptr;
};

// The display a local connection reaches, from the socket's own address: the X server's socket
// for display N is /tmp/.X11-unix/XN (in the file system, or as an abstract name).
QByteArray displayOfSocket(int fd)
{
    sockaddr_un address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 || address.sun_family != AF_UNIX)
        return {};
    const qsizetype pathLength = qsizetype(length) - qsizetype(offsetof(sockaddr_un, sun_path));
    if (pathLength <= 0) return {};
    QByteArray path(address.sun_path, pathLength);
    if (path.startsWith('\0')) path.remove(0, 1);
    if (const qsizetype end = path.indexOf('\0'); end >= 0) path.truncate(end);
    static const QByteArray socketFolder("/tmp/.X11-unix/X");
    if (!path.startsWith(socketFolder)) return {};
    const QByteArray number = path.mid(socketFolder.size());
    bool ok = false;
    number.toUInt(&ok);
    return ok ? ':' + number : QByteArray();
}

} // namespace

QByteArray qtDisplayName()
{
    xcb_connection_t *qt = qtConnection();
    if (!qt) return {};
    // Qt's X11 platform may have been given a display of its own (-display), other than
    // $DISPLAY: the name Xlib opened it by, else the local socket Qt's connection reaches.
    auto *app = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (::Display *display = app ? app->display() : nullptr) {
        static const FunctionTable<XlibFunctions> xlib("libX11.so.6", [](SystemLibrary &library, XlibFunctions &f) {
            library.resolve(f.XDisplayString, "XDisplayString");
        });
        if (const XlibFunctions *f = xlib.get(nullptr)) {
            if (const char *name = f->XDisplayString(display); name && *name) return QByteArray(name);
        }
    }
    const Functions *x = functions(nullptr);
    return x ? displayOfSocket(x->xcb_get_file_descriptor(qt)) : QByteArray();
}

std::shared_future<Connection> connectToQtDisplay(QString *why, std::function<void()> made)
{
    const Functions *x = functions(why);
    if (!x) return {};
    const QByteArray display = qtDisplayName();
    if (display.isEmpty()) {
        if (why) *why = QStringLiteral("the display Qt's platform connected to cannot be named");
        return {};
    }
    auto promise = std::make_shared<std::promise<Connection>>();
    std::shared_future<Connection> connection = promise->get_future().share();
    // The thread ends once connected, also if nobody waits for it any more.
    std::thread([x, display, promise, made = std::move(made)] {
        Connection result;
        result.c = x->xcb_connect(display.constData(), &result.screen);
        if (result.c && x->xcb_connection_has_error(result.c)) {
            x->xcb_disconnect(result.c);
            result.c = nullptr;
        }
        promise->set_value(result);
        if (made) made();
    }).detach();
    return connection;
}

void disconnectOnceMade(const Functions &x, const std::shared_future<Connection> &connection)
{
    if (!connection.valid()) return;
    const auto disconnect = [&x](const Connection &made) {
        if (made.c) x.xcb_disconnect(made.c);
    };
    if (connection.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        disconnect(connection.get());
    else
        std::thread([connection, disconnect] { disconnect(connection.get()); }).detach();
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

namespace {

// Waits until the connection's socket has something to read or `deadline` passed: false then.
bool waitForInput(const Functions &x, xcb_connection_t *c, QDeadlineTimer deadline)
{
    pollfd p{x.xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        const qint64 left = deadline.remainingTime(); // -1: no deadline
        if (left == 0) return false;
        const int ready = poll(&p, 1, left < 0 ? -1 : int(std::min<qint64>(left, 60000)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

} // namespace

void *awaitReply(const Functions &x, xcb_connection_t *c, unsigned int sequence, QDeadlineTimer deadline)
{
    x.xcb_flush(c);
    for (;;) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        // Reads what the socket holds; true once the answer (or an error in its place) is in.
        if (x.xcb_poll_for_reply(c, sequence, &reply, &error)) {
            std::free(error);
            return reply;
        }
        if (x.xcb_connection_has_error(c)) return nullptr;
        if (!waitForInput(x, c, deadline)) {
            x.xcb_discard_reply(c, sequence);
            return nullptr;
        }
    }
}

unsigned int askServerTime(const Functions &x, xcb_connection_t *c, xcb_window_t probe, xcb_atom_t stamp)
{
    // Unchecked: an error for it comes among the events, with its sequence.
    const xcb_void_cookie_t cookie =
        x.xcb_change_property(c, XCB_PROP_MODE_APPEND, probe, stamp, XCB_ATOM_STRING, 8, 0, nullptr);
    x.xcb_flush(c);
    return cookie.sequence;
}

TimeAnswer awaitServerTime(const Functions &x, xcb_connection_t *c, xcb_window_t probe, unsigned int sequence,
                           QDeadlineTimer deadline)
{
    for (;;) {
        while (xcb_generic_event_t *event = x.xcb_poll_for_event(c)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            // The server stamps what it sends with the sequence of the last request it handled: the
            // notification of this request's change, or its error, carries this one's. An earlier
            // reading's late answer carries its own.
            if (event->full_sequence != sequence) continue;
            if (event->response_type == 0) return {}; // refused
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == probe)
                return {change->time, false};
        }
        if (x.xcb_connection_has_error(c)) return {};
        if (!waitForInput(x, c, deadline)) return {std::nullopt, true};
    }
}

std::optional<xcb_timestamp_t> serverTime(const Functions &x, xcb_connection_t *c, xcb_window_t probe, xcb_atom_t stamp,
                                          QDeadlineTimer deadline)
{
    return awaitServerTime(x, c, probe, askServerTime(x, c, probe, stamp), deadline).time;
}

} // namespace kit::xcb
