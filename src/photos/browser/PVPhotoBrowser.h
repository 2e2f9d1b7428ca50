#pragma once

#include "photos/browser/PVPhotoBrowserDelegate.h"
#include "photos/browser/PVPhotoProtocol.h"
#include "photos/browser/PVZoomingScrollView.h"

#include "kit/core/NotificationCenter.h"
#include "kit/core/Timer.h"
#include "kit/core/WeakRef.h"
#include "kit/media/ShareSheet.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/Page.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ScrollView.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSet>

#include <limits>
#include <memory>

class PVCaptionView;
class PVGridViewController;
class PVToolbar;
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
//   page->presentPage(std::make_shared<kit::NavigationController>(browser), true);
//
// It always runs inside a navigation controller (pushed, or as the root of a presented one),
// whose bar it dresses while it is on screen (black items on white) and gives back when it is
// popped. Options are set before the view loads.
//
// Paging: only the pages that intersect the visible part of the paging view exist, and at most
// two more wait for reuse. Of the items, at most the current one and its two neighbours hold
// pictures (neighbours load once the current one has its picture); thumbnails are separate
// items, of which the grid keeps the ones near what it shows. The count is asked once per
// reload.
//
// Done: with the grid it goes back to the grid from a page (or to the pages from the grid when
// the browser started on the pages); otherwise the delegate hears
// photoBrowserDidFinishModalPresentation (and dismisses the browser), else the browser dismisses
// itself. A vertical swipe does the same. The back button only tells the delegate.
//
// Time: every delay and animation goes through kit::Scheduler and kit::Animation. Main thread.
class PVPhotoBrowser : public kit::Page, public kit::ScrollViewDelegate, public PVZoomingPageOwner {
    Q_OBJECT
public:
    static constexpr quint64 kNoIndex = std::numeric_limits<quint64>::max();
    static constexpr double kPadding = 10;
    static constexpr double kControlsFade = 0.35;
    static constexpr double kControlsSlide = 20;
    static constexpr double kGridSlide = 0.3;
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
    bool displaySelectionButtons() const { return displaySelectionButtons_; }
    void setDisplaySelectionButtons(bool on) { displaySelectionButtons_ = on; }
    bool alwaysShowControls() const { return alwaysShowControls_; }
    void setAlwaysShowControls(bool on) { alwaysShowControls_ = on; }
    bool enableGrid() const { return enableGrid_; }
    void setEnableGrid(bool on) { enableGrid_ = on; }
    bool enableSwipeToDismiss() const { return enableSwipeToDismiss_; }
    void setEnableSwipeToDismiss(bool on) { enableSwipeToDismiss_ = on; }
    bool startOnGrid() const { return startOnGrid_; }
    void setStartOnGrid(bool on) { startOnGrid_ = on; }
    bool autoPlayOnAppear() const { return autoPlayOnAppear_; }
    void setAutoPlayOnAppear(bool on) { autoPlayOnAppear_ = on; }
    quint64 delayToHideElements() const { return delayToHideElements_; }
    void setDelayToHideElements(quint64 seconds) { delayToHideElements_ = seconds; }
    QString customImageSelectedIconName() const { return customImageSelectedIconName_; }
    void setCustomImageSelectedIconName(const QString &name) { customImageSelectedIconName_ = name; }
    QString customImageSelectedSmallIconName() const { return customImageSelectedSmallIconName_; }
    void setCustomImageSelectedSmallIconName(const QString &name) { customImageSelectedSmallIconName_ = name; }

    // --- selection limit and counter ---
    quint64 photoMaxNum() const { return photoMaxNum_; }
    void setPhotoMaxNum(quint64 n) { photoMaxNum_ = n; }
    quint64 photoMaxSelectedNum() const { return photoMaxSelectedNum_; }
    void setPhotoMaxSelectedNum(quint64 n) { photoMaxSelectedNum_ = n; }
    quint64 photoSelectedNum() const { return photoSelectedNum_; }
    // Stores the counter and retitles the done button.
    void setPhotoSelectedNum(quint64 n);
    // "完成(%d/%d)": the photos held before plus those selected here, against the overall limit.
    QString doneTitleWithCount() const;
    bool photoIsSelectedAtIndex(quint64 index);
    bool canPressAtIndex(qint64 index, bool selected);
    void setPhotoSelected(bool selected, quint64 index);
    void selectedButtonTapped(kit::Button *button);

    // --- the owner's operations ---
    void reloadData();
    void setCurrentPhotoIndex(quint64 index);
    quint64 currentIndex() const { return currentPageIndex_; }
    void showNextPhotoAnimated(bool animated);
    void showPreviousPhotoAnimated(bool animated);
    void showGrid(bool animated);
    void showGridAnimated() { showGrid(true); }
    void hideGrid();
    void doneButtonPressed();
    void backButtonClicked(kit::BarItem *sender);
    // Drops every picture but the current one and the pages kept for reuse.
    void didReceiveMemoryWarning();

    // --- items ---
    quint64 numberOfPhotos();
    PVPhotoPtr photoAtIndex(quint64 index);
    PVPhotoPtr thumbPhotoAtIndex(quint64 index);
    QImage imageForPhoto(const PVPhotoPtr &photo) override;
    // Unloads the thumbnails outside first … last (the grid keeps those near what it shows).
    void releaseThumbnailsOutside(quint64 first, quint64 last);

    // --- controls ---
    void setControlsHidden(bool hidden, bool animated, bool permanent);
    void hideControls() { setControlsHidden(true, true, false); }
    void showControls() { setControlsHidden(false, true, false); }
    void toggleControls() override { setControlsHidden(!areControlsHidden(), true, false); }
    void hideControlsAfterDelay() override;
    void cancelControlHiding() override;
    bool areControlsHidden() const;
    void performAfterDelay(double seconds, std::function<void()> action) override;
    void cancelPreviousPerformRequests() override;

    // --- captions, sharing, video ---
    PVCaptionView *captionViewForPhotoAtIndex(quint64 index);
    void actionButtonPressed();
    void showProgressHUDWithMessage(const QString &message);
    void hideProgressHUD(bool animated);
    void showProgressHUDCompleteMessage(const QString &message);
    void playButtonTapped(kit::Button *button);
    void playVideoAtIndex(quint64 index);
    void clearCurrentVideo();
    void setVideoLoadingIndicatorVisible(bool visible, quint64 index);
    void positionVideoLoadingIndicator();

    // --- what the browser shows (read by tests, the grid and the picker) ---
    kit::ScrollView *pagingScrollView() const { return pagingScrollView_; }
    QList<PVZoomingScrollView *> visiblePages() const;
    int recycledPageCount() const { return int(recycledPages_.size()); }
    PVZoomingScrollView *pageDisplayedAtIndex(quint64 index) const;
    PVToolbar *toolbar() const { return toolbar_; }
    bool isToolbarShown() const;
    kit::BarItem *doneButton() const { return doneButton_; }
    kit::Button *doneCustomerButton() const { return doneCustomerButton_; }
    kit::BarItem *backButton() const { return backButton_; }
    kit::BarItem *actionButton() const { return actionButton_; }
    kit::BarItem *previousButton() const { return previousButton_; }
    kit::BarItem *nextButton() const { return nextButton_; }
    kit::BarItem *gridButton() const { return gridButton_; }
    std::shared_ptr<PVGridViewController> gridController() const { return gridController_; }
    kit::ShareSheet *activityViewController() const { return activityViewController_; }
    kit::Hud *progressHUD() const { return progressHUD_; }
    std::shared_ptr<kit::MoviePlayerPage> currentVideoPlayerViewController() const { return currentVideoPlayer_; }
    quint64 currentVideoIndex() const { return currentVideoIndex_; }
    QWidget *currentVideoLoadingIndicator() const { return currentVideoLoadingIndicator_; }
    // How many item slots hold an item fetched from the delegate (the rest are placeholders).
    int cachedPhotoCount() const;
    int cachedThumbCount() const;
    bool isViewActive() const { return viewIsActive_; }

    // The frames of Algorithms "Frames", in the paging view's content coordinates.
    QRectF frameForPagingScrollView() const;
    QRectF frameForPageAtIndex(quint64 index) const;
    QPointF contentOffsetForPageAtIndex(quint64 index) const;
    QRectF frameForToolbar() const;

    // The browser's view calls it before each layout of its subviews.
    void layoutVisiblePages();

    // kit::ScrollViewDelegate (the paging view)
    void scrollViewDidScroll(kit::ScrollView *) override;
    void scrollViewWillBeginDragging(kit::ScrollView *) override;
    void scrollViewDidEndDecelerating(kit::ScrollView *) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void initialise();
    void performLayout();
    void tilePages();
    bool isDisplayingPageForIndex(quint64 index) const;
    PVZoomingScrollView *pageDisplayingPhoto(const PVPhotoPtr &photo) const;
    PVZoomingScrollView *dequeueRecycledPage();
    void configurePage(PVZoomingScrollView *page, quint64 index);
    void didStartViewingPageAtIndex(quint64 index);
    void loadAdjacentPhotosIfNecessary(const PVPhotoPtr &photo);
    void handlePhotoLoadingDidEnd(const kit::Notification &notification);
    void releaseAllUnderlyingPhotos(bool preserveCurrent);
    void jumpToPageAtIndex(quint64 index, bool animated);
    void updateNavigation();
    QRectF frameForCaptionView(PVCaptionView *caption, quint64 index) const;
    QRectF frameForSelectedButton(QWidget *button, quint64 index) const;
    QRectF frameForPlayButton(QWidget *button, quint64 index) const;
    double navigationBarOverlap() const;
    void gotoPreviousPage() { showPreviousPhotoAnimated(false); }
    void gotoNextPage() { showNextPhotoAnimated(false); }
    void playVideo(const QUrl &url, quint64 index);
    void videoFinishedCallback(int reason);
    // Status bar and navigation bar (Part of the appearance).
    void storePreviousNavBarAppearance();
    void setNavBarAppearance(bool animated);
    void restorePreviousNavBarAppearance(bool animated);
    bool isLeavingNavigationStack() const;
    bool isFirstInNavigationStack() const;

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
    quint64 delayToHideElements_ = 5;
    QString customImageSelectedIconName_;
    QString customImageSelectedSmallIconName_;
    quint64 photoMaxNum_ = 0;
    quint64 photoMaxSelectedNum_ = 0;
    quint64 photoSelectedNum_ = 0;

    // Items
    static constexpr quint64 kCountUnknown = quint64(std::numeric_limits<qint64>::max());
    quint64 photoCount_ = kCountUnknown;
    QList<PVPhotoPtr> photos_;      // null: the placeholder
    QList<PVPhotoPtr> thumbPhotos_; // null: the placeholder

    // Views
    kit::View *view_ = nullptr;
    kit::ScrollView *pagingScrollView_ = nullptr;
    QList<PVZoomingScrollView *> visiblePages_;
    QList<PVZoomingScrollView *> recycledPages_;
    PVToolbar *toolbar_ = nullptr;
    QPointer<kit::BarItem> previousButton_, nextButton_, actionButton_, gridButton_;
    QPointer<kit::BarItem> doneButton_, backButton_;
    QPointer<kit::Button> doneCustomerButton_;
    std::shared_ptr<PVGridViewController> gridController_;
    QPointer<kit::BarItem> gridPreviousRightNavItem_;
    QPointF currentGridContentOffset_{0, std::numeric_limits<double>::max()};

    // State
    quint64 currentPageIndex_ = 0;
    quint64 previousPageIndex_ = kNoIndex;
    quint64 pageIndexBeforeRotation_ = 0;
    QRectF previousLayoutBounds_;
    bool performingLayout_ = false;
    bool rotating_ = false;
    bool viewIsActive_ = false;
    bool viewHasAppearedInitially_ = false;
    bool skipNextPagingScrollViewPositioning_ = false;
    kit::Observation loadingObservation_;

    // Controls, status bar and navigation bar
    kit::Timer controlVisibilityTimer_;
    QList<std::shared_ptr<kit::Timer>> delayedActions_;
    bool statusBarShouldBeHidden_ = false;
    bool leaveStatusBarAlone_ = false;
    bool statusBarDecided_ = false;
    int previousStatusBarStyle_ = 0;
    bool didSavePreviousStateOfNavBar_ = false;
    struct SavedNavBar {
        QColor barTint;
        QColor tint;
        bool translucent = false;
        bool hidden = false;
    } previousNavBar_;

    // Sharing and video
    QPointer<kit::ShareSheet> activityViewController_;
    kit::Timer shareOverlayTimer_;
    QPointer<kit::Hud> progressHUD_;
    double progressHUDShownAt_ = 0;
    std::shared_ptr<kit::MoviePlayerPage> currentVideoPlayer_;
    QMetaObject::Connection videoFinishedConnection_;
    kit::Timer videoDismissTimer_;
    quint64 currentVideoIndex_ = kNoIndex;
    QPointer<QWidget> currentVideoLoadingIndicator_;
};
