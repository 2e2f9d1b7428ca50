#pragma once

#include "kit/system/ApplicationLifecycle.h"

#include <QObject>
#include <QPointer>

namespace kit {

// Drives an ApplicationLifecycle from the app's top-level windows and the event loop:
//  - a shown, not minimised window and the app holding the input focus: Active;
//  - such a window without the focus (or no window shown yet, while launching): Inactive;
//  - after a window was shown, every window minimised or hidden: Background;
//  - the event loop about to end (QCoreApplication::aboutToQuit): terminate().
//
//   new kit::WindowLifecycleDriver(lifecycle, lifecycle); // the lifecycle owns its driver
//
// Changes are gathered and applied on the next event-loop turn, so that focus passing from
// one window of the app to another does not look like leaving the app. Does nothing without a
// QApplication. Main thread only.
class WindowLifecycleDriver : public QObject {
    Q_OBJECT
public:
    explicit WindowLifecycleDriver(ApplicationLifecycle *lifecycle, QObject *parent = nullptr);

    // The state the windows give now (also marks that a window was shown, once one is).
    ApplicationState windowsState();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleUpdate();
    void update();

    QPointer<ApplicationLifecycle> lifecycle_;
    bool updateQueued_ = false;
    bool everShown_ = false;
};

} // namespace kit
