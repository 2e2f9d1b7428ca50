#pragma once

#include <QObject>

class QWidget;

namespace kit {

// Whether a window stands on the virtual desktop the screen shows, as the window manager tells
// it on X11 (the window's _NET_WM_DESKTOP against the screen's _NET_CURRENT_DESKTOP; a window on
// every desktop is on the one shown). Elsewhere, or where the window manager names no desktops,
// every window is on the desktop shown.
//
//   auto *desktops = kit::DesktopPlacement::shared();
//   connect(desktops, &kit::DesktopPlacement::changed, this, &Watcher::update);
//   if (!desktops->isOnShownDesktop(window)) …; // the merchant cannot see it
//
// Main thread only.
class DesktopPlacement : public QObject {
    Q_OBJECT
public:
    // Made on first use; it follows the window manager's desktops from then on.
    static DesktopPlacement *shared();

    bool isOnShownDesktop(const QWidget *window) const;

signals:
    // Another desktop is shown, or a window of the app went to another desktop.
    void changed();

private:
    DesktopPlacement();
    class Watch;
    Watch *watch_ = nullptr;
};

} // namespace kit
