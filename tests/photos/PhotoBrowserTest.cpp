#include "photos/PhotosFixture.h"

#include "photos/picker/ZQBidPhotoPicker.h"

#include "kit/ui/UiTestSupport.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/windows/StatusBar.h"

// The browser offscreen: paging and page recycling, the per-index cache, titles, controls, the
// grid and back again, done and back, and the navigation bar it dresses and gives back.

namespace photostest {
namespace {

using M = PVPhotoBrowserDelegateMethod;

class PhotoBrowser : public PhotosTest {
protected:
    std::shared_ptr<PVPhotoBrowser> browserOver(ItemsDelegate &items)
    {
        auto browser = std::make_shared<PVPhotoBrowser>(&items);
        browser->setEnableGrid(false);
        return browser;
    }
    // A quick downward stroke of the mouse over `view`.
    void swipeDown(QWidget *view) { stroke(view, QPointF(view->width() / 2.0, 150), QPointF(0, 25), 4); }
    static QList<quint64> visibleIndexes(PVPhotoBrowser *browser)
    {
        QList<quint64> list;
        for (auto *page : browser->visiblePages()) list << page->index();
        std::sort(list.begin(), list.end());
        return list;
    }
    // Where a page draws something other than its black: the picture as the merchant sees it.
    static QRect drawnPicture(QWidget *page)
    {
        const QImage shot = page->grab().toImage();
        QRect box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) > 24) box |= QRect(x, y, 1, 1);
        return box;
    }
    // A browser over fixed pictures, presented as the return pages present it.
    std::shared_ptr<PVPhotoBrowser> presentViewer(const QList<QImage> &pictures, std::shared_ptr<ZQBaseViewController> &host)
    {
        QList<PVPhotoPtr> photos;
        for (const QImage &picture : pictures) photos << PVPhoto::photoWithImage(picture);
        auto browser = std::make_shared<PVPhotoBrowser>(photos);
        host = kit::make<ZQBaseViewController>();
        show(host);
        return browser;
    }
};

TEST_F(PhotoBrowser, OnlyThePagesOnScreenExistAndLeftPagesAreReused)
{
    ItemsDelegate items(12, {M::PhotoBrowserDidDisplayPhotoAtIndex});
    auto browser = browserOver(items);
    showBrowser(browser);
    ASSERT_TRUE(browser->isViewActive());
    EXPECT_EQ(visibleIndexes(browser.get()), QList<quint64>({0}));
    EXPECT_EQ(browser->pagingScrollView()->contentSize().width(), 12 * (375 + 20));
    EXPECT_EQ(browser->frameForPageAtIndex(1), QRectF(395 + 10, 0, 375, 603));

    PVZoomingScrollView *first = browser->visiblePages().first();
    // Half way between two pages both exist; settled on one, only it.
    browser->pagingScrollView()->setContentOffset(QPointF(395 / 2.0, 0));
    settle();
    EXPECT_EQ(visibleIndexes(browser.get()), QList<quint64>({0, 1}));
    swipeTo(browser.get(), 1);
    EXPECT_EQ(visibleIndexes(browser.get()), QList<quint64>({1}));
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_EQ(browser->recycledPageCount(), 1);
    swipeTo(browser.get(), 2);
    EXPECT_EQ(browser->visiblePages().first(), first) << "the recycled page shows the next item";
    for (quint64 i = 3; i < 12; ++i) swipeTo(browser.get(), i);
    EXPECT_LE(browser->recycledPageCount(), 2);
    EXPECT_EQ(browser->currentIndex(), 11u);
    ASSERT_FALSE(items.displayed.isEmpty());
    EXPECT_EQ(items.displayed.last(), 11u);
}

TEST_F(PhotoBrowser, OnlyTheCurrentItemAndItsNeighboursHoldPictures)
{
    ItemsDelegate items(12);
    auto browser = browserOver(items);
    showBrowser(browser);
    const int countAsked = items.countAsked;
    swipeTo(browser.get(), 5);
    // The neighbours load once the current one has its picture.
    for (int i = 0; i < 12; ++i) {
        const bool near = i >= 4 && i <= 6;
        EXPECT_EQ(!items.photos[i]->underlyingImage().isNull(), near) << "item " << i;
    }
    EXPECT_EQ(browser->cachedPhotoCount(), 3);
    // Swiping back asks the delegate again for the items it dropped.
    const int asked = items.photoAsked.value(3);
    swipeTo(browser.get(), 4);
    swipeTo(browser.get(), 3);
    EXPECT_GT(items.photoAsked.value(3), asked);
    EXPECT_TRUE(items.photos[6]->underlyingImage().isNull());
    EXPECT_EQ(items.countAsked, countAsked) << "the count is asked at a reload, not while paging";
}

TEST_F(PhotoBrowser, TitlesAndArrowsFollowThePage)
{
    ItemsDelegate items(12);
    auto browser = browserOver(items);
    browser->setDisplayNavArrows(true);
    showBrowser(browser);
    EXPECT_EQ(barTitle(), "1/12");
    EXPECT_FALSE(browser->previousButton()->isEnabled());
    browser->previousButton()->trigger(); // at the first page: nothing
    EXPECT_EQ(browser->currentIndex(), 0u);
    browser->nextButton()->trigger();
    settle();
    EXPECT_EQ(barTitle(), "2/12");
    swipeTo(browser.get(), 11);
    EXPECT_EQ(barTitle(), "12/12");
    EXPECT_FALSE(browser->nextButton()->isEnabled());
    browser->nextButton()->trigger();
    EXPECT_EQ(browser->currentIndex(), 11u);
    EXPECT_TRUE(browser->isToolbarShown());
}

TEST_F(PhotoBrowser, WithoutItemsOneEmptyPageShowsAndTheControlsStay)
{
    ItemsDelegate items(0);
    auto browser = browserOver(items);
    showBrowser(browser);
    EXPECT_EQ(barTitle(), "");
    ASSERT_EQ(browser->visiblePages().size(), 1);
    EXPECT_EQ(browser->visiblePages().first()->index(), 0u);
    EXPECT_FALSE(browser->visiblePages().first()->photo());
    time.advance(60);
    EXPECT_FALSE(browser->areControlsHidden());

    ItemsDelegate one(1);
    auto single = browserOver(one);
    showBrowser(single);
    EXPECT_EQ(barTitle(), "") << "one item: no page title";
}

TEST_F(PhotoBrowser, ControlsHideAfterFiveSecondsAndATapBringsThemBack)
{
    ItemsDelegate items(3);
    auto browser = browserOver(items);
    showBrowser(browser);
    kit::NavigationBar *bar = nav->navigationBar();
    time.advance(4.9);
    EXPECT_FALSE(browser->areControlsHidden());
    time.advance(0.2);
    EXPECT_TRUE(browser->areControlsHidden());
    EXPECT_EQ(kit::ui::alpha(bar), 0);
    EXPECT_TRUE(kit::StatusBar::shared().isHidden());

    PVZoomingScrollView *page = browser->visiblePages().first();
    // A tap on the page (the paging view passes it on) toggles them 0.2 s later.
    click(page);
    time.advance(0.25);
    EXPECT_FALSE(browser->areControlsHidden());
    EXPECT_EQ(kit::ui::alpha(bar), 1);
    EXPECT_FALSE(kit::StatusBar::shared().isHidden());
    time.advance(4.9);
    EXPECT_FALSE(browser->areControlsHidden()) << "the tap restarted the 5 s";
    time.advance(0.2);
    EXPECT_TRUE(browser->areControlsHidden());

    // Leaving shows them again, for good.
    browser->setAlwaysShowControls(true);
    browser->hideControls();
    EXPECT_FALSE(browser->areControlsHidden());
    kit::StatusBar::shared().setHidden(false);
}

TEST_F(PhotoBrowser, TheGridSlidesInAndAThumbnailOpensItsPage)
{
    ItemsDelegate items(20, {M::PhotoBrowserThumbPhotoAtIndex, M::PhotoBrowserDidFinishModalPresentation});
    auto browser = std::make_shared<PVPhotoBrowser>(&items);
    showBrowser(browser);
    // Grid enabled but not first: the pages are hidden and empty until something tiles them,
    // and the toolbar (with its grid button) is not shown.
    EXPECT_TRUE(browser->enableGrid());
    EXPECT_FALSE(browser->isToolbarShown());
    EXPECT_TRUE(browser->pagingScrollView()->isHidden());
    browser->setCurrentPhotoIndex(4);
    settle();
    EXPECT_FALSE(browser->pagingScrollView()->isHidden());
    EXPECT_EQ(visibleIndexes(browser.get()), QList<quint64>({4}));

    browser->showGridAnimated();
    settle();
    ASSERT_TRUE(browser->gridController());
    EXPECT_EQ(barTitle(), "20张照片");
    kit::GridView *grid = browser->gridController()->collectionView();
    EXPECT_EQ(grid->itemSize(), QSizeF(87, 87));
    EXPECT_EQ(kit::frameOf(grid), QRectF(browser->view()->rect()));
    EXPECT_LE(browser->pagingScrollView()->y(), -603) << "the grid rose from below, the pages went up out of sight";
    time.advance(30);
    EXPECT_FALSE(browser->areControlsHidden()) << "controls never hide over the grid";

    // A thumbnail: its page, and the grid goes.
    auto *cell = qobject_cast<PVGridCell *>(grid->cellForItem({0, 9}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->imageView()->image().isNull());
    click(grid, cell->frame().center() - grid->contentOffset());
    settle();
    EXPECT_FALSE(browser->gridController());
    EXPECT_EQ(browser->currentIndex(), 9u);
    EXPECT_EQ(visibleIndexes(browser.get()), QList<quint64>({9}));
    EXPECT_EQ(browser->pagingScrollView()->y(), 0);
    EXPECT_EQ(barTitle(), "10/20");

    // Started on the pages, done on the grid goes back to them; on the pages it finishes.
    browser->showGrid(false);
    browser->doneButtonPressed();
    EXPECT_FALSE(browser->gridController());
    EXPECT_EQ(items.finished, 0);
    browser->doneButtonPressed();
    EXPECT_EQ(items.finished, 1);
}

TEST_F(PhotoBrowser, ThePickerSettingsOpenOnTheGridAndDoneFinishesThere)
{
    ItemsDelegate items(6, {M::PhotoBrowserThumbPhotoAtIndex, M::PhotoBrowserDidFinishModalPresentation,
                            M::BackButtonClicked, M::PhotoBrowserIsPhotoSelectedAtIndex});
    auto browser = std::make_shared<PVPhotoBrowser>(&items);
    browser->setStartOnGrid(true);
    browser->setEnableGrid(false);
    browser->setDisplaySelectionButtons(true);
    showBrowser(browser);
    ASSERT_TRUE(browser->gridController());
    EXPECT_EQ(barTitle(), "相册");
    EXPECT_EQ(nav->navigationBar()->titleColor(), PVPhotoBrowser::doneColor());
    EXPECT_FALSE(browser->isToolbarShown());

    // On a page, done (and a vertical swipe) goes back to the grid; on the grid it finishes.
    browser->setCurrentPhotoIndex(2);
    browser->hideGrid();
    settle();
    EXPECT_FALSE(browser->gridController());
    browser->doneButtonPressed();
    EXPECT_TRUE(browser->gridController());
    EXPECT_EQ(items.finished, 0);
    browser->doneButtonPressed();
    EXPECT_EQ(items.finished, 1);
    // A vertical swipe acts as done.
    browser->hideGrid();
    settle();
    look();
    swipeDown(browser->view());
    EXPECT_TRUE(browser->gridController());

    // The back button only tells the delegate; the browser stays.
    qobject_cast<kit::Button *>(browser->backButton()->customView())->touchUpInside();
    EXPECT_EQ(items.backs, 1);
    EXPECT_EQ(nav->topPage(), browser.get());

    // Without thumbnails there is never a grid.
    ItemsDelegate plain(3, {});
    auto noGrid = std::make_shared<PVPhotoBrowser>(&plain);
    noGrid->setStartOnGrid(true);
    showBrowser(noGrid);
    EXPECT_FALSE(noGrid->gridController());
    EXPECT_FALSE(noGrid->startOnGrid());
    EXPECT_EQ(visibleIndexes(noGrid.get()), QList<quint64>({0}));
}

TEST_F(PhotoBrowser, WithoutAFinishingDelegateDoneDismissesTheBrowser)
{
    ItemsDelegate items(2, {});
    auto browser = browserOver(items);
    auto host = kit::make<ZQBaseViewController>();
    show(host);
    host->presentPage(std::make_shared<kit::NavigationController>(browser), false);
    settle();
    ASSERT_TRUE(host->presentedPage());
    browser->doneButtonPressed();
    settle();
    EXPECT_FALSE(host->presentedPage());
}

TEST_F(PhotoBrowser, PushedOntoAStackItDressesTheBarAndGivesItBackWhenPopped)
{
    auto host = kit::make<ZQBaseViewController>();
    show(host);
    kit::NavigationBar *bar = nav->navigationBar();
    bar->setBackgroundColor(QColor(215, 24, 42));
    bar->setTintColor(Qt::white);
    bar->setTitleColor(Qt::white);
    bar->setTranslucent(false);

    ItemsDelegate items(4, {M::PhotoBrowserThumbPhotoAtIndex});
    auto browser = std::make_shared<PVPhotoBrowser>(&items);
    browser->setStartOnGrid(true);
    browser->setDisplaySelectionButtons(true);
    nav->pushPage(browser, false);
    settle();
    EXPECT_EQ(bar->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(bar->titleColor(), PVPhotoBrowser::doneColor());
    bar->setTranslucent(true);

    nav->popPage(false);
    settle();
    EXPECT_EQ(bar->backgroundColor(), QColor(215, 24, 42));
    EXPECT_EQ(bar->tintColor(), QColor(Qt::white));
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->titleColor(), PVPhotoBrowser::doneColor()) << "the title colour is not part of what is saved";
}

TEST_F(PhotoBrowser, AStatusBarHiddenBeforeItOpensIsLeftAlone)
{
    kit::StatusBar::shared().setHidden(true);
    ItemsDelegate items(3);
    auto browser = browserOver(items);
    showBrowser(browser);
    browser->showControls();
    EXPECT_TRUE(kit::StatusBar::shared().isHidden());
    time.advance(6);
    EXPECT_TRUE(browser->areControlsHidden());
    browser->toggleControls();
    EXPECT_TRUE(kit::StatusBar::shared().isHidden());
    kit::StatusBar::shared().setHidden(false);
}

TEST_F(PhotoBrowser, PicturesKeepTheirShapeOnEveryPageTickedOrNot)
{
    // The picker over a small library, newest first: wide, tall, square.
    folder.addPhoto("wide.jpg", {640, 480}, day(3), 0, QColor(30, 190, 60));
    folder.addPhoto("tall.jpg", {480, 640}, day(2), 0, QColor(200, 120, 30));
    folder.addPhoto("square.jpg", {500, 500}, day(1), 0, QColor(160, 60, 190));
    const auto assets = library->fetchAssets(nullptr, kit::AssetMediaType::Image, kit::AssetOrder::NewestFirst);
    ASSERT_EQ(assets.size(), 3);
    auto host = kit::make<ZQBaseViewController>();
    show(host);
    auto picker = std::make_shared<ZQBidPhotoPicker>(assets);
    picker->setPickerController(host.get());
    settle();
    ASSERT_TRUE(waitForLibrary());
    look();
    PVPhotoBrowser *browser = picker->photoBrowser().get();
    pressSelectionButton(browser, 0);
    pressSelectionButton(browser, 2);

    const double shapes[] = {640.0 / 480, 480.0 / 640, 1};
    // Each picture opened from its thumbnail, ticked or not, and the first again on a used page.
    for (const int index : {0, 1, 2, 0}) {
        kit::GridView *grid = browser->gridController()->collectionView();
        auto *cell = qobject_cast<PVGridCell *>(grid->cellForItem({0, index}));
        ASSERT_TRUE(cell);
        click(grid, cell->frame().center() - grid->contentOffset());
        settle();
        ASSERT_TRUE(waitForLibrary());
        PVZoomingScrollView *page = browser->pageDisplayedAtIndex(quint64(index));
        ASSERT_TRUE(page) << index;
        const QSizeF picture = page->photoImageView()->frame().size();
        ASSERT_FALSE(picture.isEmpty()) << "page " << index << " is black";
        EXPECT_NEAR(picture.width() / picture.height(), shapes[index], 0.01) << "page " << index;
        if (index == 0) {
            // Fitted to the page, as the merchant sees it: 375 × 281, not a squashed square.
            const QRect drawn = drawnPicture(page);
            EXPECT_NEAR(drawn.width(), 375, 1);
            EXPECT_NEAR(drawn.height(), 281, 2);
        }
        browser->doneButtonPressed(); // back to the grid
        settle();
        look();
        ASSERT_TRUE(browser->gridController());
    }
}

TEST_F(PhotoBrowser, PushedWithSelectionButtonsAndWithoutAGridItLoadsAndShowsThem)
{
    auto host = kit::make<ZQBaseViewController>();
    show(host);
    ItemsDelegate items(3, {M::PhotoBrowserIsPhotoSelectedAtIndex, M::PhotoBrowserPhotoAtIndexSelectedChanged});
    items.selected = {0};
    auto browser = std::make_shared<PVPhotoBrowser>(&items);
    browser->setDisplaySelectionButtons(true); // and startOnGrid off: the pages are tiled as the view loads
    nav->pushPage(browser, false);
    settle();
    PVZoomingScrollView *page = browser->pageDisplayedAtIndex(0);
    ASSERT_TRUE(page);
    auto *button = qobject_cast<kit::Button *>(page->selectedButton());
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(button->geometry().right() + 1, int(browser->frameForPageAtIndex(0).right()) - 20);
    EXPECT_EQ(button->y(), 20) << "the bar lies above the page, not over it";
}

TEST_F(PhotoBrowser, AStartPhotoChosenBeforeItIsOnScreenIsTheOneItOpensAt)
{
    std::shared_ptr<ZQBaseViewController> host;
    auto browser = presentViewer({solid({300, 400}, Qt::red), solid({300, 400}, Qt::green), solid({300, 400}, Qt::blue),
                                  solid({300, 400}, Qt::yellow)},
                                 host);
    browser->setCurrentPhotoIndex(2);
    auto stack = std::make_shared<kit::NavigationController>(browser);
    host->presentPage(stack, true);
    settle();
    EXPECT_EQ(browser->currentIndex(), 2u);
    EXPECT_EQ(browser->pagingScrollView()->contentOffset(), browser->contentOffsetForPageAtIndex(2));
    ASSERT_TRUE(browser->pageDisplayedAtIndex(2));
    EXPECT_EQ(browser->pageDisplayedAtIndex(2)->photoImageView()->image().image().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(stack->navigationBar()->displayedTitle(), "3/4");
}

TEST_F(PhotoBrowser, TheToolbarIsTheBrowsersEvenWhileItIsNotShown)
{
    // The picker's settings: a grid, so the toolbar never shows.
    ItemsDelegate items(3, {M::PhotoBrowserThumbPhotoAtIndex});
    QPointer<PVToolbar> toolbar;
    std::weak_ptr<PVPhotoBrowser> gone;
    {
        auto browser = std::make_shared<PVPhotoBrowser>(&items);
        browser->setStartOnGrid(true);
        showBrowser(browser);
        toolbar = browser->toolbar();
        ASSERT_TRUE(toolbar);
        EXPECT_FALSE(browser->isToolbarShown());
        EXPECT_TRUE(toolbar->isHidden());
        gone = browser;
        window.setRootPage(nullptr);
        nav.reset();
    }
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(gone.expired());
    EXPECT_FALSE(toolbar) << "a browser leaves no toolbar behind";
}

// A photo whose loading ends after its browser closed (its view gone, the browser itself still
// held, as the picker's session holds the picker's browser) changes nothing, and crashes
// nothing.
TEST_F(PhotoBrowser, APhotoThatEndsLoadingAfterItsBrowserClosedChangesNothing)
{
    std::shared_ptr<ZQBaseViewController> host;
    auto browser = presentViewer({solid({300, 400}, Qt::red), solid({300, 400}, Qt::green)}, host);
    host->presentPage(std::make_shared<kit::NavigationController>(browser), false);
    settle();
    const PVPhotoPtr shown = browser->photoAtIndex(0);
    ASSERT_TRUE(browser->pageDisplayedAtIndex(0));
    host->dismissPage(false);
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(browser->pagingScrollView()) << "the browser's view went with it";
    kit::NotificationCenter::defaultCenter().post(PVPHOTO_LOADING_DID_END_NOTIFICATION, shown);
    settle();
    EXPECT_FALSE(browser->pageDisplayedAtIndex(0));
}

// The keys work from the moment the photos show, without a click on the photo first: the
// arrows turn them, Escape closes the browser it was presented in; in a browser that opens on
// its grid (the picker's), as soon as a photo chosen there shows.
TEST_F(PhotoBrowser, TheArrowsTurnThePhotosAsSoonAsTheyShowAndEscapeClosesTheBrowser)
{
    std::shared_ptr<ZQBaseViewController> host;
    auto browser = presentViewer({solid({300, 400}, Qt::red), solid({300, 400}, Qt::green)}, host);
    host->presentPage(std::make_shared<kit::NavigationController>(browser), true);
    settle();
    ASSERT_TRUE(host->presentedPage());
    ASSERT_EQ(browser->currentIndex(), 0u);
    kit::test::pressKey(Qt::Key_Right);
    settle();
    EXPECT_EQ(browser->currentIndex(), 1u);
    kit::test::pressKey(Qt::Key_Left);
    settle();
    EXPECT_EQ(browser->currentIndex(), 0u);
    look(); // Escape acts as a click would: once the browser could be seen
    kit::test::pressKey(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(host->presentedPage());

    ItemsDelegate items(3, {M::PhotoBrowserThumbPhotoAtIndex});
    auto picker = std::make_shared<PVPhotoBrowser>(&items);
    picker->setStartOnGrid(true);
    showBrowser(picker);
    ASSERT_TRUE(picker->gridController());
    kit::GridView *grid = picker->gridController()->collectionView();
    QWidget *first = grid->cellForItem({0, 0});
    ASSERT_TRUE(first);
    look();
    click(grid, first->geometry().center() - grid->contentOffset());
    settle();
    ASSERT_FALSE(picker->gridController());
    ASSERT_EQ(picker->currentIndex(), 0u);
    kit::test::pressKey(Qt::Key_Right);
    settle();
    EXPECT_EQ(picker->currentIndex(), 1u);
}

} // namespace
} // namespace photostest
