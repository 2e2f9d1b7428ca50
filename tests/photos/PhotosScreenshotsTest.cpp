/*
 * Builds the evidence picker over fourteen generated room photos in three album folders and
 * renders its screens: the grid with choices, the album list, a zoomed page, the limit alert, the
 * refused-access notice and the return page's evidence grid. Each picker test opens the picker on
 * a titled host page through openPicker(), which gathers assets, allows nine minus the photos
 * already held and waits for thumbnails. The test then checks labels and geometry before
 * screenshotIfAsked writes the window. The size tests walk kWindowSizes and, at each size, check
 * widths and centring and that clippedControls finds no control cut off.
 */
#include "photos/PhotosFixture.h"

#include "photos/picker/ZQBidAlbumViewController.h"
#include "photos/picker/ZQBidPhotoAccessView.h"
#include "photos/picker/ZQBidPhotoPicker.h"
#include "photos/picker/ZQPhotoBrowserAssetsHelper.h"

#include "returns/pages/ZQBidCancelOrderViewController.h"
#include "returns/views/ZQBidMediaControl.h"

#include "kit/ui/Screenshot.h"
#include "kit/ui/dialogs/DialogView.h"
#include "kit/ui/dialogs/WidgetDialogPresenter.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/views/ScrollView.h"
#include "support/ClippedControls.h"
#include "support/Screenshots.h"

#include <QPainter>

// The evidence picker's screens, written as PNGs when BELVIX_SCREENSHOT_DIR is set: the album
// list, the grid with choices, a zoomed page, the limit alert at 375 × 667; and every photo page
// at the window sizes a merchant may give it (375 × 667, the least, 800 × 900 and 1280 × 1024),
// each laid out from the size it has and showing its controls whole.

namespace photostest {
namespace {

// Fixture whose constructor fills the photo folder and shows the host page that every picker here
// is presented on.
class PickerScreenshots : public PhotosTest {
protected:
    PickerScreenshots()
    {
        // The 14 files split 6, 4 and 4 across three folder names by index; indices 0, 3, 6, 9 and
        // 12 are stored 900 × 1200 with EXIF orientation 6, the rest 1200 × 900 with 0, and file i
        // is dated day(i).
        for (int i = 0; i < 14; ++i) {
            const QString album = i < 6 ? "工地" : i < 10 ? "客户现场" : "Camera";
            folder.addFile(QStringLiteral("%1/IMG_%2.jpg").arg(album).arg(i),
                           kit::test::jpegWithOrientation(scene(i, i % 3 == 0 ? QSize(900, 1200) : QSize(1200, 900)),
                                                          i % 3 == 0 ? 6 : 0),
                           day(i));
        }
        // The host is titled and shown first, because openPicker() hands it to the picker as its
        // controller.
        host = kit::make<ZQBaseViewController>();
        host->setTitle(QStringLiteral("申请退单"));
        show(host);
    }
    // Something like a photo of a room being done up: a wall, a floor, a window, a label. A
    // picture stored on its side (EXIF 6) is drawn turned the other way, so it shows upright.
    static QImage scene(int i, const QSize &stored)
    {
        // Only a stored size taller than wide counts as on its side; the drawing is then made at
        // the transposed size, so 900 × 1200 is drawn as 1200 × 900.
        const bool onItsSide = stored.width() < stored.height();
        const QSize upright = onItsSide ? stored.transposed() : stored;
        QImage image(upright, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Wall colour, window position and cabinet shade vary with i modulo 4, 3 and 5, so
        // neighbouring thumbnails differ.
        const QColor walls[] = {QColor(236, 226, 208), QColor(214, 226, 233), QColor(233, 216, 206), QColor(220, 232, 214)};
        const int w = upright.width(), h = upright.height();
        p.fillRect(image.rect(), walls[i % 4]);
        QLinearGradient floor(0, h * 0.68, 0, h);
        floor.setColorAt(0, QColor(150, 110, 80));
        floor.setColorAt(1, QColor(96, 66, 44));
        p.fillRect(QRectF(0, h * 0.68, w, h * 0.32), floor);
        QLinearGradient sky(0, h * 0.12, 0, h * 0.5);
        sky.setColorAt(0, QColor(110, 170, 230));
        sky.setColorAt(1, QColor(200, 228, 250));
        // The pane starts between 0.12 and 0.22 of the width and is 0.32 wide, so it ends by 0.54,
        // left of the cabinet at 0.58.
        const QRectF pane(w * (0.12 + 0.05 * (i % 3)), h * 0.12, w * 0.32, h * 0.38);
        p.fillRect(pane, sky);
        p.setPen(QPen(QColor(250, 250, 250), w * 0.012));
        p.drawRect(pane);
        p.drawLine(QPointF(pane.center().x(), pane.top()), QPointF(pane.center().x(), pane.bottom()));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60 + 20 * (i % 5), 90, 120));
        p.drawRoundedRect(QRectF(w * 0.58, h * 0.4, w * 0.3, h * 0.34), 12, 12); // a cabinet
        p.setPen(QColor(40, 40, 40));
        QFont font;
        // Text is one twelfth of the upright height, e.g. 75 pixels for a picture 900 high.
        font.setPixelSize(h / 12);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, h * 0.8, w, h * 0.15), Qt::AlignCenter, QStringLiteral("现场照片 %1").arg(i + 1));
        // The painter must be ended before the image is returned or transformed.
        p.end();
        if (!onItsSide) return image;
        // Stored turned a quarter to the left; the reader turns it back by the tag.
        return image.transformed(QTransform().rotate(-90));
    }

    // held is the number of photos the return already has, which the picker's limit and counter
    // account for.
    std::shared_ptr<ZQBidPhotoPicker> openPicker(int held)
    {
        QList<kit::AssetPtr> assets;
        // The asset list arrives through the shared helper's callback; the wait fails the test if
        // it stays empty, and the picker is built from that list.
        ZQPhotoBrowserAssetsHelper::sharedInstance()->loadAssetsTypeWithBlock(1, [&](const auto &list) { assets = list; });
        EXPECT_TRUE(kit::test::waitFor([&] { return !assets.isEmpty(); }));
        auto picker = std::make_shared<ZQBidPhotoPicker>(assets);
        // With nine in all, openPicker(2) lets the picker add seven more.
        picker->setMaxPickNum(9 - held);
        picker->setPickerController(host.get());
        settle();
        // Waiting for the thumbnail requests lets the grid show pictures before any check or
        // screenshot.
        EXPECT_TRUE(waitForLibrary());
        return picker;
    }
    // Presses the selection button through touchDown directly, not with mouse events; the cell
    // must already be on screen, or the ASSERT fails the test.
    static void choose(PVPhotoBrowser *browser, int index)
    {
        auto *cell = qobject_cast<PVGridCell *>(browser->gridController()->collectionView()->cellForItem({0, index}));
        ASSERT_TRUE(cell);
        cell->selectedButton()->touchDown();
    }

    std::shared_ptr<ZQBaseViewController> host;
};

TEST_F(PickerScreenshots, GridWithChoices)
{
    auto picker = openPicker(2);
    PVPhotoBrowser *browser = picker->photoBrowser().get();
    for (int i : {0, 3, 5}) choose(browser, i);
    // Two held plus three chosen: the button counts 5 of 9.
    EXPECT_EQ(browser->doneCustomerButton()->title(), "完成(5/9)");
    EXPECT_EQ(picker->naviController()->navigationBar()->displayedTitle(), "相册");
    kit::test::screenshotIfAsked(&window);
}

TEST_F(PickerScreenshots, AlbumList)
{
    auto picker = openPicker(0);
    // Going back from the grid leaves the album list on top of a two-page stack.
    picker->backButtonClicked(nullptr);
    auto *stack = qobject_cast<kit::NavigationController *>(host->presentedPage());
    ASSERT_TRUE(stack);
    ASSERT_TRUE(kit::test::waitFor([&] { return stack->pages().size() == 2; }));
    settle();
    ASSERT_TRUE(waitForLibrary());
    auto *list = qobject_cast<ZQBidAlbumViewController *>(stack->topPage());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->collections().size(), 4);
    kit::test::screenshotIfAsked(&window);
}

TEST_F(PickerScreenshots, ZoomedPage)
{
    auto picker = openPicker(0);
    PVPhotoBrowser *browser = picker->photoBrowser().get();
    choose(browser, 1);
    browser->setCurrentPhotoIndex(1);
    browser->hideGrid();
    settle();
    ASSERT_TRUE(waitForLibrary());
    PVZoomingScrollView *page = browser->pageDisplayedAtIndex(1);
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->photoImageView()->image().isNull());
    // The fit scale is recorded to show that the taps zoom in past it.
    const double fit = page->zoomScale();
    // Two taps at one point with no manual time passing between them.
    page->tapAt(QPointF(180, 300));
    page->tapAt(QPointF(180, 300));
    EXPECT_GT(page->zoomScale(), fit);
    kit::test::screenshotIfAsked(&window);
}

TEST_F(PickerScreenshots, LimitAlert)
{
    // For this test only, real widget dialogs replace the recording presenter, so the alert is a
    // DialogView that can be found and drawn.
    kit::test::ScopedService<kit::DialogPresenter> realDialogs(std::make_shared<kit::WidgetDialogPresenter>());
    // Eight held leaves room for one: index 2 is taken, index 4 is refused.
    auto picker = openPicker(8);
    PVPhotoBrowser *browser = picker->photoBrowser().get();
    choose(browser, 2);
    choose(browser, 4); // one too many
    settle();
    EXPECT_EQ(browser->doneCustomerButton()->title(), "完成(9/9)");
    QList<kit::DialogView *> alerts = kit::WidgetDialogPresenter::host()->findChildren<kit::DialogView *>();
    // Closed or hidden dialogs are dropped, so only the alert now on screen is counted.
    alerts.removeIf([](const kit::DialogView *d) { return d->isClosed() || !d->isVisible(); });
    ASSERT_EQ(alerts.size(), 1) << "the refused choice shows the limit";
    EXPECT_EQ(alerts.first()->message(), "证据图片最多可选9张图片");
    kit::test::screenshotIfAsked(&window);
}

// Traced below, these three sizes yield a portrait grid at 375 × 667 and a landscape grid at 1280
// × 1024.
const QSize kWindowSizes[] = {{375, 667}, {800, 900}, {1280, 1024}};

QString sizeTag(const QSize &size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

TEST_F(PickerScreenshots, ThePickersPagesFollowTheWindowAtEverySize)
{
    auto picker = openPicker(2);
    PVPhotoBrowser *browser = picker->photoBrowser().get();
    for (int i : {0, 3}) choose(browser, i);
    for (const QSize &size : kWindowSizes) {
        const QString tag = sizeTag(size);
        window.resize(size);
        settle();
        ASSERT_TRUE(waitForLibrary());

        // The grid: thumbnails across the whole width, four or five to a line.
        kit::GridView *grid = browser->gridController()->collectionView();
        EXPECT_EQ(grid->width(), size.width()) << qPrintable(tag);
        // The grid's own shape, not the window's, picks the layout.
        const bool portrait = grid->height() >= grid->width();
        const int columns = portrait ? 4 : 5, margin = portrait ? 5 : 0, gutter = portrait ? 5 : 2;
        // At 375 wide in portrait: (375 − 5·3 − 2·5) / 4 = 87.5, floored to 87; at 1280 in
        // landscape: (1280 − 2·4) / 5 = 254.4, floored to 254.
        EXPECT_EQ(grid->itemSize().width(), std::floor((size.width() - gutter * (columns - 1) - 2 * margin) / double(columns)))
            << qPrintable(tag);
        EXPECT_EQ(kit::test::clippedControls(&window), QStringList()) << qPrintable(tag);
        kit::test::screenshotIfAsked(&window, "grid-" + tag);

        // A page: the picture whole and centred on the page the window gives (at its own size
        // when it is smaller).
        browser->setCurrentPhotoIndex(1);
        browser->hideGrid();
        settle();
        ASSERT_TRUE(waitForLibrary());
        PVZoomingScrollView *page = browser->pageDisplayedAtIndex(1);
        ASSERT_TRUE(page) << qPrintable(tag);
        EXPECT_EQ(page->width(), size.width()) << qPrintable(tag);
        const QRectF picture = page->photoImageView()->frame();
        // The picture may overhang the page's bounds by at most one pixel on each side.
        EXPECT_TRUE(QRectF(QPointF(0, 0), page->bounds().size()).adjusted(-1, -1, 1, 1).contains(picture)) << qPrintable(tag);
        EXPECT_NEAR(picture.center().x(), page->width() / 2.0, 1) << qPrintable(tag);
        EXPECT_NEAR(picture.center().y(), page->height() / 2.0, 1) << qPrintable(tag);
        EXPECT_EQ(kit::test::clippedControls(&window), QStringList()) << qPrintable(tag);
        kit::test::screenshotIfAsked(&window, "page-" + tag);
        // Each size's loop starts and ends on the grid, since the grid check runs first.
        browser->doneButtonPressed(); // back to the grid
        settle();
    }

    // The same window sizes are then applied to the album list.
    picker->backButtonClicked(nullptr);
    auto *stack = qobject_cast<kit::NavigationController *>(host->presentedPage());
    ASSERT_TRUE(stack);
    ASSERT_TRUE(kit::test::waitFor([&] { return stack->pages().size() == 2; }));
    auto *list = qobject_cast<ZQBidAlbumViewController *>(stack->topPage());
    ASSERT_TRUE(list);
    for (const QSize &size : kWindowSizes) {
        const QString tag = sizeTag(size);
        window.resize(size);
        settle();
        ASSERT_TRUE(waitForLibrary());
        EXPECT_EQ(list->tableView()->width(), size.width()) << qPrintable(tag);
        EXPECT_EQ(kit::test::clippedControls(&window), QStringList()) << qPrintable(tag);
        kit::test::screenshotIfAsked(&window, "albums-" + tag);
    }
}

TEST_F(PickerScreenshots, TheRefusedPickerExplainsItselfAtEverySize)
{
    // Access is denied before the picker is made, and it is given no assets.
    library->setAuthorizationStatus(kit::PhotoAuthorization::Denied);
    auto picker = std::make_shared<ZQBidPhotoPicker>(QList<kit::AssetPtr>());
    picker->setPickerController(host.get());
    settle();
    auto *notice = qobject_cast<ZQBidPhotoAccessView *>(picker->photoBrowser()->noPhotosView());
    ASSERT_TRUE(notice);
    for (const QSize &size : kWindowSizes) {
        const QString tag = sizeTag(size);
        window.resize(size);
        settle();
        EXPECT_EQ(notice->width(), size.width()) << qPrintable(tag);
        ASSERT_TRUE(notice->allowButton());
        EXPECT_TRUE(notice->allowButton()->isVisible());
        // The allow button must stay centred within a pixel at every width.
        EXPECT_NEAR(QRectF(notice->allowButton()->geometry()).center().x(), size.width() / 2.0, 1) << qPrintable(tag);
        EXPECT_EQ(kit::test::clippedControls(&window), QStringList()) << qPrintable(tag);
        kit::test::screenshotIfAsked(&window, "refused-" + tag);
    }
}

TEST_F(PickerScreenshots, TheEvidenceGridFollowsTheWindowAtEverySize)
{
    // The return page with an empty order id, pushed without animation, stands alone here with no
    // picker.
    auto page = kit::make<ZQBidCancelOrderViewController>(QString());
    nav->pushPage(page, false);
    settle();
    QList<QImage> pictures;
    for (int i = 0; i < 5; ++i) pictures << scene(i, QSize(400, 300));
    // Five pictures handed to the page as a finished pick would hand them over.
    page->assetsDidPicked(pictures);
    for (const QSize &size : kWindowSizes) {
        const QString tag = sizeTag(size);
        window.resize(size);
        settle();
        ZQBidMediaControl *grid = page->mediaControl();
        // The evidence grid is 30 narrower than the window at each size.
        EXPECT_EQ(grid->QWidget::width(), size.width() - 30) << qPrintable(tag);
        // At 375 wide: (375 − 30 − 35) / 4 = 77 by integer division, capped by kMaxTileSide; the
        // second tile then starts at 14 + 77.
        const int side = int(std::min<quint64>(ZQBidMediaControl::kMaxTileSide, (size.width() - 30 - 35) / 4));
        EXPECT_EQ(grid->imageViewAtIndex(1)->geometry(), QRect(14 + side, 0, side, side)) << qPrintable(tag);
        EXPECT_EQ(kit::test::clippedControls(grid), QStringList()) << qPrintable(tag);
        kit::test::screenshotIfAsked(&window, "evidence-" + tag);
    }
}

} // namespace
} // namespace photostest
