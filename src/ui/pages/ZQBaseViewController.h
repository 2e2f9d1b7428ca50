#pragma once

#include "ui/banner/ZQMessageHandleProtocal.h"

#include "kit/core/NotificationCenter.h"
#include "kit/ui/pages/Page.h"
#include "kit/ui/views/Image.h"

#include <QPointF>
#include <QPointer>

#include <memory>

class ZQBiddingMessageBar;
class ZQEmptyErrorRefreshView;
class ZQEmptyIndicatorView;
class ZQEmptyRefreshView;
class ZQMessageBarModel;

namespace kit {
class View;
}

// The base of every page: the order of the set-up hooks, the red navigation bar, the status
// bar, the in-page banner, the three empty-state views and the progress overlays.
//
//   class ZQBidHelpPage : public ZQBaseViewController {
//       void initSubObjects() override { ZQBaseViewController::initSubObjects(); … }
//       void configNavButton() override { navigationItem()->setLeftItem(…); }
//       qint64 supportMessageBarType() const override { return 8; }
//   };
//   auto page = kit::make<ZQBidHelpPage>();   // two-phase: runs initSubObjects()
//   nav->pushPage(page, true);
//
// Make pages with kit::make: the constructor observes "MessageBarShow" and "MessageBarHide"
// (for the page's whole life, shown or not), then postConstruct() runs initSubObjects() on the
// finished object. viewDidLoad() paints the view white and runs configNavibar() and
// configNavButton(); viewWillAppear() shows the status bar with light marks. A subclass that
// overrides a hook calls the base first.
//
// Banners: a "MessageBarShow" whose model kind (ZQMessageContentType) is in
// supportMessageBarType() makes the page's one banner on first use (45 points high, waiting just
// above the view's top edge, its bottom tied to that edge) or gives the existing one the model,
// then calls showMessageBar(); a kind outside the mask goes to skippedMessageBarModel() only. A
// matching "MessageBarHide" calls hideMessageBar(). A tap on the banner, while the page is on
// screen and its kind matches, asks handlePushMessageModel(); unless that answers true it logs
// usage event "301" and hands the model to MessageBarTapRouter. With needShowMesageBar() off the
// page ignores banners altogether. Banners that arrive before the view is loaded reach the hooks
// but make no strip.
//
// After a page appears and before it disappears its page statistics run (PageStatistics).
// Main thread only.
class ZQBaseViewController : public kit::Page, public ZQMessageHandleProtocal {
    Q_OBJECT
public:
    ZQBaseViewController();
    ~ZQBaseViewController() override;

    // Run by kit::make once the object exists: initSubObjects(). Subclasses with further
    // construction hooks run them after calling this.
    virtual void postConstruct();

    // --- hooks ---
    // The last step of construction: the page's defaults.
    virtual void initSubObjects() {}
    // In viewDidLoad(): the navigation bar's look (white title and items on RGB 215/24/42,
    // opaque), when the page is in a navigation controller.
    virtual void configNavibar();
    // In viewDidLoad(), after configNavibar(): the page's bar buttons. Nothing in the base.
    virtual void configNavButton() {}
    // May a new-bid pop-up cover this page? Asked by the push router.
    virtual bool needShowAlertWindow() const { return true; }

    // --- banner ---
    bool needShowMesageBar() const { return needShowMesageBar_; }
    void setNeedShowMesageBar(bool on) { needShowMesageBar_ = on; }
    // Null until the first banner this page accepted while its view was loaded.
    ZQBiddingMessageBar *messageBar() const;
    // 29 (every kind but new bids) in service mode or while nobody is signed in; 31 in rest mode.
    qint64 supportMessageBarType() const override;
    // The banner's tap (see the class comment).
    void messageBarTapped(const std::shared_ptr<ZQMessageBarModel> &model);

    static constexpr qint64 kServiceModeMask = 29;
    static constexpr qint64 kRestModeMask = 31;

    // --- empty-state views: each made on first use, added to the view and hidden ---
    ZQEmptyIndicatorView *emptyIndicatorView();
    // Replaces the indicator view (the old one leaves the view); the new one is added hidden
    // and not moved: set the position afterwards. The page takes ownership.
    void setEmptyIndicatorView(ZQEmptyIndicatorView *view);
    ZQEmptyErrorRefreshView *emtpyErrorRefreshView();
    ZQEmptyRefreshView *emptyRefreshView();
    kit::Image emptyIndicatorViewImage() const { return emptyIndicatorViewImage_; }
    void setEmptyIndicatorViewImage(const kit::Image &image);
    // Centre of the indicator view (moves it when it exists). The positions are points of the
    // window as large as it is when they are set (pages centre the views in it); when the window
    // is resized they keep their distance from its centre, and an action indicator view keeps
    // the window's width.
    QPointF emptyIndicatorPosition() const { return emptyIndicatorPosition_; }
    void setEmptyIndicatorPosition(const QPointF &position);
    // Centre of the loading placeholder (moves it when it exists) and of the error placeholder
    // when that one is made.
    QPointF emptyRefreshViewPosition() const { return emptyRefreshViewPosition_; }
    void setEmptyRefreshViewPosition(const QPointF &position);
    // Shows the indicator on top, sized to emptyIndicatorViewImage() (0 × 0 without one; an
    // action indicator view keeps its own size) and centred at its position.
    void showEmptyIndicatorView();
    void hideEmptyIndicatorView();
    void showEmptyRefreshView();
    void hideEmptyRefreshView();
    void showEmptyErrorRefreshView();
    void hideEmptyErrorRefreshView();

    // --- progress overlays ---
    // A text notice that hides itself after 2 s, on the key window or on `view`; any overlay
    // already on that view goes first.
    void showHUDView(const QString &text);
    void showHUDView(const QString &text, QWidget *view);
    // A busy spinner with the text that stays until hidden; any overlay already there goes first.
    void showIndicatorHUDView(const QString &text);
    void showIndicatorHUDView(const QString &text, QWidget *view);
    // Hides the newest overlay on the key window, at once.
    void hideIndicatorHUDView();
    // Hides every overlay on the page's view, the key window and the visible window, at once.
    void hideAllHUDView();

protected:
    // The page's view is a kit::View.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The empty-state views follow the window's size (see emptyIndicatorPosition()).
    void viewWillLayoutSubviews() override;

    // Adds `subview` to the page's view with its four edges pinned to the view's (the table of
    // the table pages).
    void addFillingSubview(QWidget *subview);
    // The slide of the table pages: `content` (pinned to the view's edges) moves down under the
    // shown banner, or back up, while the banner moves into sight or out, in 0.2 s.
    void slideMessageBar(QWidget *content, bool shown);
    // The same for content the page places itself (a table of fixed height under a gap): its
    // top moves to `top` below the view's top and the banner's bottom to `bannerBottom`.
    void moveUnderMessageBar(QWidget *content, double top, double bannerBottom);
    // The page's view as a kit::View (null when a subclass installed another kind).
    kit::View *pageView();

private:
    void showMessageBarNotification(const kit::Notification &notification);
    void hideMessageBarNotification(const kit::Notification &notification);
    bool isViewInWindow() const;
    bool acceptsKind(const std::shared_ptr<ZQMessageBarModel> &model) const;
    void addHidden(QWidget *subview);
    // The view in `slot`, made (hidden, centred at `center`) when there is none.
    template <class EmptyView>
    EmptyView *madeOnce(QPointer<EmptyView> &slot, const QPointF &center);
    // Moves the empty-state positions (and the views made) with the window's centre since they
    // were set.
    void followWindowSize();

    bool needShowMesageBar_ = true;
    QPointer<ZQBiddingMessageBar> messageBar_;
    QPointer<ZQEmptyIndicatorView> emptyIndicatorView_;
    QPointer<ZQEmptyErrorRefreshView> emtpyErrorRefreshView_;
    QPointer<ZQEmptyRefreshView> emptyRefreshView_;
    kit::Image emptyIndicatorViewImage_;
    QPointF emptyIndicatorPosition_;
    QPointF emptyRefreshViewPosition_;
    QSizeF positionsWindowSize_; // the window's size the positions are points of
    kit::Observation showObservation_;
    kit::Observation hideObservation_;
};
