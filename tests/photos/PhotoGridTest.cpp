/*
 * Tests a browser opened on its grid with selection buttons, checking that each grid cell reacts
 * only to notifications about its own thumbnail and that scrolling a long grid frees far
 * thumbnails and reloads them on return. Cell state is driven by loading-progress and loading-end
 * notifications posted through the default NotificationCenter. Library-backed thumbnails decode
 * off the test thread, so each scroll is followed by waitForLibrary before anything is checked.
 */
#include "photos/PhotosFixture.h"

#include "kit/core/NotificationCenter.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/ProgressRing.h"

// The browser's thumbnail grid: its cells follow their own item's loading only, and the grid keeps
// the thumbnails near what it shows and lets the others go.

namespace photostest {
namespace {

using M = PVPhotoBrowserDelegateMethod;

class PhotoGrid : public PhotosTest {
protected:
    // Start-on-grid and selection buttons are set before showBrowser, so the first view already
    // opens on the grid.
    std::shared_ptr<PVPhotoBrowser> gridOver(ItemsDelegate &items)
    {
        auto browser = std::make_shared<PVPhotoBrowser>(&items);
        browser->setStartOnGrid(true);
        browser->setDisplaySelectionButtons(true);
        showBrowser(browser);
        return browser;
    }
};

TEST_F(PhotoGrid, ACellFollowsItsOwnItemOnly)
{
    ItemsDelegate items(3);
    // Thumbnails that load later: items without a picture yet.
    for (auto &thumb : items.thumbs) thumb = std::make_shared<PVPhoto>();
    // Nothing is posted before the check below, so the error icon has to come from the cell's own
    // setup.
    items.thumbs[1] = PVPhoto::photoWithImage(QImage()); // its load fails
    auto browser = gridOver(items);
    kit::GridView *grid = browser->gridController()->collectionView();
    auto *cell = qobject_cast<PVGridCell *>(grid->cellForItem({0, 1}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->loadingError()) << "its load failed: the error icon";
    EXPECT_TRUE(cell->loadingIndicator()->isHidden());

    auto *blank = qobject_cast<PVGridCell *>(grid->cellForItem({0, 0}));
    EXPECT_FALSE(blank->loadingError()) << "an item made plain shows blank";

    // Progress of its item, clamped; another item's notifications leave it alone.
    auto *other = qobject_cast<PVGridCell *>(grid->cellForItem({0, 2}));
    // Shown by hand first, so the later check that it is still visible tests only item 0's end
    // notification.
    other->showLoadingIndicator();
    auto &center = kit::NotificationCenter::defaultCenter();
    // Worked values: 1.7 clamps to 1, -0.3 clamps to 0, and item 0's 0.5 leaves cell 2 at 0.
    center.post(PVPHOTO_PROGRESS_NOTIFICATION, static_cast<const PVPhotoProtocol *>(items.thumbs[2].get()), {},
                {{"progress", 1.7}});
    EXPECT_EQ(other->loadingIndicator()->progress(), 1);
    center.post(PVPHOTO_PROGRESS_NOTIFICATION, static_cast<const PVPhotoProtocol *>(items.thumbs[2].get()), {},
                {{"progress", -0.3}});
    EXPECT_EQ(other->loadingIndicator()->progress(), 0);
    center.post(PVPHOTO_PROGRESS_NOTIFICATION, static_cast<const PVPhotoProtocol *>(items.thumbs[0].get()), {},
                {{"progress", 0.5}});
    EXPECT_EQ(other->loadingIndicator()->progress(), 0);
    center.post(PVPHOTO_LOADING_DID_END_NOTIFICATION, items.thumbs[0]);
    EXPECT_FALSE(other->loadingIndicator()->isHidden());
    EXPECT_FALSE(other->loadingError());
}

TEST_F(PhotoGrid, ThumbnailsFarFromWhatTheGridShowsAreLetGoAndComeBackOnReturn)
{
    // Library photos: thumbnails decoded on the library's threads.
    for (int i = 0; i < 120; ++i) folder.addPhoto(QStringLiteral("p%1.jpg").arg(i, 3, 10, QChar('0')), {200, 150}, day(i));
    const auto assets = library->fetchAssets(nullptr, kit::AssetMediaType::Image, kit::AssetOrder::NewestFirst);
    ItemsDelegate items(120);
    // Each thumbnail is requested at 100 × 100 from its asset, so loading goes through the
    // library.
    for (int i = 0; i < 120; ++i) items.thumbs[i] = PVPhoto::photoWithAsset(assets[i], QSizeF(100, 100));
    auto browser = gridOver(items);
    kit::GridView *grid = browser->gridController()->collectionView();
    ASSERT_TRUE(waitForLibrary());
    EXPECT_FALSE(items.thumbs[0]->underlyingImage().isNull());

    // At the far end item 0 is out of reach, and fewer than 60 of 120 still held shows more than
    // one thumbnail was freed.
    grid->setContentOffset(grid->maximumContentOffset());
    ASSERT_TRUE(waitForLibrary());
    EXPECT_TRUE(items.thumbs[0]->underlyingImage().isNull()) << "far from the end: let go";
    EXPECT_FALSE(items.thumbs[119]->underlyingImage().isNull());
    int loaded = 0;
    for (const auto &thumb : items.thumbs) loaded += !thumb->underlyingImage().isNull();
    EXPECT_LT(loaded, 120 / 2);

    // On the way back the cell's image view is checked, not just the photo, so the reloaded
    // thumbnail must have reached the cell.
    grid->setContentOffset({0, 0});
    ASSERT_TRUE(waitForLibrary());
    auto *first = qobject_cast<PVGridCell *>(grid->cellForItem({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->imageView()->image().isNull()) << "loaded again on the way back";
}

} // namespace
} // namespace photostest
