#pragma once

#include "photos/browser/PVBrowserControls.h"
#include "photos/browser/PVBrowserExtras.h"
#include "photos/browser/PVBrowserGrid.h"
#include "photos/browser/PVBrowserHost.h"
#include "photos/browser/PVBrowserPaging.h"
#include "photos/browser/PVBrowserSelection.h"
#include "photos/browser/PVGridOwner.h"
#include "photos/browser/PVPhotoBrowserDelegate.h"
#include "photos/browser/PVPhotoProtocol.h"
#include "photos/browser/PVZoomingScrollView.h"

#include "kit/core/WeakRef.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/Page.h"
#include "kit/ui/views/Button.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>

#include <limits>
#include <memory>

class PVCaptionView;
class PVGridViewController;
namespace kit {
class MoviePlayerPage;
class View;
} // namespace kit

// A full-screen page that pages horizontally through photo items (PVPhotoProtocol) that its
// delegate supplies, one zoomable page each (PVZoomingScrollView), with a thumbnail grid
// (PVGridViewController) that slides in over the pages and out again, and controls (navigation
// bar, bottom toolbar, captions, status bar) that hide themselves after a delay and come back on
// a tap. In selection mode it is a multi-photo picker with a counted limit: every page and grid
// cell carries a selection button, and the done button shows how many photos the owner will
// hold.
//
//   auto browser = std::make_shared<PVPhotoBrowser>(picker);   // the delegate, held weakly
//   browser->setStartOnGrid(true);
//   browser->setDisplaySelectionButtons(true);
//   browser->setPhotoMaxNum(9);
//   browser->setPhotoMaxSelectedNum(6);
//   browser->setCurrentPhotoIndex(2);                           // also before it is on screen
//   page->presentPage(std::make_shared<kit::NavigationController>(browser), true);
//
// It always runs inside a navigation controller (pushed, or as the root of a presented one),
// whose bar it dresses while it is on screen (black items on white) and gives back when it is
// popped. Options are set before the view loads. Everything is laid out from the browser's view
// as it is at each layout, so the browser follows its window's size.
//
// Parts, one file each, that know one another only through the browser (PVBrowserHost): the
// paging and its pages (PVBrowserPaging), the grid's slide (PVBrowserGrid), selection
// (PVBrowserSelection), controls (PVBrowserControls), and captions, sharing and video
// (PVBrowserExtras). The browser itself keeps the options, the items, the title and the bar
// items, and runs the life cycle.
//
// Items: at most the current one and its two neighbours hold pictures (neighbours load once the
// current one has its picture); thumbnails are separate items, of which the grid keeps the ones
// near what it shows. The count is asked once per reload.
//
// Done: with the grid it goes back to the grid from a page (or to the pages from the grid when
// the browser started on the pages); otherwise the delegate hears
// photoBrowserDidFinishModalPresentation (and dismisses the browser), else the browser dismisses
// itself. A vertical swipe does the same. The back button only tells the delegate. Escape is the
// back button's key where the delegate takes the back button; otherwise it leaves the browser
// (and what it was presented in) without a result.
//
// Time: every delay and animation goes through kit::Scheduler and kit::Animation. Main thread.
class PVPhotoBrowser : public kit::Page, public PVZoomingPageOwner, public PVGridOwner, private PVBrowserHost {
    Q_OBJECT
public:
    static constexpr quint64 kNoIndex = std::numeric_limits<quint64>::max();
    static constexpr double kPadding = PVBrowserPaging::kPadding;
    static constexpr double kControlsFade = PVBrowserControls::kFade;
    static constexpr double kControlsSlide = PVBrowserControls::kSlide;
    static constexpr double kGridSlide = PVBrowserGrid::kSlide;
    // The done button's red.
    static QColor doneColor() { return QColor(225, 47, 55); }

    PVPhotoBrowser();
    explicit PVPhotoBrowser(PVPhotoBrowserDelegate *delegate);
    explicit PVPhotoBrowser(const QList<PVPhotoPtr> &photos);
    ~PVPhotoBrowser() override;

    // --- options ---
    PVPhotoBrowserDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(PVPhotoBrowserDelegate *delegate) { delegate_ = delegate; }
    bool zoomPhotosToFill() const override { return zoomPhotosToFill_; }
    void setZoomPhotosToFill(bool on) { zoomPhotosToFill_ = on; }
    bool displayNavArrows() const { return displayNavArrows_; }
    void setDisplayNavArrows(bool on) { displayNavArrows_ = on; }
    bool displayActionButton() const { return displayActionButton_; }
    void setDisplayActionButton(bool on) { displayActionButton_ = on; }
    bool displaySelectionButtons() const override { return displaySelectionButtons_; }
    void setDisplaySelectionButtons(bool on) { displaySelectionButtons_ = on; }
    bool alwaysShowControls() const { return alwaysShowControls_; }
    void setAlwaysShowControls(bool on) { alwaysShowControls_ = on; }
    bool enableGrid() const { return enableGrid_; }
    void setEnableGrid(bool on) { enableGrid_ = on; }
    bool enableSwipeToDismiss() const { return enableSwipeToDismiss_; }
    void setEnableSwipeToDismiss(bool on) { enableSwipeToDismiss_ = on; }
    bool startOnGrid() const override { return startOnGrid_; }
    void setStartOnGrid(bool on) { startOnGrid_ = on; }
    bool autoPlayOnAppear() const { return autoPlayOnAppear_; }
    void setAutoPlayOnAppear(bool on) { autoPlayOnAppear_ = on; }
    quint64 delayToHideElements() const { return controls_.delayToHideElements(); }
    void setDelayToHideElements(quint64 seconds) { controls_.setDelayToHideElements(seconds); }
    QString customImageSelectedIconName() const { return selection_.customImageSelectedIconName(); }
    void setCustomImageSelectedIconName(const QString &name) { selection_.setCustomImageSelectedIconName(name); }
    QString customImageSelectedSmallIconName() const override { return customImageSelectedSmallIconName_; }
    void setCustomImageSelectedSmallIconName(const QString &name) { customImageSelectedSmallIconName_ = name; }

    // --- selection limit and counter ---
    quint64 photoMaxNum() const { return selection_.photoMaxNum(); }
    void setPhotoMaxNum(quint64 n) { selection_.setPhotoMaxNum(n); }
    quint64 photoMaxSelectedNum() const { return selection_.photoMaxSelectedNum(); }
    void setPhotoMaxSelectedNum(quint64 n) { selection_.setPhotoMaxSelectedNum(n); }
    quint64 photoSelectedNum() const { return selection_.photoSelectedNum(); }
    void setPhotoSelectedNum(quint64 n) { selection_.setPhotoSelectedNum(n); }
    QString doneTitleWithCount() const { return selection_.doneTitleWithCount(); }
    bool photoIsSelectedAtIndex(quint64 index) override { return selection_.photoIsSelectedAtIndex(index); }
    bool canPressAtIndex(qint64 index, bool selected) override { return selection_.canPressAtIndex(index, selected); }
    void setPhotoSelected(bool selected, quint64 index) override { selection_.setPhotoSelected(selected, index); }
    void selectedButtonTapped(kit::Button *button) { selection_.selectedButtonTapped(button); }

    // --- the owner's operations ---
    void reloadData();
    // Clamped to the items; shown when the browser appears, or at once while it is on screen.
    void setCurrentPhotoIndex(quint64 index) override;
    quint64 currentIndex() const override { return paging_.currentIndex(); }
    void showNextPhotoAnimated(bool animated);
    void showPreviousPhotoAnimated(bool animated);
    void showGrid(bool animated);
    void showGridAnimated() { showGrid(true); }
    void hideGrid() override;
    void doneButtonPressed();
    void backButtonClicked(kit::BarItem *sender);
    // Escape: the back button where the delegate takes it; else the browser leaves (and the
    // stack it was presented in), without a result.
    void escapePressed() override;
    // Drops every picture but the current one and the pages kept for reuse.
    void didReceiveMemoryWarning();

    // --- items ---
    quint64 numberOfPhotos() override;
    PVPhotoPtr photoAtIndex(quint64 index) override;
    PVPhotoPtr thumbPhotoAtIndex(quint64 index) override;
    QImage imageForPhoto(const PVPhotoPtr &photo) override;
    void releaseThumbnailsOutside(quint64 first, quint64 last) override;

    // --- controls ---
    void setControlsHidden(bool hidden, bool animated, bool permanent) override
    {
        controls_.setControlsHidden(hidden, animated, permanent);
    }
    void hideControls() { setControlsHidden(true, true, false); }
    void showControls() { setControlsHidden(false, true, false); }
    void toggleControls() override { setControlsHidden(!areControlsHidden(), true, false); }
    void hideControlsAfterDelay() override { controls_.hideControlsAfterDelay(); }
    void cancelControlHiding() override { controls_.cancelControlHiding(); }
    bool areControlsHidden() const override { return controls_.areControlsHidden(); }
    void performAfterDelay(double seconds, std::function<void()> action) override
    {
        controls_.performAfterDelay(seconds, std::move(action));
    }
    void cancelPreviousPerformRequests() override { controls_.cancelPreviousPerformRequests(); }

    // --- captions, sharing, video ---
    PVCaptionView *captionViewForPhotoAtIndex(quint64 index) { return extras_.captionViewForPhotoAtIndex(index); }
    void actionButtonPressed() { extras_.actionButtonPressed(); }
    void showProgressHUDWithMessage(const QString &message) { extras_.showProgressHUDWithMessage(message); }
    void hideProgressHUD(bool animated) { extras_.hideProgressHUD(animated); }
    void showProgressHUDCompleteMessage(const QString &message) { extras_.showProgressHUDCompleteMessage(message); }
    void playButtonTapped(kit::Button *button) { extras_.playButtonTapped(button); }
    void playVideoAtIndex(quint64 index) { extras_.playVideoAtIndex(index); }
    void clearCurrentVideo() { extras_.clearCurrentVideo(); }

    // --- what the browser shows (read by tests and the picker) ---
    kit::ScrollView *pagingScrollView() const override { return paging_.scrollView(); }
    QList<PVZoomingScrollView *> visiblePages() const override { return paging_.visiblePages(); }
    int recycledPageCount() const { return paging_.recycledPageCount(); }
    PVZoomingScrollView *pageDisplayedAtIndex(quint64 index) const { return paging_.pageDisplayedAtIndex(index); }
    PVToolbar *toolbar() const { return controls_.toolbar(); }
    bool isToolbarShown() const { return controls_.isToolbarShown(); }
    kit::BarItem *doneButton() const { return doneButton_; }
    kit::Button *doneCustomerButton() const { return doneCustomerButton_; }
    kit::BarItem *backButton() const { return backButton_; }
    kit::BarItem *actionButton() const override { return actionButton_; }
    kit::BarItem *previousButton() const { return previousButton_; }
    kit::BarItem *nextButton() const { return nextButton_; }
    kit::BarItem *gridButton() const { return gridButton_; }
    std::shared_ptr<PVGridViewController> gridController() const { return grid_.controller(); }
    // What the delegate shows while there are no items (photoBrowserViewForNoPhotos), or null.
    QWidget *noPhotosView() const { return noPhotosView_; }
    kit::ShareSheet *activityViewController() const { return extras_.activityViewController(); }
    kit::Hud *progressHUD() const { return extras_.progressHUD(); }
    std::shared_ptr<kit::MoviePlayerPage> currentVideoPlayerViewController() const { return extras_.currentVideoPlayer(); }
    quint64 currentVideoIndex() const { return extras_.currentVideoIndex(); }
    QWidget *currentVideoLoadingIndicator() const { return extras_.currentVideoLoadingIndicator(); }
    // How many item slots hold an item fetched from the delegate (the rest are placeholders).
    int cachedPhotoCount() const;
    int cachedThumbCount() const;
    bool isViewActive() const { return viewIsActive_; }

    // The paging view and a page (in the paging view's content coordinates), where a page shows.
    QRectF frameForPagingScrollView() const override { return paging_.frameForPagingScrollView(); }
    QRectF frameForPageAtIndex(quint64 index) const override { return paging_.frameForPageAtIndex(index); }
    QPointF contentOffsetForPageAtIndex(quint64 index) const { return paging_.contentOffsetForPageAtIndex(index); }
    QRectF frameForToolbar() const { return controls_.frameForToolbar(); }

    // The browser's view calls it before each layout of its subviews.
    void layoutVisiblePages();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The keys go to the photos when they show (the arrows turn them, Escape comes up to the
    // browser's view), to the browser's view while the grid shows, unless a control of the
    // browser has them (one of its toolbar's, say); `leaving` (the grid going) holds them no more.
    void focusPhotos(QWidget *leaving = nullptr);
    void performLayout();
    void updateNoPhotosView();
    void releaseAllUnderlyingPhotos(bool preserveCurrent);
    bool isLeavingNavigationStack() const;
    bool isFirstInNavigationStack() const;
    void gotoPreviousPage() { showPreviousPhotoAnimated(false); }
    void gotoNextPage() { showNextPhotoAnimated(false); }

    // PVBrowserHost
    PVPhotoBrowser *browser() override { return this; }
    PVPhotoBrowserDelegate *browserDelegate() const override { return delegate_.get(); }
    kit::Page *page() override { return this; }
    kit::View *browserView() const override { return view_; }
    PVZoomingPageOwner *pageOwner() override { return this; }
    PVGridOwner *gridOwner() override { return this; }
    bool tracksScrolling() const override { return viewIsActive_ && !performingLayout_ && !rotating_; }
    void decoratePage(PVZoomingScrollView *page, quint64 index) override;
    void didStartViewingPageAtIndex(quint64 index) override;
    void skipNextPagingScrollViewPositioning() override { skipNextPagingScrollViewPositioning_ = true; }
    bool controlsMustStayShown() override;
    double shownToolbarHeight() const override;
    double navigationBarOverlap() const override;
    void placeCaptions(double dy, double alpha) override;
    void placeSelectionButtons() override;
    void updateNavigation() override;
    void refreshSelectionButtons() override;

    kit::WeakRef<PVPhotoBrowserDelegate> delegate_;
    QList<PVPhotoPtr> fixedPhotosArray_;
    bool hasFixedPhotos_ = false;

    // Options
    bool zoomPhotosToFill_ = true;
    bool displayNavArrows_ = false;
    bool displayActionButton_ = true;
    bool displaySelectionButtons_ = false;
    bool alwaysShowControls_ = false;
    bool enableGrid_ = true;
    bool enableSwipeToDismiss_ = true;
    bool startOnGrid_ = false;
    bool autoPlayOnAppear_ = false;
    QString customImageSelectedSmallIconName_;

    // Items
    static constexpr quint64 kCountUnknown = quint64(std::numeric_limits<qint64>::max());
    quint64 photoCount_ = kCountUnknown;
    QList<PVPhotoPtr> photos_;      // null: the placeholder
    QList<PVPhotoPtr> thumbPhotos_; // null: the placeholder

    // Views and bar items
    kit::View *view_ = nullptr;
    QPointer<QWidget> noPhotosView_;
    QPointer<kit::BarItem> previousButton_, nextButton_, actionButton_, gridButton_;
    QPointer<kit::BarItem> doneButton_, backButton_;
    QPointer<kit::Button> doneCustomerButton_;

    // State
    quint64 previousPageIndex_ = kNoIndex;
    quint64 pageIndexBeforeRotation_ = 0;
    QRectF previousLayoutBounds_;
    bool performingLayout_ = false;
    bool rotating_ = false;
    bool viewIsActive_ = false;
    bool viewHasAppearedInitially_ = false;
    bool skipNextPagingScrollViewPositioning_ = false;

    // Parts (after the state they read: made last, gone first)
    PVBrowserPaging paging_{this};
    PVBrowserSelection selection_{this};
    PVBrowserControls controls_{this};
    PVBrowserExtras extras_{this};
    PVBrowserGrid grid_{this};
};
