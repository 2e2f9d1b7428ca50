#include "photos/PhotosFixture.h"

#include "photos/picker/ZQBidAlbumViewController.h"
#include "photos/picker/ZQBidPhotoPicker.h"
#include "photos/picker/ZQPhotoBrowserAssetsHelper.h"

#include "kit/ui/Screenshot.h"
#include "kit/ui/dialogs/DialogView.h"
#include "kit/ui/dialogs/WidgetDialogPresenter.h"
#include "kit/ui/pages/NavigationController.h"
#include "support/Screenshots.h"

#include <QPainter>

// The evidence picker's screens at 375 × 667, written as PNGs when BELVIX_SCREENSHOT_DIR is set:
// the album list, the grid with choices, a zoomed page, the limit alert.

namespace photostest {
namespace {

class PickerScreenshots : public PhotosTest {
protected:
    PickerScreenshots()
    {
        for (int i = 0; i < 14; ++i) {
            const QString album = i < 6 ? "工地" : i < 10 ? "客户现场" : "Camera";
            folder.addFile(QStringLiteral("%1/IMG_%2.jpg").arg(album).arg(i),
                           kit::test::jpegWithOrientation(scene(i, i % 3 == 0 ? QSize(900, 1200) : QSize(1200, 900)),
                                                          i % 3 == 0 ? 6 : 0),
                           day(i));
        }
        host = kit::make<ZQBaseViewController>();
        host->setTitle(QStringLiteral("申请退单"));
        show(host);
    }
    // Something like a photo of a room being done up: a wall, a floor, a window, a label. A
    // picture stored on its side (EXIF 6) is drawn turned the other way, so it shows upright.
    static QImage scene(int i, const QSize &stored)
    {
        const bool onItsSide = stored.width() < stored.height();
        const QSize upright = onItsSide ? stored.transposed() : stored;
        QImage image(upright, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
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
        font.setPixelSize(h / 12);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, h * 0.8, w, h * 0.15), Qt::AlignCenter, QStringLiteral("现场照片 %1").arg(i + 1));
        p.end();
        if (!onItsSide) return image;
        // Stored turned a quarter to the left; the reader turns it back by the tag.
        return image.transformed(QTransform().rotate(-90));
    }

    std::shared_ptr<ZQBidPhotoPicker> openPicker(int held)
    {
        QList<kit::AssetPtr> assets;
        ZQPhotoBrowserAssetsHelper::sharedInstance()->loadAssetsTypeWithBlock(1, [&](const auto &list) { assets = list; });
        EXPECT_TRUE(kit::test::waitFor([&] { return !assets.isEmpty(); }));
        auto picker = std::make_shared<ZQBidPhotoPicker>(assets);
        picker->setMaxPickNum(9 - held);
        picker->setPickerController(host.get());
        settle();
        EXPECT_TRUE(waitForLibrary());
        return picker;
    }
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
    EXPECT_EQ(browser->doneCustomerButton()->title(), "完成(5/9)");
    EXPECT_EQ(picker->naviController()->navigationBar()->displayedTitle(), "相册");
    kit::test::screenshotIfAsked(&window);
}

TEST_F(PickerScreenshots, AlbumList)
{
    auto picker = openPicker(0);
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
    const double fit = page->zoomScale();
    page->tapAt(QPointF(180, 300));
    page->tapAt(QPointF(180, 300));
    EXPECT_GT(page->zoomScale(), fit);
    kit::test::screenshotIfAsked(&window);
}

TEST_F(PickerScreenshots, LimitAlert)
{
    kit::test::ScopedService<kit::DialogPresenter> realDialogs(std::make_shared<kit::WidgetDialogPresenter>());
    auto picker = openPicker(8);
    PVPhotoBrowser *browser = picker->photoBrowser().get();
    choose(browser, 2);
    choose(browser, 4); // one too many
    settle();
    EXPECT_EQ(browser->doneCustomerButton()->title(), "完成(9/9)");
    QList<kit::DialogView *> alerts = kit::WidgetDialogPresenter::host()->findChildren<kit::DialogView *>();
    alerts.removeIf([](const kit::DialogView *d) { return d->isClosed() || !d->isVisible(); });
    ASSERT_EQ(alerts.size(), 1) << "the refused choice shows the limit";
    EXPECT_EQ(alerts.first()->message(), "证据图片最多可选9张图片");
    kit::test::screenshotIfAsked(&window);
}

} // namespace
} // namespace photostest
