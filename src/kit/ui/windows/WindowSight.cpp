#include "kit/ui/windows/WindowSight.h"

#include "kit/ui/windows/DesktopPlacement.h"
#include "kit/ui/windows/XcbLibrary.h"
#include "kit/ui/windows/XcbWindowCover.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace kit {

// The X11 side: what kit::XcbWindowCover says of the app's windows, on a connection of kit's own,
// taken in before any input that came after it (seen as it passes through Qt's connection, never
// taken from it).
class WindowSight::Watch final : public QAbstractNativeEventFilter {
public:
    static Watch *make(WindowSight *owner)
    {
        if (!xcb::qtConnection()) return nullptr;
        std::unique_ptr<XcbWindowCover> cover = XcbWindowCover::make();
        return cover ? new Watch(owner, std::move(cover)) : nullptr;
    }

    // Follows `window` (a top-level of the app): once per native window it gets.
    void follow(const QWidget *window)
    {
        if (window->testAttribute(Qt::WA_WState_Created)) cover_->follow(xcb_window_t(window->internalWinId()));
    }

    bool isCovered(const QWidget *window) const
    {
        return window->testAttribute(Qt::WA_WState_Created) && cover_->isCovered(xcb_window_t(window->internalWinId()));
    }

    // Whether a compositing manager draws the screen: then no window is ever covered for the X
    // server.
    bool composited() const { return cover_->composited(); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t") return false;
        switch (static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
        case XCB_GE_GENERIC: // XInput's, which Qt takes the pointer's input from
            cover_->takeIn();
            break;
        default: break;
        }
        return false;
    }

private:
    Watch(WindowSight *owner, std::unique_ptr<XcbWindowCover> cover) : cover_(std::move(cover))
    {
        QObject::connect(cover_.get(), &XcbWindowCover::changed, owner, [owner] { owner->update(); });
    }

    std::unique_ptr<XcbWindowCover> cover_;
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
