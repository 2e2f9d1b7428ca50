#pragma once

#include "kit/ui/windows/XcbLibrary.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <future>
#include <memory>

class QSocketNotifier;

namespace kit {

// What the X server says of windows being wholly covered by others, and whether a compositing
// manager draws the screen (then no window is ever covered for the X server), on a connection of
// kit's own to the display Qt's platform connected to.
//
//   std::unique_ptr<kit::XcbWindowCover> cover = kit::XcbWindowCover::make(); // null off X11
//   QObject::connect(cover.get(), &kit::XcbWindowCover::changed, …);
//   cover->follow(xcb_window_t(window->winId()));
//   if (cover->isCovered(xcb_window_t(window->winId()))) …
//
// The X server tells a client that asks when a window becomes wholly covered and when that ends
// (the visibility notifications); asked on a connection of its own, what Qt does to its windows
// (it rewrites their event masks when their flags change) never takes that away. A window's
// state when it is first followed is read from the windows stacked above it. Whether a compositor
// runs is followed as the compositor's selection changes owner (XFIXES), not asked each time.
//
// It never waits on the X server longer than kWaitMilliseconds (one grabbed by another client
// answers no one else): what did not come by then counts as unknown, the window as uncovered.
// What the server told is taken in when the connection has something to read, and at once by
// takeIn(), which the owner calls before handling input that came after it. Main thread only.
class XcbWindowCover : public QObject {
    Q_OBJECT
public:
    static constexpr int kWaitMilliseconds = 50;

    // Null where Qt's platform is not X11's or the display cannot be reached; the connection is
    // made on a thread of its own, and what is followed meanwhile is followed once it is there.
    static std::unique_ptr<XcbWindowCover> make();
    ~XcbWindowCover() override;

    // Follows `window` (a top-level of Qt's, or any other): from its first state on, once per
    // window; following it again does nothing.
    void follow(xcb_window_t window);
    // Whether `window`, followed, is wholly covered, as last told.
    bool isCovered(xcb_window_t window) const;
    // Whether a compositing manager draws the screen.
    bool composited() const;
    // Takes in what the X server has told so far.
    void takeIn();

signals:
    // A window followed was covered or uncovered, or a compositor started or ended.
    void changed();

private:
    struct Followed {
        bool covered = false;
        unsigned int since = 0; // notifications stamped before this request are older than `covered`
    };

    explicit XcbWindowCover(const xcb::Functions &x);
    // Whether the connection is there, setting it up the first time it is.
    bool connected();
    void setUp(const xcb::Connection &made);
    void startFollowing(xcb_window_t window);
    // Whether `window` is wholly covered now, by the windows stacked above it (false when it is
    // not viewable); nothing when the server did not say in time. *since is the sequence of the
    // first request it asked.
    std::optional<bool> coveredNow(xcb_window_t window, unsigned int *since) const;
    // Asks whether a compositor owns its selection now; nothing when the server did not say in time.
    std::optional<bool> compositorNow() const;
    // Takes in what is queued later (after a wait on the connection, which may have queued events
    // the socket no longer announces).
    void takeInLater();

    const xcb::Functions &x_;
    std::shared_future<xcb::Connection> connecting_;
    xcb_connection_t *c_ = nullptr;
    bool broken_ = false;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    xcb_atom_t compositor_ = XCB_ATOM_NONE; // _NET_WM_CM_Sn of the screen
    uint8_t selectionNotify_ = 0;           // XFIXES's selection notification, when it is followed
    bool composited_ = false;               // as last told (when XFIXES follows it) …
    unsigned int compositorSince_ = 0;      // … since this request
    QSocketNotifier *notifier_ = nullptr;
    QHash<xcb_window_t, Followed> followed_;
    QList<xcb_window_t> waiting_; // to follow once connected
    bool takeInQueued_ = false;
    bool news_ = false; // something the owner has not been told of yet
};

} // namespace kit
