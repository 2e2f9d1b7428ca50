/*
 * Drives the photo browser's chrome: a bottom toolbar in the browser's view, the shared navigation
 * bar, the captions and the status bar, faded and slid together by setControlsHidden. A
 * single-shot timer hides them again after delayToHideElements_ seconds. willAppear records the
 * status bar, stores and restyles the navigation bar, installs a BarWatch and schedules hiding;
 * willDisappear gives these back and leaves the controls shown. BarWatch is a child of the
 * navigation controller's view and turns clicks or focus on the faded bar into revealControls, and
 * Escape into the host's escapePressed. Hidden is read off the toolbar's alpha, so nothing hides
 * before makeToolbar.
 */
#include "photos/browser/PVBrowserControls.h"

#include "photos/browser/PVBrowserHost.h"
#include "photos/browser/PVToolbar.h"

#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/Page.h"
#include "kit/ui/windows/StatusBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Grows a rect outward to whole units, flooring left and top and ceiling right and bottom; for
// example, (0.4, 10.6, 2.2, 1) becomes (0, 10, 3, 2).
QRectF controlsIntegral(const QRectF &r)
{
    const double left = std::floor(r.left()), top = std::floor(r.top());
    return QRectF(left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top);
}

// While the browser is on screen, the black behind its navigation bar, and the watch over the
// controller's view: a click where the faded bar lies, or the focus coming into the bar, shows
// the controls again; Escape from the bar's buttons is the browser's Escape, as it is from its
// pages. The black is a view of its own under the controller's bar and pages, so that nothing
// else of the controller changes.
class BarWatch final : public QObject {
public:
    // The backdrop ignores mouse events and is lowered under the view's other children, so it only
    // paints black; stop() undoes the filter and the focus connection made here.
    BarWatch(QWidget *navigationView, kit::NavigationBar *bar, std::function<bool()> hidden, std::function<void()> reveal,
             std::function<void()> escape)
        : QObject(navigationView), view_(navigationView), bar_(bar), backdrop_(new QWidget(navigationView)),
          hidden_(std::move(hidden)), reveal_(std::move(reveal)), escape_(std::move(escape))
    {
        backdrop_->setObjectName(QStringLiteral("browserBarBackdrop"));
        backdrop_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette black = backdrop_->palette();
        black.setColor(QPalette::Window, Qt::black);
        backdrop_->setPalette(black);
        backdrop_->setAutoFillBackground(true);
        backdrop_->setGeometry(navigationView->rect());
        backdrop_->lower();
        backdrop_->show();
        navigationView->installEventFilter(this);
        // Tab into a button of the faded bar reveals the controls; focus coming into a visible bar
        // does nothing.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (!stopped_ && now && bar_ && bar_->isAncestorOf(now) && hidden_()) reveal_();
        });
    }
    // Hears nothing more and takes the black away; deleted later, as it may be stopped from
    // inside its own callback.
    void stop()
    {
        // Set first, so an event or focus change that arrives before the deletion is ignored.
        stopped_ = true;
        if (view_) view_->removeEventFilter(this);
        disconnect(qApp, nullptr, this, nullptr);
        if (backdrop_) {
            backdrop_->hide();
            backdrop_->deleteLater();
        }
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only events of the navigation view count, and none after stop or once the bar is gone.
        if (stopped_ || watched != view_ || !bar_) return false;
        const QEvent::Type type = event->type();
        // Keeps the black covering the whole view; the resize still goes on to the view.
        if (type == QEvent::Resize) {
            if (backdrop_) backdrop_->setGeometry(view_->rect());
            return false;
        }
        if (type == QEvent::KeyPress) {
            // Passed on by the bar's buttons, which do not take Escape.
            const auto *key = static_cast<QKeyEvent *>(event);
            QWidget *focused = QApplication::focusWidget();
            // Only a bare Escape with the focus inside the bar; Shift+Escape, or focus elsewhere,
            // falls through.
            if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !focused || !bar_->isAncestorOf(focused))
                return false;
            escape_();
            // Consumed, so the view does not also handle it.
            return true;
        }
        // The faded bar lets clicks through to the controller's view, which is where they land.
        if (!hidden_()) return false;
        // Mouse moves and other events pass untouched.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return false;
        if (!bar_->geometry().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) return false;
        // A press reveals; the release and a double click inside the bar are swallowed too, so the
        // view underneath never gets half a click.
        if (type == QEvent::MouseButtonPress) reveal_();
        return true;
    }

private:
    QPointer<QWidget> view_;
    QPointer<kit::NavigationBar> bar_;
    QPointer<QWidget> backdrop_;
    std::function<bool()> hidden_;
    std::function<void()> reveal_;
    std::function<void()> escape_;
    bool stopped_ = false;
};

} // namespace

PVBrowserControls::PVBrowserControls(PVBrowserHost *host) : host_(host) {}

// Stops the watch if the controls go while the browser is still dressed.
PVBrowserControls::~PVBrowserControls() { undressBackdrop(); }

// ---- the toolbar ----

void PVBrowserControls::makeToolbar(kit::View *container)
{
    // The toolbar starts hidden and toolbarShown_ false, so isToolbarShown stays false until
    // setToolbarShown(true).
    container_ = container;
    toolbar_ = new PVToolbar(container);
    toolbar_->setFrame(frameForToolbar());
    toolbar_->hide();
    toolbarShown_ = false;
}

void PVBrowserControls::setToolbarShown(bool shown)
{
    // Recorded even before the toolbar exists; raising keeps a shown toolbar above its siblings.
    toolbarShown_ = shown;
    if (!toolbar_) return;
    toolbar_->setVisible(shown);
    if (shown) toolbar_->raise();
}

QRectF PVBrowserControls::frameForToolbar() const
{
    // A strip kToolbarHeight tall along the container's bottom: in a 320×480 container it is (0,
    // 436, 320, 44); with no container it is (0, -44, 0, 44).
    const QRectF b = container_ ? container_->bounds() : QRectF();
    return controlsIntegral(QRectF(0, b.height() - kToolbarHeight, b.width(), kToolbarHeight));
}

void PVBrowserControls::placeToolbar()
{
    if (toolbar_) toolbar_->setFrame(frameForToolbar());
}

// ---- hiding ----

bool PVBrowserControls::areControlsHidden() const { return toolbar_ && kit::ui::alpha(toolbar_) == 0; }

void PVBrowserControls::setControlsHidden(bool hidden, bool animated, bool permanent)
{
    if (!toolbar_) return;
    // A host that needs the controls shown turns every hide into a show.
    if (host_->controlsMustStayShown()) hidden = false;
    // A pending auto-hide is cancelled first and rearmed at the end unless the call is permanent.
    cancelControlHiding();
    const double duration = animated ? kFade : 0;

    // The status bar follows the controls unless it was already hidden at the first appearance.
    if (!leaveStatusBarAlone_) kit::StatusBar::shared().setHidden(hidden);
    // The bar takes clicks only while it is visible.
    letBarTakeClicks(!hidden);

    const QRectF toolbarFrame = frameForToolbar();
    // Only on an animated return from hidden: the toolbar and captions start kSlide (20) below
    // their place, so the block slides them up 20 while they fade in.
    if (areControlsHidden() && !hidden && animated) {
        // They slide up into place.
        toolbar_->setFrame(toolbarFrame.translated(0, kSlide));
        host_->placeCaptions(kSlide, kit::ui::alpha(toolbar_));
    }
    const double alpha = hidden ? 0 : 1;
    // Animated over kFade (0.35 s), or at once: the bar's alpha, the toolbar's offset and alpha,
    // and the captions.
    kit::Animation::animate(duration, [&] {
        if (auto *nav = host_->page()->navigationController()) kit::ui::setAlpha(nav->navigationBar(), alpha);
        kit::ui::setFrame(toolbar_, toolbarFrame.translated(0, hidden ? kSlide : 0).toAlignedRect());
        kit::ui::setAlpha(toolbar_, alpha);
        host_->placeCaptions(hidden ? kSlide : 0, alpha);
    });
    // The selection buttons take the place the controls leave them.
    host_->placeSelectionButtons();
    // A non-permanent call restarts the countdown; hideControlsAfterDelay starts none while the
    // controls count as hidden.
    if (!permanent) hideControlsAfterDelay();
}

void PVBrowserControls::hideControlsAfterDelay()
{
    if (areControlsHidden()) return;
    cancelControlHiding();
    // Each call starts the countdown afresh from delayToHideElements_ seconds (5 unless set).
    controlVisibilityTimer_.start(double(delayToHideElements_), [this] { setControlsHidden(true, true, false); });
}

void PVBrowserControls::cancelControlHiding() { controlVisibilityTimer_.stop(); }

void PVBrowserControls::revealControls() { setControlsHidden(false, true, false); }

void PVBrowserControls::letBarTakeClicks(bool takes)
{
    auto *nav = host_->page()->navigationController();
    if (!nav) return;
    // Also from the bar's buttons: a faded 完成 or back arrow must not act unseen.
    nav->navigationBar()->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
}

// Each action gets its own timer in delayedActions_, so cancelPreviousPerformRequests can stop
// every pending one; the list holds at most the pending timers plus those that ran since the last
// call.
void PVBrowserControls::performAfterDelay(double seconds, std::function<void()> action)
{
    // Timers that ran are dropped here, never inside their own callback.
    delayedActions_.erase(std::remove_if(delayedActions_.begin(), delayedActions_.end(),
                                         [](const std::shared_ptr<kit::Timer> &t) { return !t->isActive(); }),
                          delayedActions_.end());
    auto timer = std::make_shared<kit::Timer>();
    timer->start(seconds, std::move(action));
    delayedActions_.append(timer);
}

void PVBrowserControls::cancelPreviousPerformRequests()
{
    // Stopped timers stay listed until the next performAfterDelay prunes them.
    for (const auto &timer : std::as_const(delayedActions_)) timer->stop();
}

// ---- appearance ----

void PVBrowserControls::willAppear(bool animated, bool storeNavBar)
{
    // Status bar: decided once; a bar already hidden (or a page that hides it) is left alone.
    if (!statusBarDecided_) {
        // Read only once, so a later appearance does not take the browser's own hiding for a
        // page's.
        leaveStatusBarAlone_ = kit::StatusBar::shared().isHidden();
        statusBarDecided_ = true;
    }
    if (!leaveStatusBarAlone_) {
        // Given back in willDisappear.
        previousStatusBarStyle_ = int(kit::StatusBar::shared().style());
        kit::StatusBar::shared().setStyle(kit::StatusBarStyle::LightContent);
    }
    // Stored before it is restyled, so the saved values are the earlier page's.
    if (storeNavBar) storePreviousNavBarAppearance();
    setNavBarAppearance(animated);
    dressBackdrop();
    hideControlsAfterDelay();
}

void PVBrowserControls::willDisappear(bool animated, bool leavingForGood)
{
    // Disappearing under a pushed page keeps the browser's look; only a final leave gives it back.
    if (leavingForGood) restorePreviousNavBarAppearance(animated);
    cancelPreviousPerformRequests();
    // Shown at once and permanent, so no countdown runs off screen; this also lets the bar take
    // clicks and shows the status bar.
    setControlsHidden(false, false, true);
    undressBackdrop();
    if (!leaveStatusBarAlone_) kit::StatusBar::shared().setStyle(kit::StatusBarStyle(previousStatusBarStyle_));
}

void PVBrowserControls::dressBackdrop()
{
    auto *nav = host_->page()->navigationController();
    // One watch at a time; a second appearance while dressed keeps the first.
    if (!nav || barWatch_) return;
    barWatch_ = new BarWatch(
        nav->view(), nav->navigationBar(), [this] { return areControlsHidden(); }, [this] { revealControls(); },
        [this] { host_->escapePressed(); });
}

void PVBrowserControls::undressBackdrop()
{
    // barWatch_ is only ever set to a BarWatch; the QPointer is null once it was deleted.
    if (auto *watch = static_cast<BarWatch *>(barWatch_.data())) watch->stop();
    barWatch_ = nullptr;
}

void PVBrowserControls::storePreviousNavBarAppearance()
{
    auto *nav = host_->page()->navigationController();
    if (!nav) return;
    kit::NavigationBar *bar = nav->navigationBar();
    // Set only with a navigation controller, so restore never applies unsaved values.
    didSavePreviousStateOfNavBar_ = true;
    previousNavBar_.barTint = bar->backgroundColor();
    previousNavBar_.tint = bar->tintColor();
    previousNavBar_.translucent = bar->isTranslucent();
    previousNavBar_.hidden = nav->isNavigationBarHidden();
}

void PVBrowserControls::setNavBarAppearance(bool animated)
{
    auto *nav = host_->page()->navigationController();
    if (!nav) return;
    // The bar is forced visible while the browser shows.
    nav->setNavigationBarHidden(false, animated);
    kit::NavigationBar *bar = nav->navigationBar();
    bar->setTintColor(Qt::black);
    bar->setBackgroundColor(Qt::white);
}

void PVBrowserControls::restorePreviousNavBarAppearance(bool animated)
{
    if (!didSavePreviousStateOfNavBar_) return;
    auto *nav = host_->page()->navigationController();
    if (!nav) return;
    kit::NavigationBar *bar = nav->navigationBar();
    nav->setNavigationBarHidden(previousNavBar_.hidden, animated);
    bar->setTintColor(previousNavBar_.tint);
    bar->setTranslucent(previousNavBar_.translucent);
    bar->setBackgroundColor(previousNavBar_.barTint);
    // Restore runs before setControlsHidden in willDisappear, so the bar may still be at alpha 0
    // here.
    kit::ui::setAlpha(bar, 1);
}
