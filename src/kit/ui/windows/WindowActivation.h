#pragma once

class QWidget;

namespace kit {

// Brings a top-level window to the person who asked for it (a click on one of the app's
// desktop notifications): shown, no longer minimised, raised and given the input focus,
// wherever it was: behind other windows, minimised, or on another virtual desktop.
//
//   connect(notification, &Notification::clicked, [window] { kit::WindowActivation::bringToFront(window); });
//
// Asking the window system to activate a window is not enough on X11: a window manager treats
// a request of the application itself (what QWidget::activateWindow() sends) as focus stealing,
// and does not leave the current desktop for a window on another one: it only marks it as
// wanting attention. The person did ask here, through the desktop, so on X11 the app asks as a
// desktop tool (a pager) does: to show the window's desktop (_NET_CURRENT_DESKTOP), then to
// activate the window (_NET_ACTIVE_WINDOW with source indication 2), both with the X server's
// current time; the window manager restores (un-minimises), raises and focuses it. Elsewhere,
// or for a window not shown yet, Qt's own showing and activation are used. Main thread only.
class WindowActivation {
public:
    WindowActivation() = delete;

    static void bringToFront(QWidget *window);
};

} // namespace kit
