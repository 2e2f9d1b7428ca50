/*
 * Checks that a grid view puts fixed-size items in as many columns as fit, spreads the leftover
 * width between them, maps points and taps to items, and makes cells only for items on screen,
 * reusing them while scrolling. Photos is both data source and delegate: it counts how often each
 * item's cell is configured and records selected items. GridFixture builds a 375 by 667 window
 * with 87-point items and 5-point spacing and insets, then shows it. Each test sets the count and
 * calls reloadData before reading any geometry.
 */
#include "kit/ui/table/GridView.h"

#include "../UiTestSupport.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

struct Photos : kit::GridDataSource, kit::GridDelegate {
    int count = 100;
    // Maps each item to how many times cellForItem ran for it; one pass down should configure each
    // item exactly once.
    QHash<int, int> configured;
    QList<int> selected;
    int numberOfItems(kit::GridView *, int) override { return count; }
    kit::GridViewCell *cellForItem(kit::GridView *grid, const kit::IndexPath &p) override
    {
        auto *cell = grid->dequeueReusableCell("GridCell", p);
        // The tag records the item, so each visible cell's frame can be checked against
        // frameForItem.
        cell->setTag(p.item());
        ++configured[p.item()];
        return cell;
    }
    void didSelectItem(kit::GridView *, const kit::IndexPath &p) override { selected << p.item(); }
};

struct GridFixture {
    kit::View window;
    kit::GridView *grid = new kit::GridView;
    Photos photos;
    GridFixture()
    {
        window.setFrame({0, 0, 375, 667});
        window.addSubview(grid);
        grid->setFrame({0, 0, 375, 667});
        grid->setItemSize({87, 87});
        grid->setMinimumInteritemSpacing(5);
        grid->setMinimumLineSpacing(5);
        grid->setSectionInset({5, 5, 5, 5});
        grid->registerCell<kit::GridViewCell>("GridCell");
        grid->setDataSource(&photos);
        grid->setDelegate(&photos);
        window.show();
    }
};

} // namespace

TEST(GridView, LaysItemsOutInColumns)
{
    GridFixture f;
    f.photos.count = 10;
    f.grid->reloadData();
    // Four to a line; the room left over goes between them.
    const double gap = (365 - 4 * 87) / 3.0;
    EXPECT_EQ(f.grid->frameForItem({0, 0}), QRectF(5, 5, 87, 87));
    EXPECT_EQ(f.grid->frameForItem({0, 5}), QRectF(5 + 87 + gap, 97, 87, 87));
    EXPECT_EQ(f.grid->frameForItem({0, 3}).right(), 370);
    // The last, partial line keeps the columns.
    EXPECT_EQ(f.grid->frameForItem({0, 9}).left(), f.grid->frameForItem({0, 1}).left());
    EXPECT_EQ(f.grid->contentSize().height(), 5 + 3 * 87 + 2 * 5 + 5);
    EXPECT_EQ(f.grid->indexPathForItemAt({100, 100}), (kit::IndexPath{0, 5}));
    EXPECT_FALSE(f.grid->indexPathForItemAt({94, 100}).isValid()); // in a gap

    kit::test::tap(f.grid, {100, 100});
    EXPECT_EQ(f.photos.selected, QList<int>({5}));
    EXPECT_EQ(f.grid->indexPathsForSelectedItems(), (QList<kit::IndexPath>{{0, 5}}));
    EXPECT_TRUE(f.grid->cellForItem({0, 5})->isSelected());
}

TEST(GridView, OnlyVisibleItemsHaveCellsAndCellsAreReused)
{
    GridFixture f;
    f.grid->reloadData();
    // Lines start every 92 points from 5: 667 points show eight of them.
    EXPECT_EQ(f.grid->indexPathsForVisibleItems().size(), 32);
    EXPECT_EQ(f.grid->cellsMade(), 32);
    for (double y = 0; y <= f.grid->maximumContentOffset().y(); y += 13) f.grid->setContentOffset({0, y});
    f.grid->setContentOffset(f.grid->maximumContentOffset());
    // While scrolling, up to nine lines can be partly on screen, so at most 36 cells are needed.
    EXPECT_LE(f.grid->cellsMade(), 36);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(f.photos.configured.value(i), 1) << i;
    EXPECT_EQ(f.grid->indexPathsForVisibleItems().last(), (kit::IndexPath{0, 99}));
    for (kit::GridViewCell *cell : f.grid->visibleCells())
        EXPECT_EQ(cell->frame(), f.grid->frameForItem({0, cell->tag()}));

    f.grid->scrollToItem({0, 0}, kit::ScrollPosition::Top, false);
    EXPECT_EQ(f.grid->contentOffset().y(), 5); // the item's top at the top
    EXPECT_EQ(f.photos.configured.value(0), 2); // displayed a second time
}
