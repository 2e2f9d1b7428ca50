#pragma once

#include "kit/core/Timer.h"
#include "kit/system/ApplicationLifecycle.h"

#include <QObject>
#include <QPointer>

namespace kit {

// Drives an ApplicationLifecycle from the app's top-level windows and the event loop:
//  - a window in sight and the app holding the input focus: Active;
//  - such a window without the focus (or no window in sight yet, while launching): Inactive;
//  - after a window was in sight, none is: Background;
//  - the event loop about to end (QCoreApplication::aboutToQuit): terminate().
// A window is in sight when it is shown, not minimised, on the virtual desktop the screen shows
// (kit::DesktopPlacement), not wholly covered by other windows (kit::WindowSight::isCovered: as
// the window system says; where it cannot say, under a compositor, a window beside the one with
// the focus is in sight, and only a new bid's notification follows the guess) and drawn on screen:
// one the window system drew and then unmapped (as a window manager keeps the windows of the
// desktops not shown) is out of sight once that lasted kUnmappedGrace, since a window made anew
// on screen is unmapped for a moment. A window partly covered is in sight: the merchant may be
// watching it beside another program.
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

    // How long a window drawn on screen may be unmapped before it counts as out of sight.
    static constexpr double kUnmappedGrace = 1.0;

    // The state the windows give now (also marks that a window was shown, once one is).
    ApplicationState windowsState();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Sight { In, Out, Unmapped };
    static Sight sightOf(const QWidget *window);
    void scheduleUpdate();
    void update();

    QPointer<ApplicationLifecycle> lifecycle_;
    bool updateQueued_ = false;
    bool everShown_ = false;
    Timer unmappedGrace_;
    bool unmappedLong_ = false;
};

} // namespace kit
