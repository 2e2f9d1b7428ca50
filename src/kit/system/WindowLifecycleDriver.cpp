#include "kit/system/WindowLifecycleDriver.h"

#include "kit/core/Dispatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace kit {

namespace {
// Windows that stand for the app: main windows and dialogs, not pop-up menus or tool tips.
bool countsAsAppWindow(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}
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
    default:
        break;
    }
    return false;
}

ApplicationState WindowLifecycleDriver::windowsState()
{
    const Qt::ApplicationState app = QGuiApplication::applicationState();
    if (app == Qt::ApplicationHidden || app == Qt::ApplicationSuspended) return ApplicationState::Background;
    bool shown = false;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (countsAsAppWindow(w) && w->isVisible() && !w->isMinimized()) shown = true;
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
