/*
 * Runs the photo browser page. Item counts and items come lazily from the delegate or a fixed
 * list, and items are cached in slot lists sized at each reload. Paging, toolbar, selection,
 * captions, video and the thumbnail grid go to the helpers paging_, controls_, selection_, extras_
 * and grid_. reloadData resets the count and slots and, once the view exists, rebuilds pages and
 * bar items through performLayout. Each layout of the view runs layoutVisiblePages, which puts the
 * pages back around the current index and calls didStartViewingPageAtIndex. That call keeps only
 * the current item and its neighbours loaded and refreshes the title and buttons.
 */
#include "photos/browser/PVPhotoBrowser.h"

#include "photos/browser/PVCaptionView.h"
#include "photos/browser/PVGridViewController.h"
#include "photos/browser/PVPhotoBrowserImages.h"
#include "photos/browser/PVToolbar.h"

#include "kit/net/ImageLoader.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/gestures/SwipeGesture.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/View.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

#include <algorithm>

namespace {

// The browser's view: it lays the pages out anew before its subviews, as a page's
// viewWillLayoutSubviews would, and takes the Escape key.
class PVPhotoBrowserView : public kit::View {
public:
    // Click focus lets a click give the browser the keyboard, so Escape can reach keyPressEvent.
    explicit PVPhotoBrowserView(PVPhotoBrowser *owner) : owner_(owner) { setFocusPolicy(Qt::ClickFocus); }

protected:
    void layoutSubviews() override
    {
        // The owner is held by QPointer, so a view that outlives its browser lays out nothing.
        if (owner_) owner_->layoutVisiblePages();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Only a bare Escape is taken; Shift+Escape and every other key go on to the base view.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && owner_) {
            owner_->escapePressed();
            return;
        }
        kit::View::keyPressEvent(event);
    }

private:
    QPointer<PVPhotoBrowser> owner_;
};

// The name carries no extension; the png type is passed separately under the browser's resource
// bundle.
kit::Image browserIcon(const QString &name)
{
    return PVPhotoBrowserImages::imageForResourcePath(QStringLiteral("PVPhotoBrowser.bundle/") + name, QStringLiteral("png"));
}

QIcon browserIconOf(const kit::Image &image)
{
    // A missing image yields an empty icon.
    if (image.isNull()) return {};
    QPixmap pixmap = QPixmap::fromImage(image.image());
    // The device pixel ratio keeps a high-density image at its logical size rather than enlarging
    // it.
    pixmap.setDevicePixelRatio(image.scale());
    return QIcon(pixmap);
}

// Width of the blank toolbar slot left where the grid or action button would stand.
constexpr double kBrowserFixedSpace = 32;

} // namespace

// ---- creation ----

PVPhotoBrowser::PVPhotoBrowser() = default;

PVPhotoBrowser::PVPhotoBrowser(PVPhotoBrowserDelegate *delegate) : delegate_(delegate) {}

// hasFixedPhotos_ makes numberOfPhotos fall back to the list when no delegate answers the count.
PVPhotoBrowser::PVPhotoBrowser(const QList<PVPhotoPtr> &photos) : fixedPhotosArray_(photos), hasFixedPhotos_(true) {}

PVPhotoBrowser::~PVPhotoBrowser()
{
    // Stops the video and unloads every item, the current one included; the loader's memory cache
    // is emptied only if a loader instance already exists.
    extras_.clearCurrentVideo();
    releaseAllUnderlyingPhotos(false);
    if (kit::ImageLoader::hasInstance()) kit::ImageLoader::shared()->clearMemoryCache();
}

// ---- view ----

void PVPhotoBrowser::loadView()
{
    view_ = new PVPhotoBrowserView(this);
    setView(view_);
}

void PVPhotoBrowser::viewDidLoad()
{
    kit::Page::viewDidLoad();
    // Which grid: a delegate without thumbnails gets none.
    if (startOnGrid_) enableGrid_ = true;
    if (enableGrid_) {
        auto *d = delegate_.get();
        // The grid needs a delegate that answers thumbnails; without one the grid is off, and then
        // startOnGrid_ too.
        enableGrid_ = d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserThumbPhotoAtIndex);
    }
    if (!enableGrid_) startOnGrid_ = false;

    view_->setBackgroundColor(Qt::white);
    view_->setClipsToBounds(true);

    paging_.makePagingView(view_);
    paging_.scrollView()->setVisible(!enableGrid_);
    controls_.makeToolbar(view_);

    // The arrow and action items are made only here; performLayout only places them, so the
    // display flags must be set before the view loads.
    if (displayNavArrows_) {
        previousButton_ = kit::BarItem::withImage(browserIconOf(browserIcon(QStringLiteral("UIBarButtonItemArrowLeft"))),
                                                  [this] { gotoPreviousPage(); });
        nextButton_ = kit::BarItem::withImage(browserIconOf(browserIcon(QStringLiteral("UIBarButtonItemArrowRight"))),
                                              [this] { gotoNextPage(); });
        previousButton_->setParent(this);
        nextButton_->setParent(this);
    }
    if (displayActionButton_) {
        actionButton_ = kit::BarItem::withImage(browserIconOf(browserIcon(QStringLiteral("UIBarButtonItemAction"))),
                                                [this] { actionButtonPressed(); });
        actionButton_->setParent(this);
    }

    // After the bar items exist, since performLayout builds the toolbar from them.
    reloadData();

    if (enableSwipeToDismiss_) {
        // A vertical swipe either way goes through doneButtonPressed, so its grid rules apply.
        auto *swipe = new kit::SwipeGesture(view_, kit::SwipeGesture::Up | kit::SwipeGesture::Down);
        connect(swipe, &kit::Gesture::triggered, this, &PVPhotoBrowser::doneButtonPressed);
    }
    view_->setBackgroundColor(Qt::white);
}

// ---- reload and layout ----

void PVPhotoBrowser::reloadData()
{
    // Forgets the cached count so numberOfPhotos asks again.
    photoCount_ = kCountUnknown;
    const quint64 n = numberOfPhotos();
    // Runs before the slots are replaced, so every cached item but the current one loses its
    // picture.
    releaseAllUnderlyingPhotos(true);
    photos_ = QList<PVPhotoPtr>(qsizetype(n));
    thumbPhotos_ = QList<PVPhotoPtr>(qsizetype(n));
    // Clamps the index into the new count: with 3 items, index 7 becomes 2; with none, 0.
    paging_.setCurrentIndex(n > 0 ? std::min(paging_.currentIndex(), n - 1) : 0);
    // Before the view exists only the data is reset; pages and bar items are rebuilt only
    // afterwards.
    if (isViewLoaded() && paging_.scrollView()) {
        paging_.removeAllPages();
        performLayout();
        // A grid on screen shows the new items too.
        if (auto grid = grid_.controller()) grid->collectionView()->reloadData();
        view_->setNeedsLayout();
    }
}

void PVPhotoBrowser::performLayout()
{
    performingLayout_ = true;
    const quint64 n = numberOfPhotos();

    // Done button, with the title of the selection count.
    auto *done = new kit::Button;
    done->setObjectName(QStringLiteral("doneButton"));
    done->setFrame(QRectF(0, 0, 76, 20));
    done->setTitleFontSize(16);
    done->setTitleColor(doneColor(), kit::ControlState::Normal);
    done->setTitleColor(doneColor(), kit::ControlState::Highlighted);
    done->setTitle(selection_.doneTitle());
    connect(done, &kit::Button::touchUpInside, this, &PVPhotoBrowser::doneButtonPressed);
    doneCustomerButton_ = done;
    selection_.setDoneButton(done);
    doneButton_ = kit::BarItem::withView(done);
    navigationItem()->setRightItem(doneButton_);

    // Back button: a blank title on the back icon; it only tells the delegate.
    auto *back = new kit::Button;
    back->setObjectName(QStringLiteral("backButton"));
    const kit::Image backImage = browserIcon(QStringLiteral("UIBarBackButton"));
    back->setBackgroundImage(backImage.stretchable(int(backImage.size().width()), 0));
    back->setTitle(QStringLiteral(" "));
    // At least 13 × 21 even when the icon is smaller or missing.
    back->setFrame(QRectF(QPointF(0, 0), backImage.size().expandedTo(QSizeF(13, 21))));
    backButton_ = kit::BarItem::withView(back);
    kit::BarItem *backItem = backButton_;
    // The bar item is captured so the delegate receives it as the sender.
    connect(back, &kit::Button::touchUpInside, this, [this, backItem] { backButtonClicked(backItem); });
    navigationItem()->setLeftItem(backButton_);

    // Toolbar.
    QList<PVToolbar::Entry> items;
    bool hasItems = false;
    // Left to right: grid button or blank, arrows between flexible spaces or one flexible space,
    // action button or blank. With the grid, 3 items, arrows and action: grid, flex, previous,
    // flex, next, flex, action.
    if (enableGrid_) {
        if (!gridButton_) {
            gridButton_ = kit::BarItem::withImage(browserIconOf(browserIcon(QStringLiteral("UIBarButtonItemGrid"))),
                                                  [this] { showGridAnimated(); });
            gridButton_->setParent(this);
        }
        items << PVToolbar::item(gridButton_);
        hasItems = true;
    } else {
        items << PVToolbar::fixedSpace(kBrowserFixedSpace);
    }
    // Arrows appear only for two or more items.
    if (previousButton_ && nextButton_ && n > 1) {
        items << PVToolbar::flexibleSpace() << PVToolbar::item(previousButton_) << PVToolbar::flexibleSpace()
              << PVToolbar::item(nextButton_) << PVToolbar::flexibleSpace();
        hasItems = true;
    } else {
        items << PVToolbar::flexibleSpace();
    }
    // The action button joins the toolbar when it already has real items or the right bar slot is
    // taken; otherwise it takes the right slot and leaves a blank.
    if (!actionButton_) {
        items << PVToolbar::fixedSpace(kBrowserFixedSpace);
    } else if (hasItems || navigationItem()->rightItem()) {
        items << PVToolbar::item(actionButton_);
    } else {
        navigationItem()->setRightItem(actionButton_);
        items << PVToolbar::fixedSpace(kBrowserFixedSpace);
    }
    controls_.toolbar()->setItems(items);
    // Shown only with something on it and no grid enabled.
    controls_.setToolbarShown(controls_.toolbar()->hasContent() && !enableGrid_);

    updateNoPhotosView();
    updateNavigation();
    // Puts the strip back on the current page; pages are tiled only when no grid can cover them.
    paging_.scrollView()->setContentOffset(paging_.contentOffsetForPageAtIndex(paging_.currentIndex()));
    if (!enableGrid_) paging_.tilePages();
    performingLayout_ = false;
}

void PVPhotoBrowser::updateNoPhotosView()
{
    // Asked anew at every reload: why the browser is empty may have changed.
    if (noPhotosView_) {
        noPhotosView_->hide();
        noPhotosView_->deleteLater();
        noPhotosView_ = nullptr;
    }
    auto *d = delegate_.get();
    // Only for an empty browser whose delegate offers a view; a null view leaves none.
    if (numberOfPhotos() > 0 || !d || !d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserViewForNoPhotos)) return;
    noPhotosView_ = d->photoBrowserViewForNoPhotos(this);
    if (!noPhotosView_) return;
    noPhotosView_->setParent(view_);
    kit::setFrame(noPhotosView_, view_->bounds());
    noPhotosView_->show();
    noPhotosView_->raise();
}

void PVPhotoBrowser::layoutVisiblePages()
{
    // Nothing to lay out before the paging view exists.
    if (!paging_.scrollView()) return;
    performingLayout_ = true;
    controls_.placeToolbar();
    const quint64 indexPriorToLayout = paging_.currentIndex();
    // Out of sight while the grid covers the pages.
    const double away = grid_.controller() ? (startOnGrid_ ? 1 : -1) * paging_.frameForPagingScrollView().height() : 0;
    paging_.layoutPages(!skipNextPagingScrollViewPositioning_, away);
    // A one-pass flag: the strip keeps its position for this pass only.
    skipNextPagingScrollViewPositioning_ = false;
    for (PVZoomingScrollView *page : paging_.visiblePages()) {
        extras_.placeCaptionAndPlayButton(page);
        if (QWidget *button = page->selectedButton())
            button->setGeometry(selection_.frameForSelectedButton(button, page->index()).toRect());
    }
    const QRectF bounds = view_->bounds();
    // Zoom limits depend on the view size, so they are recomputed only when the bounds changed
    // since the last pass.
    if (bounds != previousLayoutBounds_) {
        for (PVZoomingScrollView *page : paging_.visiblePages()) page->setMaxMinZoomScalesForCurrentBounds();
        previousLayoutBounds_ = bounds;
    }
    extras_.positionVideoLoadingIndicator();
    grid_.fitGridToBrowser();
    if (noPhotosView_) {
        kit::setFrame(noPhotosView_, bounds);
        noPhotosView_->raise();
    }
    // The index read before the frames moved restores both offset and current index, which the
    // moves can shift.
    paging_.scrollView()->setContentOffset(paging_.contentOffsetForPageAtIndex(indexPriorToLayout));
    // Pages tiled before the view had its size are tiled again for the real one.
    if (!paging_.scrollView()->isHidden()) paging_.tilePages();
    // Every pass reports the current page again; the delegate hears of it only when the index
    // changed.
    didStartViewingPageAtIndex(paging_.currentIndex());
    paging_.setCurrentIndex(indexPriorToLayout);
    performingLayout_ = false;
}

// ---- items ----

quint64 PVPhotoBrowser::numberOfPhotos()
{
    // Cached until reloadData; kCountUnknown means not asked yet.
    if (photoCount_ != kCountUnknown) return photoCount_;
    auto *d = delegate_.get();
    // The delegate's count wins over a fixed list. With neither the count is 0, and a delegate
    // answering kCountUnknown also gives 0.
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::NumberOfPhotosInPhotoBrowser))
        photoCount_ = d->numberOfPhotosInPhotoBrowser(this);
    else if (hasFixedPhotos_)
        photoCount_ = quint64(fixedPhotosArray_.size());
    if (photoCount_ == kCountUnknown) photoCount_ = 0;
    return photoCount_;
}

PVPhotoPtr PVPhotoBrowser::photoAtIndex(quint64 index)
{
    // Out of range gives null, as does any index before a reload sized the slots.
    if (index >= quint64(photos_.size())) return nullptr;
    PVPhotoPtr &slot = photos_[qsizetype(index)];
    if (slot) return slot;
    PVPhotoPtr photo;
    auto *d = delegate_.get();
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserPhotoAtIndex))
        photo = d->photoBrowserPhotoAtIndex(this, index);
    else if (index < quint64(fixedPhotosArray_.size()))
        photo = fixedPhotosArray_.at(qsizetype(index));
    // A null answer is not cached, so the delegate is asked again next time.
    if (photo) slot = photo;
    return photo;
}

PVPhotoPtr PVPhotoBrowser::thumbPhotoAtIndex(quint64 index)
{
    if (index >= quint64(thumbPhotos_.size())) return nullptr;
    PVPhotoPtr &slot = thumbPhotos_[qsizetype(index)];
    if (slot) return slot;
    PVPhotoPtr photo;
    auto *d = delegate_.get();
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserThumbPhotoAtIndex))
        photo = d->photoBrowserThumbPhotoAtIndex(this, index);
    if (photo) slot = photo;
    return photo;
}

QImage PVPhotoBrowser::imageForPhoto(const PVPhotoPtr &photo)
{
    // Returns a loaded picture; otherwise starts a load and returns null, the picture coming with
    // the end notification.
    if (!photo) return {};
    const QImage image = photo->underlyingImage();
    if (!image.isNull()) return image;
    photo->loadUnderlyingImageAndNotify();
    return {};
}

void PVPhotoBrowser::releaseAllUnderlyingPhotos(bool preserveCurrent)
{
    // Iterates copies, so changes to the lists during an unload do not disturb the loops.
    const QList<PVPhotoPtr> photos = photos_;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        if (!photos[i]) continue;
        if (preserveCurrent && quint64(i) == currentIndex()) continue;
        photos[i]->unloadUnderlyingImage();
    }
    const QList<PVPhotoPtr> thumbs = thumbPhotos_;
    for (const PVPhotoPtr &thumb : thumbs)
        if (thumb) thumb->unloadUnderlyingImage();
}

void PVPhotoBrowser::releaseThumbnailsOutside(quint64 first, quint64 last)
{
    for (qsizetype i = 0; i < thumbPhotos_.size(); ++i) {
        // Inclusive range: with first 8 and last 23, thumbnails 8 to 23 stay and all others are
        // cancelled and unloaded.
        if (quint64(i) >= first && quint64(i) <= last) continue;
        if (const PVPhotoPtr &thumb = thumbPhotos_[i]) {
            // Cancelled before unloading, so a web or library request still out cannot refill the
            // thumbnail.
            thumb->cancelAnyLoading();
            thumb->unloadUnderlyingImage();
        }
    }
}

void PVPhotoBrowser::didReceiveMemoryWarning()
{
    // Keeps the current item's picture and drops recycled page views; the slots keep their items.
    releaseAllUnderlyingPhotos(true);
    paging_.dropRecycledPages();
}

int PVPhotoBrowser::cachedPhotoCount() const
{
    return int(std::count_if(photos_.cbegin(), photos_.cend(), [](const PVPhotoPtr &p) { return bool(p); }));
}

int PVPhotoBrowser::cachedThumbCount() const
{
    return int(std::count_if(thumbPhotos_.cbegin(), thumbPhotos_.cend(), [](const PVPhotoPtr &p) { return bool(p); }));
}

// ---- pages ----

void PVPhotoBrowser::decoratePage(PVZoomingScrollView *page, quint64 index)
{
    // The selection button goes into the paging scroll view rather than the page, so
    // layoutVisiblePages positions it separately.
    extras_.addCaptionAndPlayButton(page, index);
    if (!displaySelectionButtons_) return;
    kit::Button *select = selection_.makeSelectionButton(index);
    select->setFrame(selection_.frameForSelectedButton(select, index));
    paging_.scrollView()->addSubview(select);
    page->setSelectedButton(select);
}

void PVPhotoBrowser::didStartViewingPageAtIndex(quint64 index)
{
    const quint64 n = numberOfPhotos();
    // With no items the controls are shown and nothing else happens.
    if (n == 0) {
        setControlsHidden(false, true, true);
        return;
    }
    // The video stops on any page change, except during rotation while the index is still the
    // video's.
    if (!(rotating_ && index == extras_.currentVideoIndex())) extras_.clearCurrentVideo();

    // Only the current item and its neighbours keep their pictures.
    for (qsizetype i = 0; i < photos_.size(); ++i) {
        // Signed so index 0 gives the window -1…1 instead of wrapping; at index 5, slots 4 to 6
        // stay and the rest are unloaded and emptied.
        if (qint64(i) >= qint64(index) - 1 && qint64(i) <= qint64(index) + 1) continue;
        if (PVPhotoPtr &photo = photos_[i]) {
            photo->unloadUnderlyingImage();
            photo = nullptr;
        }
    }
    // Neighbours are loaded only when the current item already has its picture.
    if (const PVPhotoPtr current = photoAtIndex(index); current && !current->underlyingImage().isNull())
        paging_.loadAdjacentPhotosIfNecessary(current);
    if (index != previousPageIndex_) {
        if (auto *d = delegate_.get(); d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserDidDisplayPhotoAtIndex))
            d->photoBrowserDidDisplayPhotoAtIndex(this, index);
        previousPageIndex_ = index;
    }
    updateNavigation();
}

void PVPhotoBrowser::setCurrentPhotoIndex(quint64 index)
{
    const quint64 n = numberOfPhotos();
    // Clamped: with 4 items, 9 becomes 3; with none, 0.
    if (n == 0)
        index = 0;
    else if (index >= n)
        index = n - 1;
    paging_.setCurrentIndex(index);
    // The page to show when the browser (re)appears: an index chosen before it is on screen is
    // the one it opens at.
    pageIndexBeforeRotation_ = index;
    if (isViewLoaded()) {
        paging_.jumpToPageAtIndex(index, false);
        // Tiled also on screen: a jump to the page already under the offset (the first
        // thumbnail, say) scrolls nothing, and would leave the pages empty.
        paging_.tilePages();
    }
}

void PVPhotoBrowser::showNextPhotoAnimated(bool animated) { paging_.jumpToPageAtIndex(currentIndex() + 1, animated); }

void PVPhotoBrowser::showPreviousPhotoAnimated(bool animated) { paging_.jumpToPageAtIndex(currentIndex() - 1, animated); }

// ---- title and buttons ----

void PVPhotoBrowser::updateNavigation()
{
    const quint64 n = numberOfPhotos();
    const quint64 current = currentIndex();
    QString title;
    // With a grid up, the title is the album title in selection mode or the item count; otherwise
    // it is the delegate's title or the position, with none for a single item.
    if (auto grid = grid_.controller()) {
        if (grid->selectionMode()) {
            title = QStringLiteral("相册");
            if (auto *nav = navigationController()) nav->navigationBar()->setTitleColor(doneColor());
        } else {
            title = QStringLiteral("%1张照片").arg(n);
        }
    } else if (n > 1) {
        auto *d = delegate_.get();
        if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserTitleForPhotoAtIndex))
            title = d->photoBrowserTitleForPhotoAtIndex(this, current);
        else
            title = QStringLiteral("%1/%2").arg(current + 1).arg(n);
    }
    navigationItem()->setTitle(title);
    if (previousButton_) previousButton_->setEnabled(current > 0);
    // n > 0 keeps n - 1 from wrapping in an empty browser.
    if (nextButton_) nextButton_->setEnabled(n > 0 && current < n - 1);
    if (actionButton_) {
        const PVPhotoPtr photo = photoAtIndex(current);
        // Action only on a loaded still picture; otherwise it is disabled and hidden.
        const bool usable = photo && !photo->underlyingImage().isNull() && !photo->isVideo();
        actionButton_->setEnabled(usable);
        controls_.toolbar()->setItemHidden(actionButton_, !usable);
    }
}

// ---- controls ----

bool PVPhotoBrowser::controlsMustStayShown() { return numberOfPhotos() == 0 || grid_.controller() || alwaysShowControls_; }

double PVPhotoBrowser::shownToolbarHeight() const
{
    return controls_.isToolbarShown() ? kit::frameOf(controls_.toolbar()).height() : 0;
}

double PVPhotoBrowser::navigationBarOverlap() const
{
    // The bar of a kit navigation controller lies above the page's view, never over it; and
    // while the view is not inside the controller yet (as it loads), nothing can overlap it.
    auto *nav = navigationController();
    // No bar, no loaded controller, or no view yet: nothing overlaps.
    if (!nav || !view_ || nav->isNavigationBarHidden() || !nav->isViewLoaded()) return 0;
    QWidget *navView = nav->view();
    kit::NavigationBar *bar = nav->navigationBar();
    if (!navView->isAncestorOf(view_) || !navView->isAncestorOf(bar)) return 0;
    const QPoint bottom = bar->mapTo(navView, QPoint(0, bar->height()));
    const QPoint viewTop = view_->mapTo(navView, QPoint(0, 0));
    // Only a bar reaching below the view's top counts: bar bottom at 64 and view top at 44 gives
    // 20.
    return std::max(0, bottom.y() - viewTop.y());
}

void PVPhotoBrowser::placeCaptions(double dy, double alpha)
{
    for (PVZoomingScrollView *page : paging_.visiblePages()) {
        auto *caption = qobject_cast<PVCaptionView *>(page->captionView());
        if (!caption) continue;
        QRectF f = extras_.frameForCaptionView(caption, page->index());
        // Captions keep their current x; only the vertical place and alpha change.
        f.moveLeft(caption->frame().x());
        kit::ui::setFrame(caption, f.translated(0, dy).toAlignedRect());
        kit::ui::setAlpha(caption, alpha);
    }
}

void PVPhotoBrowser::placeSelectionButtons()
{
    for (PVZoomingScrollView *page : paging_.visiblePages()) {
        if (QWidget *button = page->selectedButton()) {
            QRectF f = selection_.frameForSelectedButton(button, page->index());
            // Like the captions, buttons keep their x and are placed only vertically.
            f.moveLeft(button->x());
            kit::ui::setFrame(button, f.toAlignedRect());
        }
    }
}

void PVPhotoBrowser::refreshSelectionButtons()
{
    for (PVZoomingScrollView *page : paging_.visiblePages())
        if (auto *button = qobject_cast<kit::Button *>(page->selectedButton()))
            button->setSelected(photoIsSelectedAtIndex(page->index()));
}

// ---- appearance ----

bool PVPhotoBrowser::isFirstInNavigationStack() const
{
    auto *nav = navigationController();
    // With no controller or an empty stack the browser counts as first.
    return !nav || nav->pages().isEmpty() || nav->pages().first().get() == this;
}

bool PVPhotoBrowser::isLeavingNavigationStack() const
{
    auto *nav = navigationController();
    if (!nav) return false;
    // Not found in its controller's pages means it is being removed.
    return std::none_of(nav->pages().cbegin(), nav->pages().cend(), [this](const kit::PagePtr &p) { return p.get() == this; });
}

void PVPhotoBrowser::viewWillAppear(bool animated)
{
    kit::Page::viewWillAppear(animated);
    // The flag passed is true when the browser is not active yet and is not the root of its stack.
    controls_.willAppear(animated, !viewIsActive_ && !isFirstInNavigationStack());
    // The start grid appears without animation, and only on the first appearance.
    if (startOnGrid_ && !viewHasAppearedInitially_) showGrid(false);
    // Returns to the page saved in viewWillDisappear or set by setCurrentPhotoIndex.
    if (currentIndex() != pageIndexBeforeRotation_) paging_.jumpToPageAtIndex(pageIndexBeforeRotation_, false);
}

void PVPhotoBrowser::viewDidAppear(bool animated)
{
    kit::Page::viewDidAppear(animated);
    viewIsActive_ = true;
    // Autoplay happens once, on the first appearance, and only for a video.
    if (!viewHasAppearedInitially_ && autoPlayOnAppear_) {
        if (const PVPhotoPtr photo = photoAtIndex(currentIndex()); photo && photo->isVideo())
            extras_.playVideoAtIndex(currentIndex());
    }
    viewHasAppearedInitially_ = true;
    focusPhotos();
}

void PVPhotoBrowser::focusPhotos(QWidget *leaving)
{
    if (!view_) return;
    QWidget *focused = view_->focusWidget();
    const bool inLeaving = focused && leaving && leaving->isAncestorOf(focused);
    // Focus already on a control inside the browser, outside the view that is leaving, stays where
    // it is.
    if (focused && focused != view_ && view_->isAncestorOf(focused) && !inLeaving) return;
    kit::ScrollView *photos = paging_.scrollView();
    QWidget *target =
        photos && photos->isVisibleTo(view_) && !grid_.controller() ? static_cast<QWidget *>(photos) : view_;
    target->setFocus(Qt::OtherFocusReason);
}

void PVPhotoBrowser::viewWillDisappear(bool animated)
{
    pageIndexBeforeRotation_ = currentIndex();
    const bool leaving = isLeavingNavigationStack();
    if (leaving) viewIsActive_ = false;
    controls_.willDisappear(animated, leaving);
    kit::Page::viewWillDisappear(animated);
}

// ---- grid ----

void PVPhotoBrowser::showGrid(bool animated)
{
    grid_.slideIn(animated);
    // The empty-browser view stays above the grid.
    if (noPhotosView_) noPhotosView_->raise();
}

void PVPhotoBrowser::hideGrid()
{
    // The grid's view is noted before it slides out, so focus inside it moves to the pages.
    QWidget *leaving = grid_.controller() ? grid_.controller()->viewIfLoaded() : nullptr;
    grid_.slideOut();
    focusPhotos(leaving);
}

// ---- done, back and Escape ----

void PVPhotoBrowser::doneButtonPressed()
{
    // Ignored before performLayout made the Done item.
    if (!doneButton_) return;
    // With the grid on, Done first returns to the start state: opened on the grid it brings the
    // grid back, opened on the pages it closes the grid.
    if (enableGrid_) {
        if (startOnGrid_ && !grid_.controller()) {
            showGrid(true);
            return;
        }
        if (!startOnGrid_ && grid_.controller()) {
            hideGrid();
            return;
        }
    }
    auto *d = delegate_.get();
    // A delegate that ends the presentation does so itself; otherwise the page dismisses.
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::PhotoBrowserDidFinishModalPresentation))
        d->photoBrowserDidFinishModalPresentation(this);
    else
        dismissPage(true);
}

void PVPhotoBrowser::backButtonClicked(kit::BarItem *sender)
{
    auto *d = delegate_.get();
    if (d && d->respondsTo(PVPhotoBrowserDelegateMethod::BackButtonClicked)) d->backButtonClicked(sender);
}

void PVPhotoBrowser::escapePressed()
{
    // The key of the back arrow, where the owner takes the back arrow (the picker: its albums).
    if (auto *d = delegate_.get(); d && d->respondsTo(PVPhotoBrowserDelegateMethod::BackButtonClicked)) {
        backButtonClicked(backButton_);
        return;
    }
    // Presented without one: the whole presented stack goes, as its cancel would.
    if (presentingPage()) {
        dismissPage(true);
        return;
    }
    // Last resort: pops the browser unless it is the root of its stack, where nothing happens.
    if (auto *nav = navigationController(); nav && !isFirstInNavigationStack()) nav->popPage(true);
}
