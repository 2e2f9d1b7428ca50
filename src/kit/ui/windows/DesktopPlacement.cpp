#include "kit/ui/windows/DesktopPlacement.h"

#include "kit/core/Debug.h"
#include "kit/ui/windows/XcbLibrary.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <optional>

namespace kit {

// The X11 side: Qt's own connection to the X server, the two atoms, and the property changes
// that say the desktops moved (seen as they pass through Qt, never taken from it). What it read
// counts until such a change: the server is asked once per change, not at every look.
class DesktopPlacement::Watch final : public QAbstractNativeEventFilter {
public:
    static Watch *make(DesktopPlacement *owner)
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
        xcb_connection_t *c = xcb::qtConnection();
        QString why;
        const xcb::Functions *x = xcb::functions(&why);
        if (!c || !x) {
            debugLine(QStringLiteral("window: desktops are not followed (%1)").arg(why.isEmpty() ? QStringLiteral("no X connection") : why));
            return nullptr;
        }
        auto *watch = new Watch(owner, *x, c);
        if (watch->currentDesktop_ == XCB_ATOM_NONE || watch->windowDesktop_ == XCB_ATOM_NONE) {
            delete watch;
            return nullptr;
        }
        return watch;
    }

    ~Watch() override = default;

    bool isOnShownDesktop(const QWidget *window)
    {
        if (!window || !window->testAttribute(Qt::WA_WState_Created)) return true;
        if (!shown_) shown_ = xcb::cardinal(x_, c_, root_, currentDesktop_);
        const auto id = xcb_window_t(window->internalWinId());
        auto there = desktops_.find(id);
        if (there == desktops_.end()) there = desktops_.insert(id, xcb::cardinal(x_, c_, id, windowDesktop_));
        return !*shown_ || !*there || **there == **shown_ || **there == xcb::kAllDesktops;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t") return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY)
            desktops_.remove(static_cast<const xcb_destroy_notify_event_t *>(message)->window);
        if (type != XCB_PROPERTY_NOTIFY) return false;
        const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
        // Only the root window's and the app's own windows' changes reach this connection.
        if (change->window == root_ && change->atom == currentDesktop_) {
            shown_.reset();
            emit owner_->changed();
        } else if (change->atom == windowDesktop_) {
            desktops_.remove(change->window);
            emit owner_->changed();
        }
        return false;
    }

private:
    Watch(DesktopPlacement *owner, const xcb::Functions &x, xcb_connection_t *c) : owner_(owner), x_(x), c_(c)
    {
        root_ = x.xcb_setup_roots_iterator(x.xcb_get_setup(c)).data->root;
        currentDesktop_ = xcb::atom(x, c, "_NET_CURRENT_DESKTOP");
        windowDesktop_ = xcb::atom(x, c, "_NET_WM_DESKTOP");
        // The root window's property changes, added to what Qt already hears of it.
        const xcb_get_window_attributes_cookie_t cookie = x.xcb_get_window_attributes(c, root_);
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            x.xcb_get_window_attributes_reply(c, cookie, nullptr), &std::free);
        if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            x.xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
            x.xcb_flush(c);
        }
    }

    DesktopPlacement *owner_;
    const xcb::Functions &x_;
    xcb_connection_t *c_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t currentDesktop_ = XCB_ATOM_NONE;
    xcb_atom_t windowDesktop_ = XCB_ATOM_NONE;
    std::optional<std::optional<uint32_t>> shown_;          // the desktop shown, once read
    QHash<xcb_window_t, std::optional<uint32_t>> desktops_; // each window's, once read
};

DesktopPlacement *DesktopPlacement::shared()
{
    static DesktopPlacement *placement = new DesktopPlacement; // lives for the process
    return placement;
}

DesktopPlacement::DesktopPlacement() : watch_(Watch::make(this))
{
    if (watch_) QCoreApplication::instance()->installNativeEventFilter(watch_);
}

bool DesktopPlacement::isOnShownDesktop(const QWidget *window) const
{
    return !watch_ || watch_->isOnShownDesktop(window);
}

} // namespace kit
