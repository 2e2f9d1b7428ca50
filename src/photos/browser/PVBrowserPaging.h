#pragma once

#include "photos/browser/PVPhotoProtocol.h"

#include "kit/core/NotificationCenter.h"
#include "kit/ui/views/ScrollView.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>

class PVBrowserHost;
class PVZoomingScrollView;
namespace kit {
class View;
} // namespace kit

// The photo browser's paging: a horizontal paging view over the browser's view, 10 points wider
// on each side (the black gap between pages while swiping), with one zoomable page per item
// (PVZoomingScrollView). Only the pages that intersect the visible part exist (the outer 20
// points on each side do not count); pages that leave it wait for reuse, at most two.
//
//   paging.makePagingView(browserView);
//   paging.setCurrentIndex(3);
//   paging.jumpToPageAtIndex(3, false);
//   paging.tilePages();                    // the pages of what is visible, decorated by the host
//
// It keeps the current page: a scroll that settles on another page makes it current and tells
// the host (PVBrowserHost::didStartViewingPageAtIndex). When an item finishes loading, the page
// that shows it (if one does) shows its picture or its failure, and the current item's
// neighbours load once it has its picture. Frames are laid out from the browser's view as it is
// now, so they follow every resize. Main thread.
class PVBrowserPaging : public kit::ScrollViewDelegate {
public:
    static constexpr double kPadding = 10;

    explicit PVBrowserPaging(PVBrowserHost *host);
    ~PVBrowserPaging() override;

    // Makes the paging view inside `container`, sized by frameForPagingScrollView().
    void makePagingView(kit::View *container);
    kit::ScrollView *scrollView() const { return scrollView_; }

    quint64 currentIndex() const { return currentPageIndex_; }
    void setCurrentIndex(quint64 index) { currentPageIndex_ = index; }

    QList<PVZoomingScrollView *> visiblePages() const
    {
        return scrollView_ ? visiblePages_ : QList<PVZoomingScrollView *>();
    }
    int recycledPageCount() const { return int(recycledPages_.size()); }
    PVZoomingScrollView *pageDisplayedAtIndex(quint64 index) const;
    PVZoomingScrollView *pageDisplayingPhoto(const PVPhotoPtr &photo) const;
    // The paging view in the browser's view, a page in the paging view's content, and the
    // content offset that shows a page.
    QRectF frameForPagingScrollView() const;
    QRectF frameForPageAtIndex(quint64 index) const;
    QPointF contentOffsetForPageAtIndex(quint64 index) const;

    // Every page and what lies over them go (a reload).
    void removeAllPages();
    // Shows the paging view and makes the pages of its visible part, recycling the others.
    void tilePages();
    // Moves to page `index` (nothing at or past the count), then the title follows; the
    // controls' hiding starts anew in every case.
    void jumpToPageAtIndex(quint64 index, bool animated);
    // The paging view at its frame (moved down by `away` points while the grid covers it),
    // unless `position` is false; the content size and every visible page's frame.
    void layoutPages(bool position, double away);
    // Drops the pages kept for reuse (a memory warning).
    void dropRecycledPages();
    // When the current page shows `photo`, the items beside it that have no picture load.
    void loadAdjacentPhotosIfNecessary(const PVPhotoPtr &photo);

    // kit::ScrollViewDelegate
    void scrollViewDidScroll(kit::ScrollView *) override;
    void scrollViewWillBeginDragging(kit::ScrollView *) override;
    void scrollViewDidEndDecelerating(kit::ScrollView *) override;

private:
    bool isDisplayingPageForIndex(quint64 index) const;
    PVZoomingScrollView *dequeueRecycledPage();
    void recycle(PVZoomingScrollView *page);
    void handlePhotoLoadingDidEnd(const kit::Notification &notification);
    // The index of the page under content x, clamped to the items.
    quint64 clampedIndexAt(double x) const;

    PVBrowserHost *host_;
    QPointer<kit::View> container_;
    QPointer<kit::ScrollView> scrollView_;
    // The pages are the scroll view's children, and go with it (with the browser's view, while
    // the browser itself may still be held and hear of photos that end loading): read only
    // while it is there.
    QList<PVZoomingScrollView *> visiblePages_;
    QList<PVZoomingScrollView *> recycledPages_;
    quint64 currentPageIndex_ = 0;
    kit::Observation loadingObservation_;
};
