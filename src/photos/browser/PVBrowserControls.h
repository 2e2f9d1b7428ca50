#pragma once

#include "photos/browser/PVToolbar.h"

#include "kit/core/Timer.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class PVBrowserHost;
namespace kit {
class View;
} // namespace kit

// The photo browser's controls: the navigation bar, the bottom toolbar, the captions and the
// status bar, which fade and slide away `delayToHideElements` seconds after the last
// interaction and come back on a tap; and, while the browser is on screen, the look of the
// navigation bar (black items on white) and the light status bar, both given back when it
// leaves.
//
//   controls.makeToolbar(browserView);            // the toolbar, in the browser's view
//   controls.setToolbarShown(true);
//   controls.willAppear(animated, /*storeNavBar*/ true);
//   controls.setControlsHidden(true, true, false); // fades them out
//
// The controls count as hidden exactly when the toolbar's alpha is 0 (also while the toolbar is
// not shown). The toolbar is a child of the browser's view from the start and goes with it; not
// shown, it is hidden. Every delay runs on kit::Scheduler. Main thread.
//
// The navigation bar is the navigation controller's, shared with every page of its stack and
// drawn above the browser's view rather than over it. While the browser is on screen, what lies
// behind the bar is black, as the pages are, so that the faded bar shows the browser's own black
// and never the page under the controller; and the faded bar takes no clicks of its own: a
// click where it was, or the focus coming to one of its buttons (Tab), brings the controls back,
// as a tap on a page does. Escape from the bar's buttons is the browser's Escape.
class PVBrowserControls {
public:
    static constexpr double kFade = 0.35;
    static constexpr double kSlide = 20;
    static constexpr double kToolbarHeight = 44;

    explicit PVBrowserControls(PVBrowserHost *host);
    ~PVBrowserControls();

    quint64 delayToHideElements() const { return delayToHideElements_; }
    void setDelayToHideElements(quint64 seconds) { delayToHideElements_ = seconds; }

    // --- the toolbar ---
    void makeToolbar(kit::View *container);
    PVToolbar *toolbar() const { return toolbar_; }
    bool isToolbarShown() const { return toolbar_ && toolbarShown_; }
    void setToolbarShown(bool shown);
    QRectF frameForToolbar() const;
    void placeToolbar();

    // --- hiding ---
    void setControlsHidden(bool hidden, bool animated, bool permanent);
    void hideControlsAfterDelay();
    void cancelControlHiding();
    bool areControlsHidden() const;
    // Delayed messages to the browser (a page's single-tap toggle), cancelled all at once.
    void performAfterDelay(double seconds, std::function<void()> action);
    void cancelPreviousPerformRequests();

    // --- appearance ---
    // Status bar (decided on the first appearance: a bar already hidden is left alone), the
    // navigation bar stored when `storeNavBar` and set, then the hiding rescheduled.
    void willAppear(bool animated, bool storeNavBar);
    // The navigation bar given back when `leavingForGood`; delayed messages dropped; the
    // controls shown for good; the status bar's style given back.
    void willDisappear(bool animated, bool leavingForGood);

    // Shows the controls hidden under a click or the focus (animated; the hiding restarts).
    void revealControls();

private:
    void storePreviousNavBarAppearance();
    void setNavBarAppearance(bool animated);
    void restorePreviousNavBarAppearance(bool animated);

    // The black behind the bar, and its watch, while the browser is on screen.
    void dressBackdrop();
    void undressBackdrop();
    void letBarTakeClicks(bool takes);

    PVBrowserHost *host_;
    QPointer<kit::View> container_;
    QPointer<PVToolbar> toolbar_;
    bool toolbarShown_ = false;
    quint64 delayToHideElements_ = 5;
    kit::Timer controlVisibilityTimer_;
    QList<std::shared_ptr<kit::Timer>> delayedActions_;

    bool leaveStatusBarAlone_ = false;
    bool statusBarDecided_ = false;
    int previousStatusBarStyle_ = 0;
    QPointer<QObject> barWatch_; // the black behind the bar, while dressed
    bool didSavePreviousStateOfNavBar_ = false;
    struct SavedNavBar {
        QColor barTint;
        QColor tint;
        bool translucent = false;
        bool hidden = false;
    } previousNavBar_;
};
