#include "photos/PhotosFixture.h"

#include "photos/picker/ZQBidAlbumCell.h"
#include "photos/picker/ZQBidAlbumViewController.h"
#include "photos/picker/ZQBidPhotoAccessView.h"
#include "photos/picker/ZQBidPhotoPicker.h"
#include "photos/picker/ZQPhotoBrowserAssetsHelper.h"

#include "returns/photos/EvidencePhotoFiles.h"

#include "foundation/storage/ZQBiddingPathManager.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/views/Label.h"

#include <QImageReader>
#include <QScreen>
#include <QThreadPool>

// The evidence picker end to end, against a small page that opens it as the return pages do,
// writes what it receives as temporary JPEG files and closes the picker (ReturnEvidenceTest has
// the return application page itself).

namespace photostest {
namespace {

class EvidenceReceiver : public ZQBaseViewController, public ZQBidPhotoPickerDelegate {
public:
    void open(const QList<kit::AssetPtr> &assets, int held)
    {
        picker = std::make_shared<ZQBidPhotoPicker>(assets);
        picker->setDelegate(this);
        picker->setMaxPickNum(9 - held);
        picker->setPickerController(this);
    }
    void assetDidPicked(const QImage &) override { log << "picture"; }
    void assetsDidPicked(const QList<QImage> &images) override
    {
        log << "pictures";
        for (const QImage &image : images)
            if (const QString path = EvidencePhotoFiles::writeTemporaryPhoto(image); !path.isEmpty()) files << path;
    }
    void assetsPickFinished() override
    {
        log << "finished";
        dismissPage(true);
    }

    std::shared_ptr<ZQBidPhotoPicker> picker;
    QStringList log;
    QStringList files;
};

// Body colours of the generated photos, told apart in what the receiver writes.
const QColor kColours[] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200), QColor(200, 200, 40),
                           QColor(40, 200, 200)};

class EvidencePicker : public PhotosTest {
protected:
    EvidencePicker()
    {
        // Five photos in the library, newest last made; a video; an album with two photos.
        for (int i = 0; i < 5; ++i) folder.addPhoto(QStringLiteral("IMG_%1.jpg").arg(i), {800, 600}, day(i), 0, kColours[i]);
        folder.addVideo("clip.mp4", day(10));
        folder.addPhoto("Trips/late.jpg", {400, 300}, day(8));
        folder.addPhoto("Trips/early.jpg", {400, 300}, day(-3));
        folder.addVideo("Clips/only.mp4", day(9));
        receiver = kit::make<EvidenceReceiver>();
        show(receiver);
    }
    // What the return page loads at each appearance: the library's photos, newest first.
    QList<kit::AssetPtr> libraryPhotos()
    {
        QList<kit::AssetPtr> assets;
        bool loaded = false;
        ZQPhotoBrowserAssetsHelper::sharedInstance()->loadAssetsTypeWithBlock(ZQPhotoBrowserAssetsHelper::kPhotos,
                                                                              [&](const QList<kit::AssetPtr> &list) {
                                                                                  assets = list;
                                                                                  loaded = true;
                                                                              });
        EXPECT_TRUE(kit::test::waitFor([&] { return loaded; }));
        return assets;
    }
    // Opens the picker as the return pages do; the merchant looks at it before he acts on it.
    void openPicker(const QList<kit::AssetPtr> &assets, int held)
    {
        receiver->open(assets, held);
        settle();
        look();
    }
    PVPhotoBrowser *browser() const { return receiver->picker ? receiver->picker->photoBrowser().get() : nullptr; }
    PVGridCell *cell(PVPhotoBrowser *b, int index)
    {
        kit::GridView *grid = b->gridController()->collectionView();
        grid->scrollToItem({0, index}, kit::ScrollPosition::None, false);
        return qobject_cast<PVGridCell *>(grid->cellForItem({0, index}));
    }
    static void pressSelection(PVPhotoBrowser *b, int index) { pressSelectionButton(b, index); }
    QString doneTitle(PVPhotoBrowser *b) const { return b->doneCustomerButton()->title(); }
    QList<ZQBidAlbumViewController *> albumLists() const
    {
        QList<ZQBidAlbumViewController *> lists;
        if (auto *presented = qobject_cast<kit::NavigationController *>(receiver->presentedPage()))
            for (const auto &p : presented->pages())
                if (auto *list = qobject_cast<ZQBidAlbumViewController *>(p.get())) lists << list;
        return lists;
    }

    std::shared_ptr<EvidenceReceiver> receiver;
};

TEST_F(EvidencePicker, ThreePhotosChosenFromTheLibraryBecomeThreeJpegFilesInTheOrderChosen)
{
    const auto assets = libraryPhotos();
    ASSERT_EQ(assets.size(), 7) << "photos only, the albums' included";
    openPicker(assets, 0);
    ASSERT_TRUE(browser());
    ASSERT_TRUE(browser()->gridController()) << "the picker opens on its grid";
    EXPECT_EQ(receiver->presentedPage(), receiver->picker->naviController().get());
    ASSERT_TRUE(waitForLibrary());
    EXPECT_EQ(doneTitle(browser()), "完成(0/9)");

    // Newest first: IMG_4 is at 1 (after Trips/late), IMG_1 at 4, IMG_2 at 3.
    const QStringList order = [&] {
        QStringList names;
        for (const auto &a : assets) names << QFileInfo(a->path).baseName();
        return names;
    }();
    ASSERT_EQ(order, QStringList({"late", "IMG_4", "IMG_3", "IMG_2", "IMG_1", "IMG_0", "early"}));
    pressSelection(browser(), 4);
    pressSelection(browser(), 1);
    pressSelection(browser(), 3);
    EXPECT_EQ(receiver->picker->selections(), QList<qint64>({4, 1, 3}));
    EXPECT_EQ(doneTitle(browser()), "完成(3/9)");

    browser()->doneButtonPressed();
    // The pictures are read behind an overlay in a window of its own.
    kit::Window *overlay = kit::Window::keyWindow();
    ASSERT_NE(overlay, &window);
    ASSERT_EQ(kit::Hud::huds(overlay).size(), 1);
    EXPECT_EQ(kit::Hud::huds(overlay).first()->text(), "正在处理");

    ASSERT_TRUE(kit::test::waitFor([&] { return receiver->log.contains("finished"); }));
    settle();
    EXPECT_EQ(receiver->log, QStringList({"picture", "picture", "picture", "pictures", "finished"}));
    EXPECT_FALSE(receiver->presentedPage()) << "the page closed the picker";
    EXPECT_EQ(kit::Window::keyWindow(), &window);

    ASSERT_EQ(receiver->files.size(), 3);
    EXPECT_EQ(QSet<QString>(receiver->files.cbegin(), receiver->files.cend()).size(), 3) << "a file each";
    const QColor expected[] = {kColours[1], kColours[4], kColours[2]};
    for (int i = 0; i < 3; ++i) {
        const QString &path = receiver->files[i];
        EXPECT_EQ(QFileInfo(path).absolutePath(), ZQBiddingPathManager::sharedManager().pathForTemp());
        EXPECT_TRUE(path.endsWith(".jpg"));
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "jpeg");
        const QImage written = reader.read();
        EXPECT_EQ(written.size(), QSize(668, 501)) << "read at the page size, filling it";
        const QColor middle = written.pixelColor(written.width() / 2, written.height() / 2);
        EXPECT_NEAR(middle.red(), expected[i].red(), 30) << "file " << i;
        EXPECT_NEAR(middle.green(), expected[i].green(), 30) << "file " << i;
    }
}

TEST_F(EvidencePicker, TheLimitCountsThePhotosHeldAndRefusesTheOneTooMany)
{
    openPicker(libraryPhotos(), 3);
    ASSERT_TRUE(waitForLibrary());
    PVPhotoBrowser *b = browser();
    EXPECT_EQ(doneTitle(b), "完成(3/9)");
    for (int i = 0; i < 6; ++i) pressSelection(b, i);
    EXPECT_EQ(doneTitle(b), "完成(9/9)");
    EXPECT_TRUE(dialogs->shown.isEmpty());

    // The seventh, in the grid: the alert, and nothing changes.
    pressSelection(b, 6);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].title, "提示");
    EXPECT_EQ(dialogs->shown[0].message, "证据图片最多可选9张图片");
    EXPECT_EQ(dialogs->shown[0].buttons, QStringList({"好"}));
    EXPECT_FALSE(cell(b, 6)->isSelected());
    EXPECT_EQ(receiver->picker->selections().size(), 6);

    // A deselection at the limit is allowed, on a page as well.
    b->setCurrentPhotoIndex(0);
    b->hideGrid();
    settle();
    PVZoomingScrollView *page = b->pageDisplayedAtIndex(0);
    ASSERT_TRUE(page);
    auto *button = qobject_cast<kit::Button *>(page->selectedButton());
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isSelected()) << "a choice made in the grid shows on its page";
    button->touchUpInside();
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(doneTitle(b), "完成(8/9)");
    // Back to the limit, then the page's seventh is refused and its button stays off.
    button->touchUpInside();
    swipeTo(b, 6);
    auto *seventh = qobject_cast<kit::Button *>(b->pageDisplayedAtIndex(6)->selectedButton());
    seventh->touchUpInside();
    EXPECT_FALSE(seventh->isSelected());
    EXPECT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(doneTitle(b), "完成(9/9)");
}

TEST_F(EvidencePicker, WithNoRoomLeftEverySelectionIsRefused)
{
    openPicker(libraryPhotos(), 9);
    ASSERT_TRUE(waitForLibrary());
    PVPhotoBrowser *b = browser();
    EXPECT_EQ(doneTitle(b), "完成");
    pressSelection(b, 0);
    EXPECT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(receiver->picker->selections().isEmpty());
    b->setPhotoSelected(true, 0);
    EXPECT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(doneTitle(b), "完成");
}

TEST_F(EvidencePicker, TheCounterNeverGoesBelowNothing)
{
    // A deselection the browser did not count (its owner reported a photo as chosen).
    ItemsDelegate items(3, {PVPhotoBrowserDelegateMethod::PhotoBrowserThumbPhotoAtIndex,
                            PVPhotoBrowserDelegateMethod::PhotoBrowserIsPhotoSelectedAtIndex,
                            PVPhotoBrowserDelegateMethod::PhotoBrowserPhotoAtIndexSelectedChanged});
    items.selected = {1};
    auto b = std::make_shared<PVPhotoBrowser>(&items);
    b->setDisplaySelectionButtons(true);
    b->setPhotoMaxNum(9);
    b->setPhotoMaxSelectedNum(6);
    showBrowser(b);
    b->setPhotoSelected(false, 1);
    EXPECT_EQ(b->photoSelectedNum(), 0u);
    EXPECT_EQ(doneTitle(b.get()), "完成(3/9)");
    EXPECT_TRUE(items.selected.isEmpty());
}

TEST_F(EvidencePicker, AnAlbumOpensAPickerOfItsOwnOldestFirstAndCancelClosesEverything)
{
    openPicker(libraryPhotos(), 2);
    ASSERT_TRUE(waitForLibrary());
    pressSelection(browser(), 0);
    browser()->backButtonClicked(browser()->backButton());
    ASSERT_TRUE(kit::test::waitFor([&] { return !albumLists().isEmpty(); }));
    settle();
    ZQBidAlbumViewController *list = albumLists().first();
    EXPECT_EQ(receiver->picker->naviController()->navigationBar()->displayedTitle(), "相册");
    EXPECT_EQ(list->maxPhotoPickNum(), 7);
    // Albums with photos only: the video folder is left out.
    QStringList names;
    for (const auto &album : list->collections()) names << album->title;
    EXPECT_EQ(names, QStringList({"所有照片", "Trips"}));
    kit::TableView *table = list->tableView();
    auto *row = qobject_cast<ZQBidAlbumCell *>(table->cellForRow({0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->text(), "Trips");
    EXPECT_EQ(row->numLabel()->text(), "(2)");
    ASSERT_TRUE(waitForLibrary());
    EXPECT_FALSE(row->thumbnail()->image().isNull());

    list->didSelectRow(table, {0, 1});
    settle();
    ASSERT_TRUE(list->photoPicker());
    auto albumPicker = list->photoPicker();
    EXPECT_EQ(albumPicker->photoBrowser()->navigationController(), receiver->picker->naviController().get());
    EXPECT_TRUE(albumPicker->selections().isEmpty()) << "choices are not carried over";
    EXPECT_EQ(albumPicker->maxPickNum(), 7);
    QStringList shown;
    for (const auto &a : albumPicker->assets()) shown << QFileInfo(a->path).baseName();
    EXPECT_EQ(shown, QStringList({"early", "late"}));

    // An album whose photos vanished meanwhile opens nothing.
    QFile::remove(folder.file("Trips/late.jpg"));
    QFile::remove(folder.file("Trips/early.jpg"));
    list->didSelectRow(table, {0, 1});
    EXPECT_EQ(list->photoPicker(), albumPicker);

    // 取消 on the album list closes the whole stack; the page receives nothing.
    list->doneButtonClicked();
    settle();
    EXPECT_FALSE(receiver->presentedPage());
    EXPECT_TRUE(receiver->log.isEmpty());
}

TEST_F(EvidencePicker, WithAccessRefusedThePickerSaysWhyLetsItBeAllowedAndBackLeaves)
{
    library->setAuthorizationStatus(kit::PhotoAuthorization::Denied);
    bool delivered = false;
    ZQPhotoBrowserAssetsHelper::sharedInstance()->loadAssetsTypeWithBlock(1, [&](const auto &) { delivered = true; });
    ZQPhotoBrowserAssetsHelper::sharedInstance()->loadUserAlbumsWithBlock([&](const auto &) { delivered = true; });
    openPicker({}, 0);
    kit::test::drainEvents(50);
    EXPECT_FALSE(delivered) << "nothing is read";
    EXPECT_TRUE(dialogs->shown.isEmpty()) << "nor asked";

    // The empty picker says why, over its grid, with a way to allow access.
    auto *notice = qobject_cast<ZQBidPhotoAccessView *>(browser()->noPhotosView());
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->titleLabel()->text(), "无法访问照片");
    ASSERT_TRUE(notice->allowButton());
    EXPECT_EQ(notice->allowButton()->title(), "允许访问照片");
    EXPECT_EQ(kit::frameOf(notice), QRectF(browser()->view()->rect()));

    // The back arrow leaves (there is no album list to go back to), without a result.
    qobject_cast<kit::Button *>(browser()->backButton()->customView())->touchUpInside();
    settle();
    EXPECT_FALSE(receiver->presentedPage());
    EXPECT_TRUE(albumLists().isEmpty());
    EXPECT_TRUE(receiver->log.isEmpty());

    // Opened again, "允许访问照片" allows the library there and then and shows its photos.
    openPicker({}, 0);
    notice = qobject_cast<ZQBidPhotoAccessView *>(browser()->noPhotosView());
    ASSERT_TRUE(notice);
    emit notice->allowButton()->touchUpInside();
    ASSERT_TRUE(kit::test::waitFor([&] { return browser()->numberOfPhotos() == 7; }));
    settle();
    EXPECT_EQ(library->authorizationStatus(), kit::PhotoAuthorization::Authorized);
    EXPECT_FALSE(browser()->noPhotosView());
    ASSERT_TRUE(waitForLibrary());
    EXPECT_FALSE(cell(browser(), 0)->imageView()->image().isNull());
    pressSelection(browser(), 0);
    EXPECT_EQ(receiver->picker->selections(), QList<qint64>({0}));
}

TEST_F(EvidencePicker, ARestrictedLibraryIsExplainedWithoutAButtonAndAnEmptyOneLeavesOnBack)
{
    library->setAuthorizationStatus(kit::PhotoAuthorization::Restricted);
    openPicker({}, 0);
    auto *notice = qobject_cast<ZQBidPhotoAccessView *>(browser()->noPhotosView());
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->allowButton());
    receiver->dismissPage(false);
    settle();

    // Allowed, but nothing in the pictures folder: no notice, and back has no album to open.
    library->setAuthorizationStatus(kit::PhotoAuthorization::Authorized);
    kit::test::PhotoFolder empty;
    library->setRootFolder(empty.path());
    openPicker({}, 0);
    EXPECT_FALSE(browser()->noPhotosView());
    browser()->backButtonClicked(browser()->backButton());
    ASSERT_TRUE(kit::test::waitFor([&] { return !receiver->presentedPage(); }));
    EXPECT_TRUE(albumLists().isEmpty());
}

// Escape is the browser's back arrow (to the albums, the ticks kept); on the album list it
// closes the picker, as its 取消 does.
TEST_F(EvidencePicker, EscapeGoesWhereTheBackArrowGoesAndClosesThePickerFromTheAlbumList)
{
    openPicker(libraryPhotos(), 0);
    ASSERT_TRUE(receiver->presentedPage());
    ASSERT_TRUE(waitForLibrary());
    pressSelection(browser(), 1);
    look(); // a key that acts obeys the hold a click obeys
    kit::test::pressKey(Qt::Key_Escape);
    ASSERT_TRUE(kit::test::waitFor([&] { return !albumLists().isEmpty(); }));
    settle();
    ASSERT_TRUE(receiver->presentedPage()) << "the picker stays";
    EXPECT_EQ(browser()->photoSelectedNum(), 1u) << "with its tick";
    look();
    kit::test::pressKey(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(receiver->presentedPage());
    EXPECT_TRUE(receiver->log.isEmpty()) << "nothing delivered";
}

// After paging, the picker's page keeps the browser's own bar: the bar fades with the controls
// over the browser's black (never over the page the picker covers), a click where it was brings
// it back (and presses nothing unseen), and so does the focus coming to one of its buttons.
TEST_F(EvidencePicker, AfterPagingTheBrowserKeepsItsOwnBarAndItsFadedButtonsActOnNothing)
{
    receiver->setTitle(QStringLiteral("退单申请"));
    nav->navigationBar()->setBackgroundColor(QColor(215, 24, 42));
    openPicker(libraryPhotos(), 0);
    PVPhotoBrowser *b = browser();
    ASSERT_TRUE(b->gridController());
    b->setCurrentPhotoIndex(2); // a thumbnail tapped
    b->hideGrid();
    settle();
    look();
    ASSERT_FALSE(b->gridController());
    kit::NavigationBar *bar = b->navigationController()->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), QStringLiteral("3/7"));

    // A drag to the next page hides the controls.
    kit::ScrollView *paging = b->pagingScrollView();
    stroke(paging, QPointF(paging->width() * 0.8, paging->height() / 2), QPointF(-40, 0), 6);
    time.advance(1);
    settle();
    ASSERT_TRUE(b->areControlsHidden());
    EXPECT_EQ(bar->displayedTitle(), QStringLiteral("4/7"));

    const QPoint barAt(window.width() / 2 + 90, 40); // between the title and 完成
    EXPECT_EQ(window.grab().toImage().pixelColor(barAt), QColor(Qt::black)) << "the browser's black, not the page below";

    // A click where 完成 was: the controls come back, and the browser stays on its page.
    QWidget *done = b->doneCustomerButton();
    const QPoint doneAt = done->mapTo(&window, QPoint(done->width() / 2, done->height() / 2));
    QWidget *target = window.childAt(doneAt);
    ASSERT_TRUE(target);
    click(target, target->mapFrom(&window, doneAt));
    settle();
    EXPECT_FALSE(b->areControlsHidden());
    EXPECT_FALSE(b->gridController()) << "the unseen 完成 pressed nothing";
    EXPECT_EQ(b->photoSelectedNum(), 0u);

    // Hidden again; Tab onto a button of the bar shows them.
    time.advance(5.1);
    ASSERT_TRUE(b->areControlsHidden());
    done->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_FALSE(b->areControlsHidden());
    EXPECT_EQ(bar->displayedTitle(), QStringLiteral("4/7"));

    // Leaving gives the controller's view back as it was.
    kit::test::pressKey(Qt::Key_Escape);
    ASSERT_TRUE(kit::test::waitFor([&] { return !albumLists().isEmpty(); }));
    settle();
    EXPECT_NE(window.grab().toImage().pixelColor(barAt), QColor(Qt::black)) << "the album list's own bar";
}

// A 1920 × 1080 photo reaches the page's sides at any window size: opened in a larger window,
// and opened at the least size with the window then made as large as the screen lets it.
TEST_F(EvidencePicker, AWidePhotoFillsItsPageHoweverLargeTheWindowIsOrBecomes)
{
    folder.addPhoto("wide.jpg", {1920, 1080}, day(20));
    const QList<kit::AssetPtr> assets = libraryPhotos();
    const struct {
        const char *name;
        QSize opened;
        bool maximisedAfter;
    } cases[] = {{"opened at 800 × 900", {800, 900}, false}, {"opened at 375 × 667, then maximised", {375, 667}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.resize(c.opened);
        settle();
        receiver->open(assets, 0);
        settle();
        // As large as the screen lets it (the offscreen screen may be smaller than the window).
        if (c.maximisedAfter) window.resize(window.screen()->availableSize().expandedTo(window.size()));
        settle();
        PVPhotoBrowser *b = browser();
        b->setCurrentPhotoIndex(0); // the newest, the wide one
        b->hideGrid();
        settle();
        ASSERT_TRUE(waitForLibrary());
        PVZoomingScrollView *page = b->pageDisplayedAtIndex(0);
        ASSERT_TRUE(page);
        const QRectF picture = page->photoImageView()->frame();
        EXPECT_NEAR(picture.width(), page->width(), 1) << "as wide as the page";
        EXPECT_NEAR(picture.height(), page->width() * 1080 / 1920, 1);
        receiver->dismissPage(false);
        settle();
    }
}

TEST_F(EvidencePicker, TheFirstLoadAsksForAccessOnce)
{
    library->setAuthorizationStatus(kit::PhotoAuthorization::NotDetermined);
    QList<int> sizes;
    ZQPhotoBrowserAssetsHelper::sharedInstance()->loadAssetsTypeWithBlock(1, [&](const auto &list) { sizes << int(list.size()); });
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].buttons, QStringList({"不允许", "好"}));
    dialogs->tap(1);
    ASSERT_TRUE(kit::test::waitFor([&] { return !sizes.isEmpty(); }));
    EXPECT_EQ(sizes, QList<int>({7}));
    // Sizes of the items: pages 0.75 of the longer screen side, the grid half of it in pixels.
    EXPECT_EQ(ZQPhotoBrowserAssetsHelper::fullPhotoSizeFor({320, 568}), QSizeF(426, 426));
    EXPECT_EQ(ZQPhotoBrowserAssetsHelper::thumbnailSizeFor({320, 568}, 2), QSizeF(568, 568));
    EXPECT_EQ(ZQPhotoBrowserAssetsHelper::fullPhotoSizeFor({375, 667}), QSizeF(500.25, 500.25));
}

TEST_F(EvidencePicker, LoadsOfAKindDeliverOnlyWhatTheyFind)
{
    auto loader = ZQPhotoBrowserAssetsHelper::sharedInstance();
    QList<int> every;
    loader->loadAssetsTypeWithBlock(7, [&](const QList<kit::AssetPtr> &list) { every << int(list.size()); });
    ASSERT_TRUE(kit::test::waitFor([&] { return !every.isEmpty(); }));
    EXPECT_EQ(every, QList<int>({9})) << "any other kind: every asset";

    // Videos only: a load of photos never delivers.
    kit::test::PhotoFolder clips;
    clips.addVideo("a.mp4", day(1));
    library->setRootFolder(clips.path());
    bool photos = false;
    QList<int> videos;
    loader->loadAssetsTypeWithBlock(ZQPhotoBrowserAssetsHelper::kPhotos, [&](const auto &) { photos = true; });
    loader->loadAssetsTypeWithBlock(ZQPhotoBrowserAssetsHelper::kVideos, [&](const QList<kit::AssetPtr> &list) { videos << int(list.size()); });
    ASSERT_TRUE(kit::test::waitFor([&] { return !videos.isEmpty(); }));
    QThreadPool::globalInstance()->waitForDone();
    settle();
    EXPECT_FALSE(photos);
    EXPECT_EQ(videos, QList<int>({1}));
}

} // namespace
} // namespace photostest
