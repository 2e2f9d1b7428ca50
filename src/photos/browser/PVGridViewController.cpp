/*
 * Shows the browser's items as square thumbnails in a grid and acts as the grid's data source and
 * delegate. Columns, margin and gutter come in a portrait set and a landscape set. The collection
 * view calls performLayout before each layout pass; it sizes the items and reloads every cell when
 * the orientation changes. Cells get their items and selection state from the weakly held owner,
 * and a tap sets the owner's current index and hides the grid. Scrolling releases thumbnails far
 * from view, cells leaving view cancel their loading, and an event filter dims the pressed cell.
 */
#include "photos/browser/PVGridViewController.h"

#include "photos/browser/PVGridCell.h"

#include "kit/ui/constraints/Layout.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/windows/Screen.h"

#include <QMouseEvent>

#include <cmath>

namespace {

// The grid's collection view, which lays the grid out anew before it places its cells.
class PVGridCollectionView : public kit::GridView {
public:
    explicit PVGridCollectionView(PVGridViewController *owner) : owner_(owner) {}

protected:
    void layoutSubviews() override
    {
        // The layout numbers are set before the base places the cells, so the item size matches
        // the current width.
        if (owner_) owner_->performLayout();
        kit::GridView::layoutSubviews();
    }

private:
    QPointer<PVGridViewController> owner_;
};

// Screens away from what the grid shows within which thumbnails stay loaded.
constexpr int kThumbnailScreens = 1;

} // namespace

PVGridViewController::PVGridViewController()
{
    // A phone-sized window; the 480-point-high phones had a landscape set of their own.
    if (kit::Screen::size().height() == 480) {
        // A screen 480 points high gets these fixed numbers; other screens keep the header's
        // defaults.
        columns_ = 4;
        columnsL_ = 4;
        margin_ = 5;
        gutter_ = 5;
        marginL_ = 1;
        gutterL_ = 2;
    }
}

PVGridViewController::~PVGridViewController() = default;

void PVGridViewController::loadView()
{
    auto *grid = new PVGridCollectionView(this);
    grid_ = grid;
    setView(grid);
}

kit::GridView *PVGridViewController::collectionView()
{
    // Calling view() forces loadView, so grid_ exists before it is returned.
    view();
    return grid_;
}

void PVGridViewController::viewDidLoad()
{
    kit::Page::viewDidLoad();
    grid_->setBackgroundColor(Qt::transparent);
    grid_->registerCell<PVGridCell>(kCellIdentifier);
    configNavibar();
    grid_->setAlwaysBounceVertical(true);
    grid_->setDataSource(this);
    grid_->setDelegate(this);
    // The filter drives the press dimming in eventFilter.
    grid_->installEventFilter(this);
    // The orientation is recorded so the first performLayout does not reload again.
    laidOutPortrait_ = isPortrait();
    grid_->reloadData();
}

void PVGridViewController::configNavibar()
{
    auto *nav = navigationController();
    // Without a navigation controller the bar is left untouched.
    if (!nav) return;
    kit::NavigationBar *bar = nav->navigationBar();
    bar->setTitleColor(Qt::black);
    bar->setTintColor(Qt::white);
    bar->setBackgroundColor(Qt::white);
    bar->setTranslucent(false);
}

bool PVGridViewController::isPortrait() const
{
    QWidget *v = viewIfLoaded();
    // Before the view is loaded, or while it has no size, the screen size is used; a square counts
    // as portrait.
    const QSize size = v && !v->size().isEmpty() ? v->size() : kit::Screen::size();
    return size.height() >= size.width();
}

double PVGridViewController::getColumns() const { return isPortrait() ? columns_ : columnsL_; }
double PVGridViewController::getMargin() const { return isPortrait() ? margin_ : marginL_; }
double PVGridViewController::getGutter() const { return isPortrait() ? gutter_ : gutterL_; }

double PVGridViewController::itemSide() const
{
    const double width = grid_ ? grid_->bounds().width() : 0;
    const double columns = getColumns();
    // Example: width 320, 4 columns, gutter 5 and margin 5 give (320 − 15 − 10) / 4 = 73.75,
    // floored to 73. A negative side is clamped to 0.
    const double side = (width - getGutter() * (columns - 1) - 2 * getMargin()) / columns;
    return std::max(0.0, double(std::floor(float(side))));
}

void PVGridViewController::performLayout()
{
    if (!grid_) return;
    const double side = itemSide();
    grid_->setItemSize(QSizeF(side, side));
    grid_->setMinimumInteritemSpacing(getGutter());
    grid_->setMinimumLineSpacing(getGutter());
    const double margin = getMargin();
    // The navigation bar lies above this page's view (not over it), so the inset under the bar
    // is the gutter alone.
    grid_->setSectionInset({margin + getGutter(), margin, margin, margin});
    if (isPortrait() != laidOutPortrait_) {
        // Turned: every cell anew, with the other set of numbers.
        laidOutPortrait_ = isPortrait();
        grid_->reloadData();
    }
}

void PVGridViewController::viewWillDisappear(bool animated)
{
    if (grid_)
        for (kit::GridViewCell *cell : grid_->visibleCells())
            if (auto *c = qobject_cast<PVGridCell *>(cell); c && c->photo()) c->photo()->cancelAnyLoading();
    kit::Page::viewWillDisappear(animated);
}

void PVGridViewController::adjustOffsetsAsRequired()
{
    kit::GridView *grid = collectionView();
    // After the stored offset is applied, layout is forced so the visible items reflect it.
    if (initialContentOffset_ != kNoOffset) {
        grid->setContentOffset(initialContentOffset_);
        kit::layoutIfNeeded(grid);
    }
    if (PVGridOwner *owner = browser_.get(); owner && owner->numberOfPhotos() > 0) {
        const kit::IndexPath current{0, int(owner->currentIndex())};
        // The grid scrolls to the current item only if it is not already visible, without
        // animation.
        if (!grid->indexPathsForVisibleItems().contains(current))
            grid->scrollToItem(current, kit::ScrollPosition::None, false);
    }
}

int PVGridViewController::numberOfItems(kit::GridView *, int)
{
    PVGridOwner *owner = browser_.get();
    return owner ? int(owner->numberOfPhotos()) : 0;
}

kit::GridViewCell *PVGridViewController::cellForItem(kit::GridView *grid, const kit::IndexPath &indexPath)
{
    auto *cell = qobject_cast<PVGridCell *>(grid->dequeueReusableCell(kCellIdentifier, indexPath));
    // A cell is created when the dequeue gives nothing usable.
    if (!cell) cell = new PVGridCell;
    const quint64 index = quint64(indexPath.row);
    PVGridOwner *owner = browser_.get();
    const PVPhotoPtr photo = owner ? owner->thumbPhotoAtIndex(index) : nullptr;
    cell->setPhoto(photo);
    cell->setBrowser(owner);
    cell->setSelectionMode(selectionMode_);
    cell->setIsSelected(owner && owner->photoIsSelectedAtIndex(index));
    cell->setIndex(index);
    // setPhoto runs before displayImage because displayImage reads photo_. Without a picture, the
    // item is told to load, and the cell's loading-end handler shows it.
    const QImage picture = owner ? owner->imageForPhoto(photo) : QImage();
    if (!picture.isNull())
        cell->displayImage();
    else if (photo)
        photo->loadUnderlyingImageAndNotify();
    return cell;
}

QSizeF PVGridViewController::sizeForItem(kit::GridView *, const kit::IndexPath &)
{
    const double side = itemSide();
    return QSizeF(side, side);
}

void PVGridViewController::didSelectItem(kit::GridView *grid, const kit::IndexPath &indexPath)
{
    // The item is deselected at once, so the tap leaves no selection behind.
    grid->deselectItem(indexPath);
    PVGridOwner *owner = browser_.get();
    if (!owner) return;
    owner->setCurrentPhotoIndex(quint64(indexPath.row));
    owner->hideGrid();
}

void PVGridViewController::didEndDisplayingCell(kit::GridView *, kit::GridViewCell *cell, const kit::IndexPath &)
{
    // Cells scrolling out cancel their item's loading.
    if (auto *c = qobject_cast<PVGridCell *>(cell); c && c->photo()) c->photo()->cancelAnyLoading();
}

void PVGridViewController::scrollViewDidScroll(kit::ScrollView *) { releaseFarThumbnails(); }

void PVGridViewController::releaseFarThumbnails()
{
    PVGridOwner *owner = browser_.get();
    if (!owner || !grid_) return;
    const QList<kit::IndexPath> visible = grid_->indexPathsForVisibleItems();
    if (visible.isEmpty()) return;
    int first = visible.first().row, last = first;
    for (const kit::IndexPath &p : visible) {
        first = std::min(first, p.row);
        last = std::max(last, p.row);
    }
    // Example: with visible rows 20…31, keep is 12, so the owner releases items outside 8…43;
    // first − keep is clamped at 0.
    const int keep = kThumbnailScreens * (last - first + 1);
    owner->releaseThumbnailsOutside(quint64(std::max(0, first - keep)), quint64(last + keep));
}

bool PVGridViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Touch feedback: the cell under a press dims until the press ends.
    if (watched == grid_) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Adding the content offset turns the press point into content coordinates.
            const kit::IndexPath p = grid_->indexPathForItemAt(mouse->position() + grid_->contentOffset());
            if (auto *cell = qobject_cast<PVGridCell *>(p.isValid() ? grid_->cellForItem(p) : nullptr)) {
                pressedCell_ = cell;
                cell->setHighlighted(true);
            }
        } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove) {
            // A release always ends the dimming, but a move ends it only while the grid is
            // dragging.
            if (pressedCell_ && (event->type() == QEvent::MouseButtonRelease || grid_->isDragging())) {
                pressedCell_->setHighlighted(false);
                pressedCell_ = nullptr;
            }
        }
    }
    // Events are passed on and never consumed here.
    return kit::Page::eventFilter(watched, event);
}
