#pragma once

#include "photos/browser/PVPhotoProtocol.h"

#include <QList>
#include <QRectF>

class PVGridOwner;
class PVPhotoBrowser;
class PVPhotoBrowserDelegate;
class PVZoomingPageOwner;
class PVZoomingScrollView;
namespace kit {
class BarItem;
class Page;
class ScrollView;
class View;
} // namespace kit

// What the parts of the photo browser — its paging (PVBrowserPaging), grid (PVBrowserGrid),
// selection (PVBrowserSelection), controls (PVBrowserControls) and captions, sharing and video
// (PVBrowserExtras) — ask of the browser that holds them. The parts know one another only
// through it, so that each changes for one reason and none includes another; PVPhotoBrowser is
// the one host.
//
//   class PVBrowserSelection {
//   public:
//       explicit PVBrowserSelection(PVBrowserHost *host) : host_(host) {}
//       …  host_->browserDelegate()->photoBrowserIsPhotoSelectedAtIndex(host_->browser(), i);
//   };
//
// The defaults answer as a browser without items or views would. The host outlives its parts.
// Main thread.
class PVBrowserHost {
public:
    virtual ~PVBrowserHost() = default;

    // --- who the parts work for ---
    // The browser as its delegate knows it (passed on, never used by the parts), its delegate
    // (null when there is none or it has gone), the browser as a page, and its view.
    virtual PVPhotoBrowser *browser() { return nullptr; }
    virtual PVPhotoBrowserDelegate *browserDelegate() const { return nullptr; }
    virtual kit::Page *page() { return nullptr; }
    virtual kit::View *browserView() const { return nullptr; }
    // The browser as the owner of its pages and of its grid.
    virtual PVZoomingPageOwner *pageOwner() { return nullptr; }
    virtual PVGridOwner *gridOwner() { return nullptr; }
    virtual bool displaySelectionButtons() const { return false; }
    virtual bool startOnGrid() const { return false; }
    virtual kit::BarItem *actionButton() const { return nullptr; }

    // --- items and pages ---
    virtual quint64 numberOfPhotos() { return 0; }
    virtual PVPhotoPtr photoAtIndex(quint64) { return nullptr; }
    virtual quint64 currentIndex() const { return 0; }
    virtual kit::ScrollView *pagingScrollView() const { return nullptr; }
    virtual QRectF frameForPagingScrollView() const { return {}; }
    virtual QRectF frameForPageAtIndex(quint64) const { return {}; }
    virtual QList<PVZoomingScrollView *> visiblePages() const { return {}; }
    // Whether a scroll of the paging view moves the current page now (the browser is on screen
    // and not laying itself out).
    virtual bool tracksScrolling() const { return false; }
    // A page was tiled for `index`: its caption, play button and selection button go over it.
    virtual void decoratePage(PVZoomingScrollView *, quint64) {}
    // `index` became the current page.
    virtual void didStartViewingPageAtIndex(quint64) {}
    // The next layout leaves the paging view where it is (the grid is sliding it away).
    virtual void skipNextPagingScrollViewPositioning() {}

    // --- controls ---
    // No items, the grid shown, or the option: the controls stay.
    virtual bool controlsMustStayShown() { return true; }
    virtual void setControlsHidden(bool, bool, bool) {}
    virtual bool areControlsHidden() const { return false; }
    virtual void hideControlsAfterDelay() {}
    // The toolbar's height while it is shown, else 0.
    virtual double shownToolbarHeight() const { return 0; }
    // How far the navigation bar reaches over the browser's view (0 with kit's bars, which lie
    // above it; 0 while the view is not inside its navigation controller yet).
    virtual double navigationBarOverlap() const { return 0; }
    // Every visible page's caption at its place, `dy` points lower, at `alpha`.
    virtual void placeCaptions(double, double) {}
    // Every visible page's selection button at its place for the controls' state.
    virtual void placeSelectionButtons() {}
    // Escape pressed while the focus is on the navigation bar the browser dresses.
    virtual void escapePressed() {}

    // --- what the parts tell each other ---
    // The title and the toolbar's items follow the current page.
    virtual void updateNavigation() {}
    // Every visible page's selection button from the delegate's state.
    virtual void refreshSelectionButtons() {}
};
