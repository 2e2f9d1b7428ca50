#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kit {

// Whether the merchant can see a window of the app, and when one comes back into his sight.
//
// A top-level window is in his sight when it is shown, not minimised, on the virtual desktop the
// screen shows (kit::DesktopPlacement), drawn on screen by the window system (exposed, not
// unmapped) and not wholly covered by other windows, another program's or an unmanaged one.
// The X server tells a window when it becomes wholly covered and when that ends (the visibility
// notifications, asked for on each of the app's windows). Under a compositing manager it cannot
// (every window is drawn off screen, none is ever covered), nor can a Wayland compositor: there a
// window counts as in sight, for all the program does, and only the guess that one not active
// may be covered (mayBeCovered()) says where he may have missed something: a new bid is then
// told by a desktop notification too, and what came meanwhile is new to him once the window
// becomes the active one (cameForward()). Elsewhere (no display) nothing is ever covered.
//
//   auto *sight = kit::WindowSight::shared();
//   connect(sight, &kit::WindowSight::cameIntoSight, this, [](QWidget *window) { … });
//   if (sight->mayBeCovered(window)) …; // tell him by a desktop notification too
//
// What it watches is taken in as it comes, before the input that follows it. Main thread only.
class WindowSight : public QObject {
    Q_OBJECT
public:
    // Made on first use; it follows the app's windows from then on.
    static WindowSight *shared();

    // Whether the top-level `window` stands for the app: a main window or a dialog, not a pop-up
    // menu or a tool tip.
    static bool countsAsAppWindow(const QWidget *window);

    // Whether the window system says that other windows wholly cover `window`, a top-level.
    bool isCovered(const QWidget *window) const;
    // isCovered(), or, where the window system cannot say, whether `window` is not the active one.
    bool mayBeCovered(const QWidget *window) const;
    // Whether `window` is in the merchant's sight, by what the window system says (above): a
    // window that may be covered only by the guess is in sight.
    bool isInSight(const QWidget *window) const;
    // Whether `window`, in the merchant's sight once, has left it and is not back yet.
    bool isAway(const QWidget *window) const;
    // Whether the window system cannot say when a window is covered though windows can be
    // (a compositing manager on X11, a Wayland compositor): then activation is the guess.
    bool guessesCover() const;

signals:
    // A window of the app was covered or uncovered, or may have been (another became active).
    void changed();
    // `window`, in the merchant's sight once, left it and is back: uncovered, raised, restored,
    // back from another desktop, shown again.
    void cameIntoSight(QWidget *window);
    // Where the window system cannot say whether a window is covered (guessesCover()), `window`,
    // in sight, became the active one: whatever may have covered it is likely gone.
    void cameForward(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowSight();
    // Takes in what changed: the windows that came back are told.
    void update();

    class Watch; // what the X server says
    Watch *watch_ = nullptr;
    bool updating_ = false;
    QList<QPointer<QWidget>> inSight_; // at the last update
    QList<QPointer<QWidget>> away_;    // in sight once, out of it since
};

} // namespace kit
