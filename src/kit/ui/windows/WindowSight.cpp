#include "kit/ui/windows/WindowSight.h"

#include "kit/ui/windows/DesktopPlacement.h"
#include "kit/ui/windows/XcbLibrary.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace kit {

// The X11 side, on Qt's own connection: the visibility notifications of the app's windows (asked
// for beside the events Qt asks for, and seen as they pass through Qt, never taken from it), and
// whether a compositing manager runs.
class WindowSight::Watch final : public QAbstractNativeEventFilter {
public:
    static Watch *make(WindowSight *owner)
    {
        xcb_connection_t *c = xcb::qtConnection();
        const xcb::Functions *x = c ? xcb::functions(nullptr) : nullptr;
        if (!c || !x) return nullptr;
        return new Watch(owner, *x, c);
    }

    // Asks the X server to tell `window` (a top-level of the app) when it is covered.
    void follow(const QWidget *window)
    {
        if (!window->testAttribute(Qt::WA_WState_Created)) return;
        const auto id = xcb_window_t(window->internalWinId());
        if (followed_.contains(id)) return;
        followed_.insert(id);
        const xcb_get_window_attributes_cookie_t cookie = x_.xcb_get_window_attributes(c_, id);
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            x_.xcb_get_window_attributes_reply(c_, cookie, nullptr), &std::free);
        if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_VISIBILITY_CHANGE)) return;
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
        x_.xcb_change_window_attributes(c_, id, XCB_CW_EVENT_MASK, &mask);
        x_.xcb_flush(c_);
    }

    bool isCovered(const QWidget *window) const
    {
        return window->testAttribute(Qt::WA_WState_Created) && covered_.value(xcb_window_t(window->internalWinId()));
    }

    // Whether a compositing manager draws the screen: then no window is ever covered for the X
    // server.
    bool composited() const
    {
        if (compositor_ == XCB_ATOM_NONE) return false;
        const xcb_get_selection_owner_cookie_t cookie = x_.xcb_get_selection_owner(c_, compositor_);
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            x_.xcb_get_selection_owner_reply(c_, cookie, nullptr), &std::free);
        return owner && owner->owner != XCB_WINDOW_NONE;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t") return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_VISIBILITY_NOTIFY) {
            const auto *v = static_cast<const xcb_visibility_notify_event_t *>(message);
            covered_.insert(v->window, v->state == XCB_VISIBILITY_FULLY_OBSCURED);
            owner_->update();
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto *d = static_cast<const xcb_destroy_notify_event_t *>(message);
            covered_.remove(d->window);
            followed_.remove(d->window);
        }
        return false;
    }

private:
    Watch(WindowSight *owner, const xcb::Functions &x, xcb_connection_t *c) : owner_(owner), x_(x), c_(c)
    {
        compositor_ = xcb::atom(x, c, "_NET_WM_CM_S0");
    }

    WindowSight *owner_;
    const xcb::Functions &x_;
    xcb_connection_t *c_;
    xcb_atom_t compositor_ = XCB_ATOM_NONE;
    QSet<xcb_window_t> followed_;
    QHash<xcb_window_t, bool> covered_; // as last told
};

bool WindowSight::countsAsAppWindow(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

WindowSight *WindowSight::shared()
{
    static WindowSight *sight = new WindowSight; // lives for the process
    return sight;
}

WindowSight::WindowSight() : watch_(Watch::make(this))
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app) return;
    if (watch_) app->installNativeEventFilter(watch_);
    app->installEventFilter(this);
    connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focused) {
        if (!guessesCover()) return;
        update();
        QWidget *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == focused && countsAsAppWindow(w)) window = w;
        if (window && isInSight(window)) emit cameForward(window);
    });
    connect(DesktopPlacement::shared(), &DesktopPlacement::changed, this, &WindowSight::update);
    update();
}

bool WindowSight::guessesCover() const
{
    if (watch_) return watch_->composited();
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool WindowSight::isCovered(const QWidget *window) const { return watch_ && window && watch_->isCovered(window); }

bool WindowSight::mayBeCovered(const QWidget *window) const
{
    if (!window) return false;
    if (guessesCover()) return !window->isActiveWindow();
    return isCovered(window);
}

bool WindowSight::isInSight(const QWidget *window) const
{
    if (!window || !window->isVisible() || window->isMinimized()) return false;
    const QWindow *system = window->windowHandle();
    return system && system->isExposed() && DesktopPlacement::shared()->isOnShownDesktop(window) && !isCovered(window);
}

bool WindowSight::isAway(const QWidget *window) const
{
    return window && std::any_of(away_.cbegin(), away_.cend(), [window](const QPointer<QWidget> &w) { return w == window; });
}

bool WindowSight::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::WinIdChange:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) update();
        break;
    case QEvent::Expose:
        // Mapped or unmapped by the window system (a window manager unmaps the windows of the
        // desktops not shown, and those minimised).
        if (watched->isWindowType()) update();
        break;
    default:
        break;
    }
    return false;
}

void WindowSight::update()
{
    if (updating_) return;
    updating_ = true;
    QList<QPointer<QWidget>> inSight;
    QList<QWidget *> back;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!countsAsAppWindow(w)) continue;
        if (watch_) watch_->follow(w);
        if (!isInSight(w)) {
            if (inSight_.contains(w) && !away_.contains(w)) away_.append(w);
            continue;
        }
        inSight.append(w);
        if (away_.removeAll(w) > 0) back.append(w);
    }
    away_.removeAll(nullptr);
    inSight_ = inSight;
    updating_ = false;
    for (QWidget *w : back) emit cameIntoSight(w);
    emit changed();
}

} // namespace kit
