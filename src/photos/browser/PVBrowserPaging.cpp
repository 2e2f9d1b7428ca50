/*
 * Lays pages side by side in a paging scroll view 2·kPadding wider than its container, each page
 * of width w−20 sitting 10 points inside its slot of width w. tilePages keeps only the pages whose
 * slot meets the visible part, parks the others for reuse, and has the host decorate each new
 * page; scrolling retiles and moves the current index with the view's centre. A notification
 * observer turns finished loads into a shown picture or failure and, for the current page, loads
 * its neighbours.
 */
#include "photos/browser/PVBrowserPaging.h"

#include "photos/browser/PVBrowserHost.h"
#include "photos/browser/PVZoomingScrollView.h"

#include "kit/ui/views/View.h"

#include <algorithm>
#include <cmath>

namespace {

// The paging view. A page whose picture cannot be panned leaves presses to it (so a drag turns
// the page); its taps go back to the page under them.
class PVPagingScrollView : public kit::ScrollView {
public:
    using kit::ScrollView::ScrollView;

protected:
    // The first shown page whose frame holds the point gets the tap in its own coordinates: with
    // 340-point slots page 1 starts at x 350, so (400, 100) reaches it as (50, 100).
    void tapped(const QPointF &contentPoint) override
    {
        for (QObject *child : contentView()->children()) {
            auto *page = qobject_cast<PVZoomingScrollView *>(child);
            if (!page || page->isHidden()) continue;
            const QRectF frame = page->frame();
            if (frame.contains(contentPoint)) {
                page->tapAt(contentPoint - frame.topLeft());
                return;
            }
        }
    }
};

// Rounds outward: (-10.5, 0, 340.2, 480) becomes (-11, 0, 341, 480).
QRectF pagingIntegral(const QRectF &r)
{
    const double left = std::floor(r.left()), top = std::floor(r.top());
    return QRectF(left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top);
}

void dropAccessory(QWidget *view)
{
    if (!view) return;
    view->hide();
    view->deleteLater();
}

} // namespace

PVBrowserPaging::PVBrowserPaging(PVBrowserHost *host) : host_(host)
{
    loadingObservation_ = kit::NotificationCenter::defaultCenter().observe(
        PVPHOTO_LOADING_DID_END_NOTIFICATION, [this](const kit::Notification &n) { handlePhotoLoadingDidEnd(n); });
}

PVBrowserPaging::~PVBrowserPaging()
{
    // The observation goes first so no notification reaches an object being destroyed.
    loadingObservation_.reset();
    if (scrollView_) scrollView_->setDelegate(nullptr);
}

void PVBrowserPaging::makePagingView(kit::View *container)
{
    container_ = container;
    auto *paging = new PVPagingScrollView(container);
    scrollView_ = paging;
    paging->setPagingEnabled(true);
    paging->setDelegate(this);
    paging->setShowsHorizontalScrollIndicator(false);
    paging->setShowsVerticalScrollIndicator(false);
    paging->setBackgroundColor(Qt::black);
    paging->setFrame(frameForPagingScrollView());
    // One slot per item: 5 items in a 340-point view give content 1700 points wide.
    paging->setContentSize(QSizeF(paging->bounds().width() * double(host_->numberOfPhotos()), paging->bounds().height()));
}

// ---- frames ----

QRectF PVBrowserPaging::frameForPagingScrollView() const
{
    const QRectF b = container_ ? container_->bounds() : QRectF();
    // A 320×480 container gives (-10, 0, 340, 480).
    return pagingIntegral(QRectF(b.x() - kPadding, b.y(), b.width() + 2 * kPadding, b.height()));
}

QRectF PVBrowserPaging::frameForPageAtIndex(quint64 index) const
{
    const QRectF b = scrollView_ ? scrollView_->bounds() : QRectF();
    // With a 340-point view, index 2 gives (690, 0, 320, h); the width stays at zero or more in a
    // view under 20 points wide.
    return pagingIntegral(QRectF(b.width() * double(index) + kPadding, 0, std::max(0.0, b.width() - 2 * kPadding), b.height()));
}

QPointF PVBrowserPaging::contentOffsetForPageAtIndex(quint64 index) const
{
    const double width = scrollView_ ? scrollView_->bounds().width() : 0;
    return QPointF(width * double(index), 0);
}

// ---- pages ----

bool PVBrowserPaging::isDisplayingPageForIndex(quint64 index) const
{
    // Without the scroll view its pages are gone with it, so the list is not read.
    if (!scrollView_) return false;
    return std::any_of(visiblePages_.cbegin(), visiblePages_.cend(), [index](auto *p) { return p->index() == index; });
}

PVZoomingScrollView *PVBrowserPaging::pageDisplayedAtIndex(quint64 index) const
{
    if (!scrollView_) return nullptr;
    for (auto *page : visiblePages_)
        if (page->index() == index) return page;
    return nullptr;
}

PVZoomingScrollView *PVBrowserPaging::pageDisplayingPhoto(const PVPhotoPtr &photo) const
{
    if (!scrollView_) return nullptr;
    for (auto *page : visiblePages_)
        if (page->photo() && page->photo() == photo) return page;
    return nullptr;
}

PVZoomingScrollView *PVBrowserPaging::dequeueRecycledPage()
{
    if (recycledPages_.isEmpty()) return nullptr;
    return recycledPages_.takeFirst();
}

void PVBrowserPaging::removeAllPages()
{
    if (scrollView_) {
        // Every direct child of the content goes, parked pages included, so both lists are emptied
        // afterwards.
        const QList<QWidget *> children = scrollView_->contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            (*it)->hide();
            (*it)->deleteLater();
        }
    }
    visiblePages_.clear();
    recycledPages_.clear();
}

void PVBrowserPaging::dropRecycledPages()
{
    // Deleted only while their parent scroll view exists; otherwise they are already gone and only
    // the list is emptied.
    if (scrollView_)
        for (auto *page : std::as_const(recycledPages_)) page->deleteLater();
    recycledPages_.clear();
}

void PVBrowserPaging::recycle(PVZoomingScrollView *page)
{
    // A parked page stays a hidden child of the content view; its caption and buttons are deleted
    // because the host decorates each page anew.
    recycledPages_.append(page);
    dropAccessory(page->captionView());
    dropAccessory(page->selectedButton());
    dropAccessory(page->playButton());
    page->prepareForReuse();
    page->hide();
}

quint64 PVBrowserPaging::clampedIndexAt(double x) const
{
    const double width = scrollView_ ? scrollView_->bounds().width() : 0;
    // A view with no width yet maps every x to page 0 rather than dividing by zero.
    if (width <= 0) return 0;
    // floor in single precision: frames are laid out in float, and a page edge must land where
    // the grid and the pages expect it.
    const double v = std::floor(float(x / width));
    quint64 index = v < 0 ? 0 : quint64(v);
    const quint64 n = host_->numberOfPhotos();
    if (n == 0) return 0;
    // With 5 items in 340-point slots, x 2000 gives 5.88, floored to 5, returned as 4; negative x
    // gives 0.
    return std::min(index, n - 1);
}

void PVBrowserPaging::tilePages()
{
    if (!scrollView_) return;
    scrollView_->show();
    const QRectF visible(scrollView_->contentOffset(), scrollView_->bounds().size());
    const quint64 n = host_->numberOfPhotos();
    // The outer 20 points on each side don't count: at offset 400 in a 340-point view, first is
    // page 1 (x 420) and last page 2 (x 719); at offset 340 both are 1.
    const quint64 first = clampedIndexAt(visible.left() + 2 * kPadding);
    const quint64 last = clampedIndexAt(visible.right() - 2 * kPadding - 1);

    QList<PVZoomingScrollView *> keep;
    for (PVZoomingScrollView *page : std::as_const(visiblePages_)) {
        if (page->index() >= first && page->index() <= last)
            keep.append(page);
        else
            recycle(page);
    }
    visiblePages_ = keep;
    while (recycledPages_.size() > 2) recycledPages_.takeFirst()->deleteLater();

    for (quint64 index = first; index <= last; ++index) {
        if (isDisplayingPageForIndex(index)) continue;
        PVZoomingScrollView *page = dequeueRecycledPage();
        if (!page) page = new PVZoomingScrollView(host_->pageOwner());
        visiblePages_.append(page);
        // Frame, index and photo are set before the page is added and decorated, as the host
        // places caption and buttons from them.
        page->setFrame(frameForPageAtIndex(index));
        page->setIndex(index);
        page->setPhoto(host_->photoAtIndex(index));
        scrollView_->addSubview(page);
        page->show();
        host_->decoratePage(page, index);
        if (n == 0) break;
    }
}

void PVBrowserPaging::layoutPages(bool position, double away)
{
    if (!scrollView_) return;
    // With position false the frame stays where the grid's slide put it.
    if (position) scrollView_->setFrame(frameForPagingScrollView().translated(0, away));
    const QRectF paging = scrollView_->bounds();
    scrollView_->setContentSize(QSizeF(paging.width() * double(host_->numberOfPhotos()), paging.height()));
    for (PVZoomingScrollView *page : std::as_const(visiblePages_)) page->setFrame(frameForPageAtIndex(page->index()));
}

void PVBrowserPaging::jumpToPageAtIndex(quint64 index, bool animated)
{
    if (scrollView_ && index < host_->numberOfPhotos()) {
        const QRectF page = frameForPageAtIndex(index);
        // Frame x minus padding is the slot's start, the same point contentOffsetForPageAtIndex
        // gives.
        scrollView_->setContentOffset(QPointF(page.x() - kPadding, 0), animated);
        host_->updateNavigation();
    }
    // Even an index past the end restarts the controls' hiding.
    host_->hideControlsAfterDelay();
}

void PVBrowserPaging::loadAdjacentPhotosIfNecessary(const PVPhotoPtr &photo)
{
    PVZoomingScrollView *page = pageDisplayingPhoto(photo);
    // Only the current page's neighbours load, and only those without a picture; the first item
    // has none on its left, the last none on its right.
    if (!page || page->index() != currentPageIndex_) return;
    const quint64 index = page->index();
    const quint64 n = host_->numberOfPhotos();
    if (index > 0)
        if (const PVPhotoPtr p = host_->photoAtIndex(index - 1); p && p->underlyingImage().isNull()) p->loadUnderlyingImageAndNotify();
    if (index + 1 < n)
        if (const PVPhotoPtr p = host_->photoAtIndex(index + 1); p && p->underlyingImage().isNull()) p->loadUnderlyingImageAndNotify();
}

void PVBrowserPaging::handlePhotoLoadingDidEnd(const kit::Notification &notification)
{
    const PVPhotoPtr photo = notification.objectAs<PVPhotoProtocol>();
    if (!photo) return;
    PVZoomingScrollView *page = pageDisplayingPhoto(photo);
    if (!page) return;
    if (!photo->underlyingImage().isNull()) {
        page->displayImage();
        loadAdjacentPhotosIfNecessary(photo);
    } else {
        page->displayImageFailure();
    }
    host_->updateNavigation();
}

// ---- scrolling ----

void PVBrowserPaging::scrollViewDidScroll(kit::ScrollView *)
{
    // Skipped while the host is off screen or laying itself out, so those offset changes neither
    // retile nor move the current page.
    if (!host_->tracksScrolling()) return;
    tilePages();
    const QRectF visible(scrollView_->contentOffset(), scrollView_->bounds().size());
    // Offset 200 in a 340-point view puts the centre at 370, so page 1 is current.
    const quint64 index = clampedIndexAt(visible.center().x());
    const quint64 previous = currentPageIndex_;
    currentPageIndex_ = index;
    if (currentPageIndex_ != previous) host_->didStartViewingPageAtIndex(index);
}

void PVBrowserPaging::scrollViewWillBeginDragging(kit::ScrollView *) { host_->setControlsHidden(true, true, false); }

void PVBrowserPaging::scrollViewDidEndDecelerating(kit::ScrollView *) { host_->updateNavigation(); }
