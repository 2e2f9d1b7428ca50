/*
 * Tests extras of the photo browser: caption bars laid out over the toolbar, the share sheet with
 * its delayed overlay, its open, copy and save actions, and video items handed to a movie player.
 * Timing is driven by the fixture's time.advance and settle, so delays are checked on either side
 * of their threshold.
 */
#include "photos/PhotosFixture.h"

#include "photos/browser/PVCaptionView.h"

#include "kit/core/Paths.h"
#include "kit/media/MoviePlayerPage.h"
#include "kit/media/ShareSheet.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Label.h"
#include "support/RecordingUrlOpener.h"

#include <QClipboard>
#include <QMediaPlayer>
#include <QGuiApplication>
#include <QMimeData>

// The browser's captions, its share button with the desktop's share sheet and the overlay of a
// slow sheet, and video items played in the movie player.

namespace photostest {
namespace {

using M = PVPhotoBrowserDelegateMethod;

class BrowserExtras : public PhotosTest {
protected:
    // The browser holds a pointer to items, which must outlive it. With the grid disabled, it
    // opens straight on a photo page.
    std::shared_ptr<PVPhotoBrowser> openOn(ItemsDelegate &items)
    {
        auto browser = std::make_shared<PVPhotoBrowser>(&items);
        browser->setEnableGrid(false);
        showBrowser(browser);
        return browser;
    }
    static int overlaysOn(PVPhotoBrowser *browser) { return int(kit::Hud::huds(browser->view()).size()); }
};

TEST_F(BrowserExtras, ACaptionBarGrowsWithItsTextAndSitsAboveTheToolbar)
{
    ItemsDelegate items(2, {});
    auto captioned = std::static_pointer_cast<PVPhoto>(items.photos[0]);
    // Repeated eight times, the caption is too long for one line, forcing the bar to grow.
    captioned->setCaption(QString("客户现场照片：").repeated(8));
    auto browser = openOn(items);
    ASSERT_TRUE(browser->isToolbarShown()) << "the share button is in the toolbar";
    PVZoomingScrollView *page = browser->pageDisplayedAtIndex(0);
    auto *caption = qobject_cast<PVCaptionView *>(page->captionView());
    ASSERT_TRUE(caption);
    const QFontMetricsF metrics(caption->label()->font());
    EXPECT_GT(caption->frame().height(), metrics.lineSpacing() * 2 + 20) << "wrapped on several lines";
    // The bar's bottom edge must end 44 points above 603, so it sits over the toolbar instead of
    // under it.
    EXPECT_EQ(caption->frame().bottom(), 603 - 44);
    EXPECT_EQ(caption->frame().width(), 375);

    // No caption: no bar. Made directly for such an item, the bar shows one blank.
    swipeTo(browser.get(), 1);
    EXPECT_FALSE(browser->pageDisplayedAtIndex(1)->captionView());
    // A caption view made for an item with no caption shows a single space and keeps the width it
    // is offered.
    PVCaptionView direct(items.photos[1]);
    EXPECT_EQ(direct.label()->text(), " ");
    EXPECT_EQ(direct.sizeThatFits({300, 0}).width(), 300);
}

TEST_F(BrowserExtras, ASlowShareSheetGetsTheOverlayAfterTwoSecondsUntilItCompletes)
{
    ItemsDelegate items(2, {});
    auto browser = openOn(items);
    ASSERT_TRUE(browser->actionButton()->isEnabled());
    browser->actionButton()->trigger();
    kit::ShareSheet *sheet = browser->activityViewController();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // The overlay appears only once the sheet has been open between 1.9 and 2.1 seconds.
    time.advance(1.9);
    EXPECT_EQ(overlaysOn(browser.get()), 0);
    time.advance(0.2);
    EXPECT_EQ(overlaysOn(browser.get()), 1);
    time.advance(30);
    EXPECT_FALSE(browser->areControlsHidden()) << "the controls stay while the sheet is open";

    // Copy completes the sheet: the browser drops it, and the clipboard holds the item's 300 × 400
    // image.
    sheet->perform(kit::ShareSheet::Action::Copy);
    EXPECT_FALSE(browser->activityViewController());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(300, 400));
    time.advance(1.1);
    settle();
    EXPECT_EQ(overlaysOn(browser.get()), 0);

    // Completed within 2 s: never an overlay.
    browser->actionButton()->trigger();
    // Cancelled after one second, the sheet completes before the two-second delay, so no overlay
    // ever appears.
    time.advance(1);
    browser->activityViewController()->cancel();
    time.advance(5);
    EXPECT_EQ(overlaysOn(browser.get()), 0);
}

TEST_F(BrowserExtras, OpenWritesAPrivateCopyForTheDefaultProgram)
{
    kit::test::RecordingUrlOpener opener;
    ItemsDelegate items(1, {});
    auto browser = openOn(items);
    browser->actionButton()->trigger();
    bool completed = false;
    browser->activityViewController()->perform(kit::ShareSheet::Action::Open);
    ASSERT_EQ(opener->opened.size(), 1);
    const QString path = opener->opened[0].toLocalFile();
    EXPECT_TRUE(path.startsWith(kit::Paths::temp()));
    EXPECT_EQ(QImage(path).size(), QSize(300, 400));
    // 0600 lets only the owner read and write the copy.
    EXPECT_EQ(kit::test::posixMode(path), 0600);
    Q_UNUSED(completed);

    // Save a Copy asks where, and writes there.
    browser->actionButton()->trigger();
    kit::ShareSheet *sheet = browser->activityViewController();
    // Save a Copy writes nothing until a place is chosen in the save dialog; saveCopyTo writes
    // there and completes the sheet.
    sheet->perform(kit::ShareSheet::Action::SaveCopy);
    ASSERT_TRUE(sheet->saveDialog());
    EXPECT_TRUE(sheet->saveCopyTo(folder.file("copy.png")));
    EXPECT_EQ(QImage(folder.file("copy.png")).size(), QSize(300, 400));
    EXPECT_FALSE(browser->activityViewController());
}

TEST_F(BrowserExtras, AVideoPlaysInThePlayerAndAFailedOneClosesASecondLater)
{
    folder.addVideo("clip.mp4", day(1));
    const auto video = library->fetchAssets(nullptr, kit::AssetMediaType::Video, kit::AssetOrder::NewestFirst).first();
    ItemsDelegate items(2, {});
    items.photos[0] = PVPhoto::photoWithAsset(video, QSizeF(500, 500));
    auto browser = openOn(items);
    ASSERT_TRUE(waitForLibrary());
    PVZoomingScrollView *page = browser->pageDisplayedAtIndex(0);
    ASSERT_TRUE(page->displayingVideo());
    auto *play = qobject_cast<kit::Button *>(page->playButton());
    ASSERT_TRUE(play);
    // Sharing is turned off while a video item is shown.
    EXPECT_FALSE(browser->actionButton()->isEnabled()) << "a video is not shared";

    play->touchUpInside();
    EXPECT_TRUE(browser->currentVideoLoadingIndicator());
    ASSERT_TRUE(kit::test::spinUntil([&] { return qobject_cast<kit::MoviePlayerPage *>(browser->presentedPage()); }));
    auto *player = qobject_cast<kit::MoviePlayerPage *>(browser->presentedPage());
    EXPECT_EQ(player->contentUrl(), QUrl::fromLocalFile(video->path));
    ASSERT_TRUE(player->player());
    // The file is no film: the player reports an error (reported here for a backend that has not
    // yet), and it goes a second later.
    if (!player->hasFinished()) {
        auto *media = qobject_cast<QMediaPlayer *>(player->player());
        ASSERT_TRUE(media);
        emit media->errorOccurred(QMediaPlayer::FormatError, QStringLiteral("not a film"));
    }
    EXPECT_TRUE(player->hasFinished());
    EXPECT_FALSE(browser->currentVideoPlayerViewController());
    // After the failure, the browser no longer holds a player controller or a current video index.
    EXPECT_EQ(browser->currentVideoIndex(), PVPhotoBrowser::kNoIndex);
    // The failed player stays presented at 0.9 seconds and is gone by 1.1 seconds.
    time.advance(0.9);
    EXPECT_EQ(browser->presentedPage(), player);
    time.advance(0.2);
    settle();
    EXPECT_FALSE(browser->presentedPage());
}

} // namespace
} // namespace photostest
