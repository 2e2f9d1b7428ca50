#pragma once

#include "photos/browser/PVGridOwner.h"

#include "kit/core/WeakRef.h"
#include "kit/ui/pages/Page.h"
#include "kit/ui/table/GridView.h"

#include <QPointF>
#include <QPointer>

#include <limits>

class PVGridCell;

// The thumbnail page of the photo browser: square thumbnails, one per item, four to a line on a
// phone-sized window, that the browser lays over its pages as a child page. A tap on a
// thumbnail opens that item on the pages and closes the grid; in selection mode each cell's
// button selects or deselects its item once the browser agreed. The grid has no bar items of
// its own: the browser's navigation bar carries them.
//
//   auto grid = std::make_shared<PVGridViewController>();
//   grid->setInitialContentOffset(savedOffset);   // where it was last closed, or none
//   grid->setBrowser(browser);                    // held weakly
//   grid->setSelectionMode(true);
//   browserPage->addChildPage(grid);
//   … add its view, lay it out …
//   grid->adjustOffsetsAsRequired();
//
// It knows its browser only as a PVGridOwner. The thumbnails' side follows the grid's width on
// every layout (four to a line while the grid is higher than wide, five otherwise).
//
// Memory: a cell that leaves the screen cancels its item's load, and the thumbnails further
// than a screen from what the grid shows are unloaded (they load again when they come
// back). Main thread.
class PVGridViewController : public kit::Page, public kit::GridDataSource, public kit::GridDelegate {
    Q_OBJECT
public:
    static inline const QPointF kNoOffset{0, std::numeric_limits<double>::max()};
    static inline const QString kCellIdentifier = QStringLiteral("GridCell");

    PVGridViewController();
    ~PVGridViewController() override;

    // The owning browser (not owned; null once it has gone).
    PVGridOwner *browser() const { return browser_.get(); }
    void setBrowser(PVGridOwner *browser) { browser_ = browser; }
    bool selectionMode() const { return selectionMode_; }
    void setSelectionMode(bool on) { selectionMode_ = on; }
    QPointF initialContentOffset() const { return initialContentOffset_; }
    void setInitialContentOffset(const QPointF &offset) { initialContentOffset_ = offset; }

    kit::GridView *collectionView();
    void adjustOffsetsAsRequired();
    void performLayout();
    double getColumns() const;
    double getMargin() const;
    double getGutter() const;
    bool isPortrait() const;
    // The side of a thumbnail for the current width.
    double itemSide() const;

    // kit::GridDataSource
    int numberOfItems(kit::GridView *, int section) override;
    kit::GridViewCell *cellForItem(kit::GridView *grid, const kit::IndexPath &indexPath) override;
    // kit::GridDelegate
    QSizeF sizeForItem(kit::GridView *, const kit::IndexPath &) override;
    void didSelectItem(kit::GridView *, const kit::IndexPath &indexPath) override;
    void didEndDisplayingCell(kit::GridView *, kit::GridViewCell *cell, const kit::IndexPath &) override;
    void scrollViewDidScroll(kit::ScrollView *) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void configNavibar();
    void releaseFarThumbnails();

    kit::WeakRef<PVGridOwner> browser_;
    bool selectionMode_ = false;
    QPointF initialContentOffset_ = kNoOffset;
    QPointer<kit::GridView> grid_;
    bool laidOutPortrait_ = true;
    // The layout numbers of portrait and landscape.
    double columns_ = 4, columnsL_ = 5, margin_ = 5, gutter_ = 5, marginL_ = 0, gutterL_ = 2;
    QPointer<PVGridCell> pressedCell_;
};
