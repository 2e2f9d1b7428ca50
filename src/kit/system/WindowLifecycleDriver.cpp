#include "kit/system/WindowLifecycleDriver.h"

#include "kit/core/Dispatch.h"
#include "kit/ui/windows/DesktopPlacement.h"
#include "kit/ui/windows/WindowSight.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace kit {

namespace {

// Marks a system window that the window system has drawn on screen once.
constexpr const char *kDrawnProperty = "kit.drawnOnScreen";

} // namespace

WindowLifecycleDriver::WindowLifecycleDriver(ApplicationLifecycle *lifecycle, QObject *parent)
    : QObject(parent), lifecycle_(lifecycle)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app) return;
    connect(app, &QGuiApplication::applicationStateChanged, this, &WindowLifecycleDriver::scheduleUpdate);
    connect(app, &QGuiApplication::focusWindowChanged, this, &WindowLifecycleDriver::scheduleUpdate);
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
        if (lifecycle_) lifecycle_->terminate();
    });
    connect(DesktopPlacement::shared(), &DesktopPlacement::changed, this, &WindowLifecycleDriver::scheduleUpdate);
    connect(WindowSight::shared(), &WindowSight::changed, this, &WindowLifecycleDriver::scheduleUpdate);
    app->installEventFilter(this);
    scheduleUpdate();
}

bool WindowLifecycleDriver::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) scheduleUpdate();
        break;
    case QEvent::Expose:
        // Mapped or unmapped by the window system (a window manager keeps the windows of the
        // desktops not shown unmapped).
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            if (window->isExposed()) window->setProperty(kDrawnProperty, true);
            scheduleUpdate();
        }
        break;
    default:
        break;
    }
    return false;
}

WindowLifecycleDriver::Sight WindowLifecycleDriver::sightOf(const QWidget *w)
{
    if (!WindowSight::countsAsAppWindow(w) || !w->isVisible() || w->isMinimized()) return Sight::Out;
    if (!DesktopPlacement::shared()->isOnShownDesktop(w) || WindowSight::shared()->isCovered(w)) return Sight::Out;
    const QWindow *system = w->windowHandle();
    // A window not drawn on screen yet is taken at its word (shown) until it has been.
    if (!system || system->isExposed() || !system->property(kDrawnProperty).toBool()) return Sight::In;
    return Sight::Unmapped;
}

ApplicationState WindowLifecycleDriver::windowsState()
{
    const Qt::ApplicationState app = QGuiApplication::applicationState();
    if (app == Qt::ApplicationHidden || app == Qt::ApplicationSuspended) return ApplicationState::Background;
    bool shown = false;
    bool unmapped = false;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        const Sight sight = sightOf(w);
        shown = shown || sight == Sight::In;
        unmapped = unmapped || sight == Sight::Unmapped;
    }
    if (shown || !unmapped) {
        unmappedGrace_.stop();
        unmappedLong_ = false;
    } else if (!unmappedLong_) {
        // Unmapped for a moment is no leaving: a window made anew on screen is unmapped until
        // the system maps the new one.
        if (!unmappedGrace_.isActive()) unmappedGrace_.start(kUnmappedGrace, [this] {
            unmappedLong_ = true;
            scheduleUpdate();
        });
        shown = true;
    }
    if (shown) everShown_ = true;
    if (!shown) return everShown_ ? ApplicationState::Background : ApplicationState::Inactive;
    return app == Qt::ApplicationActive ? ApplicationState::Active : ApplicationState::Inactive;
}

void WindowLifecycleDriver::scheduleUpdate()
{
    if (updateQueued_) return;
    updateQueued_ = true;
    dispatchTo(this, [this] { update(); });
}

void WindowLifecycleDriver::update()
{
    updateQueued_ = false;
    if (lifecycle_ && !lifecycle_->isTerminating()) lifecycle_->moveTo(windowsState());
}

} // namespace kit
