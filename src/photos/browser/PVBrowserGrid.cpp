/*
 * Slides a newly made thumbnail grid over the browser's pages and back, moving the paging view the
 * opposite way by its own height in the same animation. slideIn builds the grid, parks its view
 * one view height off screen and takes the share item off the bar; slideOut saves the grid's
 * scroll offset, puts the item back and detaches the grid once its animation ends. gridController_
 * is set from a slideIn that passes its checks until the next slideOut.
 */
#include "photos/browser/PVBrowserGrid.h"

#include "photos/browser/PVBrowserHost.h"
#include "photos/browser/PVGridViewController.h"

#include "kit/core/Guard.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/pages/Page.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/views/View.h"

PVBrowserGrid::PVBrowserGrid(PVBrowserHost *host) : host_(host) {}

PVBrowserGrid::~PVBrowserGrid() = default;

void PVBrowserGrid::slideIn(bool animated)
{
    kit::Page *page = host_->page();
    // A second slideIn while a grid is shown does nothing, and neither does one before the
    // browser's view exists.
    if (gridController_ || !page->isViewLoaded()) return;
    auto grid = std::make_shared<PVGridViewController>();
    // kNoOffset on the first slideIn; after that, the offset slideOut saved.
    grid->setInitialContentOffset(currentGridContentOffset_);
    grid->setBrowser(host_->gridOwner());
    grid->setSelectionMode(host_->displaySelectionButtons());
    gridController_ = grid;
    // A child first, so that the grid dresses the browser's navigation bar as its view loads.
    page->addChildPage(grid);

    kit::View *view = host_->browserView();
    const QRectF b = view->bounds();
    const bool fromAbove = host_->startOnGrid();
    QWidget *gridView = grid->view();
    // One full view height off screen, above with startOnGrid: bounds (0, 0, 320, 480) start the
    // grid at y = -480.
    kit::setFrame(gridView, b.translated(0, fromAbove ? -b.height() : b.height()));
    // Otherwise the next layout would put the paging view back while this animation moves it away.
    host_->skipNextPagingScrollViewPositioning();
    view->addSubview(gridView);
    gridView->raise();
    kit::layoutIfNeeded(gridView);
    grid->adjustOffsetsAsRequired();

    kit::BarItem *action = host_->actionButton();
    // The share item is removed only while it is the right item, and remembered so slideOut can
    // restore it.
    if (action && page->navigationItem()->rightItem() == action) {
        gridPreviousRightNavItem_ = action;
        page->navigationItem()->setRightItem(nullptr);
    } else {
        gridPreviousRightNavItem_ = nullptr;
    }
    host_->updateNavigation();
    host_->setControlsHidden(false, true, true);

    const bool appeared = page->isAppeared();
    // Appearance calls are balanced: they begin only while the browser is on screen, and the
    // completion ends them under the same condition.
    if (appeared) grid->beginAppearanceTransition(true, animated);
    kit::ScrollView *paging = host_->pagingScrollView();
    const double pagingHeight = paging->bounds().height();
    const QRectF pagingFrame = host_->frameForPagingScrollView().translated(0, fromAbove ? pagingHeight : -pagingHeight);
    const std::weak_ptr<PVGridViewController> weakGrid = grid;
    kit::Animation::animate(
        animated ? kSlide : 0,
        [&] {
            kit::ui::setFrame(gridView, b.toAlignedRect());
            kit::ui::setFrame(paging, pagingFrame.toAlignedRect());
        },
        kit::guard(page, [weakGrid, appeared](bool) {
            if (auto g = weakGrid.lock(); g && appeared) g->endAppearanceTransition();
        }));
}

void PVBrowserGrid::slideOut()
{
    if (!gridController_) return;
    kit::Page *page = host_->page();
    currentGridContentOffset_ = gridController_->collectionView()->contentOffset();
    kit::BarItem *action = host_->actionButton();
    if (gridPreviousRightNavItem_ && gridPreviousRightNavItem_ == action) page->navigationItem()->setRightItem(gridPreviousRightNavItem_);

    const bool fromAbove = host_->startOnGrid();
    kit::ScrollView *paging = host_->pagingScrollView();
    const double pagingHeight = paging->bounds().height();
    // Set at its off-screen place at once, so the animation starts from there whatever layout ran
    // meanwhile.
    paging->setFrame(host_->frameForPagingScrollView().translated(0, fromAbove ? pagingHeight : -pagingHeight));
    // Cleared before updateNavigation and refreshSelectionButtons so the host already sees no
    // grid; leaving keeps the grid alive until its completion detaches it.
    const std::shared_ptr<PVGridViewController> leaving = std::exchange(gridController_, nullptr);
    host_->updateNavigation();
    host_->refreshSelectionButtons();

    const QRectF b = host_->browserView()->bounds();
    QWidget *gridView = leaving->view();
    const bool appeared = page->isAppeared();
    if (appeared) leaving->beginAppearanceTransition(false, true);
    kit::Animation::animate(
        kSlide,
        [&] {
            kit::ui::setFrame(gridView, b.translated(0, fromAbove ? -b.height() : b.height()).toAlignedRect());
            kit::ui::setFrame(paging, host_->frameForPagingScrollView().toAlignedRect());
        },
        kit::guard(page, [this, leaving, appeared](bool) {
            if (appeared) leaving->endAppearanceTransition();
            if (QWidget *v = leaving->viewIfLoaded()) v->hide();
            leaving->removeFromParentPage();
            host_->setControlsHidden(false, true, false);
        }));
}

void PVBrowserGrid::fitGridToBrowser()
{
    if (!gridController_) return;
    // viewIfLoaded keeps a layout from loading a grid view that was never made.
    if (QWidget *gridView = gridController_->viewIfLoaded()) kit::setFrame(gridView, host_->browserView()->bounds());
}
