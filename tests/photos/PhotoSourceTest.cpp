/*
 * Checks the PVPhoto item's load cycle: each load posts exactly one loading-did-end notification
 * on a later turn of the event loop. Asset loads go through the fixture's library and are tried
 * again after a failure, unloading lets a running request finish, and cancelling drops its answer.
 * The fixture subscribes once and records every sender, so each test drives loads, waits with
 * settle() or waitForLibrary(), then counts endings per item by pointer.
 */
#include "photos/PhotosFixture.h"

#include "kit/core/NotificationCenter.h"

// The browser's item: loading, its one did-end notification per load, unloading and cancelling.

namespace photostest {
namespace {

class PhotoSource : public PhotosTest {
protected:
    PhotoSource()
    {
        // The observation is held as a member for the fixture's lifetime, and the lambda captures
        // this, so ended receives every did-end notification posted during the test, from any
        // item.
        observation = kit::NotificationCenter::defaultCenter().observe(
            PVPHOTO_LOADING_DID_END_NOTIFICATION, [this](const kit::Notification &n) {
                ended << static_cast<const PVPhotoProtocol *>(n.sender);
            });
    }
    // Counts by raw pointer: an item appears in ended once for each notification it sent.
    int endsOf(const PVPhotoPtr &photo) const { return int(ended.count(photo.get())); }
    // Each call dates its file one day later than the last (day(files)), so the newest-first fetch
    // returns the picture just added; the second call adds p2.jpg on day 2 and gets that back, not
    // p1.jpg.
    kit::AssetPtr photoAsset(const QSize &size = {400, 300})
    {
        ++files;
        folder.addPhoto(QStringLiteral("p%1.jpg").arg(files), size, day(files));
        return library->fetchAssets(nullptr, kit::AssetMediaType::Image, kit::AssetOrder::NewestFirst).first();
    }

    QList<const PVPhotoProtocol *> ended;
    kit::Observation observation;
    int files = 0;
};

TEST_F(PhotoSource, EveryLoadEndsWithOneNotificationOneTurnLater)
{
    auto memory = PVPhoto::photoWithImage(solid({30, 20}, Qt::green));
    memory->loadUnderlyingImageAndNotify();
    EXPECT_EQ(memory->underlyingImage().size(), QSize(30, 20));
    EXPECT_EQ(endsOf(memory), 0) << "posted on the next turn of the event loop";
    settle();
    EXPECT_EQ(endsOf(memory), 1);
    // Loaded already: it completes again at once, with another notification.
    memory->loadUnderlyingImageAndNotify();
    settle();
    EXPECT_EQ(endsOf(memory), 2);

    // No source at all: a failure, shown blank by an item made plain.
    auto nothing = std::make_shared<PVPhoto>();
    // An item built with no source counts as empty, while one built from a null QImage does not;
    // only the former is the failure case tested below.
    EXPECT_TRUE(nothing->emptyImage());
    EXPECT_FALSE(PVPhoto::photoWithImage(QImage())->emptyImage());
    nothing->loadUnderlyingImageAndNotify();
    settle();
    EXPECT_EQ(endsOf(nothing), 1);
    // The failed load still notifies once, stores no image and clears the loading flag.
    EXPECT_TRUE(nothing->underlyingImage().isNull());
    EXPECT_FALSE(nothing->isLoading());
}

TEST_F(PhotoSource, AnAssetLoadsOnceAtItsTargetSizeAndAgainAfterAFailure)
{
    // Traced from the expectation below: the 500.25 target rounds up to 501 pixels, and 4000 ×
    // 3000 scaled to 501 wide is 375.75 high, expected as 376.
    auto item = PVPhoto::photoWithAsset(photoAsset({4000, 3000}), QSizeF(500.25, 500.25));
    EXPECT_FALSE(item->isVideo());
    item->loadUnderlyingImageAndNotify();
    item->loadUnderlyingImageAndNotify(); // while the first runs: nothing more
    // Still loading after both calls, since the decode answers from the library's threads.
    EXPECT_TRUE(item->isLoading());
    ASSERT_TRUE(waitForLibrary());
    // One ending for the two calls, so the repeated request added neither a load nor a
    // notification.
    EXPECT_EQ(endsOf(item), 1);
    EXPECT_EQ(item->underlyingImage().size(), QSize(501, 376)) << "fitted into the target, in pixels";

    // A file that is gone: the load fails, and the next request tries again.
    auto gone = PVPhoto::photoWithAsset(photoAsset(), QSizeF(100, 100));
    // Deleting the file behind an already fetched asset makes the library's read fail.
    QFile::remove(gone->asset()->path);
    gone->loadUnderlyingImageAndNotify();
    ASSERT_TRUE(waitForLibrary());
    EXPECT_EQ(endsOf(gone), 1);
    EXPECT_TRUE(gone->underlyingImage().isNull());
    // The failure stored nothing, so this request starts a new load rather than completing at once
    // as a loaded item does.
    gone->loadUnderlyingImageAndNotify();
    EXPECT_TRUE(gone->isLoading());
    ASSERT_TRUE(waitForLibrary());
    EXPECT_EQ(endsOf(gone), 2);
}

TEST_F(PhotoSource, UnloadingKeepsARunningLoadButCancellingDropsItsLateAnswer)
{
    auto kept = PVPhoto::photoWithAsset(photoAsset(), QSizeF(100, 100));
    kept->loadUnderlyingImageAndNotify();
    kept->unloadUnderlyingImage();
    // The unload clears the loading flag, yet the request stays with the library, and its answer
    // is still stored and notified.
    EXPECT_FALSE(kept->isLoading());
    ASSERT_TRUE(waitForLibrary());
    EXPECT_FALSE(kept->underlyingImage().isNull()) << "its picture is stored when it comes";
    EXPECT_EQ(endsOf(kept), 1);

    auto cancelled = PVPhoto::photoWithAsset(photoAsset(), QSizeF(100, 100));
    cancelled->loadUnderlyingImageAndNotify();
    // Kept to show that a request made after the cancel gets a different id.
    const auto firstRequest = cancelled->assetRequestID();
    EXPECT_NE(firstRequest, 0);
    cancelled->cancelAnyLoading();
    EXPECT_FALSE(cancelled->isLoading()) << "the loading state is cleared";
    EXPECT_EQ(cancelled->assetRequestID(), 0);
    ASSERT_TRUE(waitForLibrary());
    // The library did answer, but a cancelled request posts nothing and keeps no picture.
    EXPECT_EQ(endsOf(cancelled), 0);
    EXPECT_TRUE(cancelled->underlyingImage().isNull());
    // A request after the cancel loads anew.
    cancelled->loadUnderlyingImageAndNotify();
    EXPECT_NE(cancelled->assetRequestID(), firstRequest);
    ASSERT_TRUE(waitForLibrary());
    EXPECT_EQ(endsOf(cancelled), 1);
    EXPECT_FALSE(cancelled->underlyingImage().isNull());
}

TEST_F(PhotoSource, AVideoItemHandsOverItsFile)
{
    // The folder's only video, so it is the first video asset fetched.
    const QString clip = folder.addVideo("clip.mp4", day(1));
    const auto asset = library->fetchAssets(nullptr, kit::AssetMediaType::Video, kit::AssetOrder::NewestFirst).first();
    auto video = PVPhoto::photoWithAsset(asset, QSizeF(100, 100));
    EXPECT_TRUE(video->isVideo());
    QList<QUrl> urls;
    video->getVideoURL([&](const QUrl &url) { urls << url; });
    // An item of another source never answers.
    PVPhoto::photoWithImage(solid({10, 10}, Qt::red))->getVideoURL([&](const QUrl &url) { urls << url; });
    // After the video item answers, settle() gives any second answer a turn to arrive before the
    // list is compared with exactly one URL.
    EXPECT_TRUE(kit::test::spinUntil([&] { return !urls.isEmpty(); }));
    settle();
    EXPECT_EQ(urls, QList<QUrl>({QUrl::fromLocalFile(clip)}));
}

TEST_F(PhotoSource, ALocalFileIsReadOffTheMainThread)
{
    const QString path = folder.addPhoto("file.jpg", {120, 80}, day(1));
    auto item = PVPhoto::photoWithURL(QUrl::fromLocalFile(path));
    item->loadUnderlyingImageAndNotify();
    // The file is read on another thread, so the test waits for the notification instead of
    // relying on settle() alone.
    EXPECT_TRUE(kit::test::waitFor([&] { return endsOf(item) == 1; }));
    EXPECT_EQ(item->underlyingImage().size(), QSize(120, 80));
}

} // namespace
} // namespace photostest
