/*
 * Tests PhotoLibrary on a temporary folder that PhotoFolder fills with dated pictures, videos and
 * other files, along with the image helpers encodeJpeg, decodeImage and scaledImageSize. The
 * fixture points a new library at the folder and marks it authorized, so most tests can read at
 * once. The authorization tests set the status back to NotDetermined and answer a recorded dialog.
 * Image requests and playable addresses answer through callbacks, which the tests wait for with
 * waitFor or spinUntil before checking.
 */
#include "kit/media/ImageDecoding.h"
#include "kit/media/PhotoLibrary.h"

#include "support/PhotoFixtures.h"
#include "support/ProcessEvents.h"
#include "support/RecordingDialogPresenter.h"
#include "support/ScopedService.h"
#include "support/TempRoot.h"

#include <QImageReader>
#include <QTimeZone>

#include <gtest/gtest.h>

// The folder-backed photo library on a temporary folder of generated pictures (with EXIF
// orientations) and video files.
namespace {

using kit::AssetMediaType;
using kit::AssetOrder;
using kit::PhotoAuthorization;

// Each file gets a fixed UTC time at ten o'clock on day d of one month, so d alone sets the order
// of creation dates.
QDateTime libraryDay(int d) { return QDateTime(QDate(2024, 5, d), QTime(10, 0), Qt::UTC); }

// Only file names are compared, so expectations do not depend on where the temporary folder lies.
QStringList assetNames(const QList<kit::AssetPtr> &assets)
{
    QStringList list;
    for (const auto &a : assets) list << QFileInfo(a->path).fileName();
    return list;
}

class PhotoLibraryTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so root and folder exist when the body runs, and the
    // library then reads folder.path() without asking.
    PhotoLibraryTest()
    {
        library->setRootFolder(folder.path());
        library->setAuthorizationStatus(PhotoAuthorization::Authorized);
    }
    // Turns requestImage's callback into a return value: it waits until the callback has set
    // answered, and returns a null image if that never happens.
    QImage requestNow(const kit::AssetPtr &asset, const QSize &target, kit::ImageContentMode mode)
    {
        QImage result;
        bool answered = false;
        library->requestImage(asset, target, mode, [&](const QImage &image) {
            result = image;
            answered = true;
        });
        EXPECT_TRUE(kit::test::waitFor([&] { return answered; }));
        return result;
    }

    kit::test::TempRoot root;
    kit::test::PhotoFolder folder;
    std::shared_ptr<kit::PhotoLibrary> library = std::make_shared<kit::PhotoLibrary>();
};

// Albums are "All Photos" followed by each folder that directly holds a picture or video, titled
// by its path below the root.
TEST_F(PhotoLibraryTest, AlbumsAreTheWholeLibraryAndEachFolderWithMediaInAStableOrder)
{
    folder.addPhoto("root.jpg", {40, 30}, libraryDay(1));
    folder.addPhoto("Trips/2024/beach.jpg", {40, 30}, libraryDay(2));
    folder.addPhoto("apples/a.png", {40, 30}, libraryDay(3));
    folder.addVideo("Clips/clip.mp4", libraryDay(4));
    folder.addFolder("Empty");
    folder.addFile("Notes/readme.txt", "text");
    folder.addPhoto(".hidden/secret.jpg", {40, 30}, libraryDay(5));
    folder.addPhoto("Trips/.thumb.jpg", {40, 30}, libraryDay(5));

    // "Empty" holds nothing and "Notes" only a text file, so neither becomes an album; "apples"
    // sorts before "Clips".
    const auto albums = library->fetchCollections();
    QStringList titles;
    for (const auto &a : albums) titles << a->title;
    // "Trips" itself holds no file of its own; hidden ones are no albums; case does not sort.
    EXPECT_EQ(titles, QStringList({"All Photos", "apples", "Clips", "Trips/2024"}));
    EXPECT_EQ(albums.first()->kind, kit::AssetCollection::Kind::AllPhotos);

    // Newest first by day: clip (4), a (3), beach (2), root (1). The hidden pictures dated day 5
    // are missing, so hidden files are left out of the library itself, not only out of the album
    // list.
    EXPECT_EQ(assetNames(library->fetchAssets(albums.first(), std::nullopt, AssetOrder::NewestFirst)),
              QStringList({"clip.mp4", "a.png", "beach.jpg", "root.jpg"}));
    // albums.last() is "Trips/2024", whose only file is beach.jpg.
    EXPECT_EQ(assetNames(library->fetchAssets(albums.last(), std::nullopt, AssetOrder::NewestFirst)), QStringList({"beach.jpg"}));
}

TEST_F(PhotoLibraryTest, AssetsOfAKindComeNewestOrOldestFirst)
{
    folder.addPhoto("b.jpg", {40, 30}, libraryDay(2));
    folder.addPhoto("a.jpg", {40, 30}, libraryDay(2)); // the same time: by path
    folder.addPhoto("sub/c.JPG", {40, 30}, libraryDay(5));
    folder.addVideo("v.mov", libraryDay(3));
    folder.addFile("d.txt", "no picture", libraryDay(9));

    // A null collection means the whole library. Equal times fall back to the path, ascending in
    // both directions, so a.jpg stays before b.jpg whether the newest or the oldest comes first.
    // ".JPG" counts as a picture, and d.txt is no asset although it is the newest file.
    EXPECT_EQ(assetNames(library->fetchAssets(nullptr, AssetMediaType::Image, AssetOrder::NewestFirst)),
              QStringList({"c.JPG", "a.jpg", "b.jpg"}));
    EXPECT_EQ(assetNames(library->fetchAssets(nullptr, AssetMediaType::Image, AssetOrder::OldestFirst)),
              QStringList({"a.jpg", "b.jpg", "c.JPG"}));
    EXPECT_EQ(assetNames(library->fetchAssets(nullptr, AssetMediaType::Video, AssetOrder::NewestFirst)), QStringList({"v.mov"}));
    // Without a media type, pictures and videos share one order: c (5), v (3), then a and b (2).
    const auto all = library->fetchAssets(nullptr, std::nullopt, AssetOrder::NewestFirst);
    EXPECT_EQ(assetNames(all), QStringList({"c.JPG", "v.mov", "a.jpg", "b.jpg"}));
    EXPECT_EQ(all[1]->mediaType, AssetMediaType::Video);
    EXPECT_EQ(all[0]->creationDate, libraryDay(5));
}

TEST_F(PhotoLibraryTest, NothingIsReadBeforeTheMerchantAllowedItAndTheQuestionComesOnce)
{
    folder.addPhoto("a.jpg", {40, 30}, libraryDay(1));
    kit::test::RecordingDialogs dialogs;
    // Until access is granted nothing is read: both fetches give empty lists rather than an error.
    library->setAuthorizationStatus(PhotoAuthorization::NotDetermined);
    EXPECT_TRUE(library->fetchCollections().isEmpty());
    EXPECT_TRUE(library->fetchAssets(nullptr, std::nullopt, AssetOrder::NewestFirst).isEmpty());

    QList<PhotoAuthorization> answers;
    // Two callers ask while the question is open; one dialog is shown, and its answer goes to
    // both.
    library->requestAuthorization([&](PhotoAuthorization s) { answers << s; });
    library->requestAuthorization([&](PhotoAuthorization s) { answers << s; });
    ASSERT_EQ(dialogs->shown.size(), 1) << "one question for every caller waiting";
    EXPECT_EQ(dialogs->shown[0].buttons, QStringList({"Don't Allow", "OK"}));
    EXPECT_FALSE(dialogs->shown[0].message.contains(QDir::toNativeSeparators(folder.path())))
        << "the question names no folder path: " << qPrintable(dialogs->shown[0].message);
    // Index 1 is "OK": access is granted and the next fetch sees a.jpg.
    dialogs->tap(1);
    EXPECT_EQ(answers, QList<PhotoAuthorization>({PhotoAuthorization::Authorized, PhotoAuthorization::Authorized}));
    EXPECT_EQ(library->fetchAssets(nullptr, std::nullopt, AssetOrder::NewestFirst).size(), 1);

    // Stored: a library made later (the next run) does not ask again.
    auto next = std::make_shared<kit::PhotoLibrary>();
    // The status and root folder were stored, so a new library starts authorized on the same
    // folder and answers requestAuthorization without a dialog.
    EXPECT_EQ(next->authorizationStatus(), PhotoAuthorization::Authorized);
    EXPECT_EQ(next->rootFolder(), folder.path());
    next->requestAuthorization([&](PhotoAuthorization s) { answers << s; });
    EXPECT_TRUE(kit::test::spinUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(dialogs->shown.size(), 1);
}

TEST_F(PhotoLibraryTest, ARefusalOrARestrictionIsKeptAndGivenWithoutAsking)
{
    kit::test::RecordingDialogs dialogs;
    library->setAuthorizationStatus(PhotoAuthorization::NotDetermined);
    PhotoAuthorization answer = PhotoAuthorization::NotDetermined;
    library->requestAuthorization([&](PhotoAuthorization s) { answer = s; });
    // Index 0 is "Don't Allow": the caller gets Denied, and the library keeps it.
    dialogs->tap(0);
    EXPECT_EQ(answer, PhotoAuthorization::Denied);
    EXPECT_EQ(library->authorizationStatus(), PhotoAuthorization::Denied);

    // A Restricted status is handed to the caller without a dialog, so the count of questions
    // shown stays at one.
    library->setAuthorizationStatus(PhotoAuthorization::Restricted);
    answer = PhotoAuthorization::NotDetermined;
    library->requestAuthorization([&](PhotoAuthorization s) { answer = s; });
    EXPECT_TRUE(kit::test::spinUntil([&] { return answer == PhotoAuthorization::Restricted; }));
    EXPECT_EQ(dialogs->shown.size(), 1);
}

TEST_F(PhotoLibraryTest, AFileLinkCountsOnlyWhenItLeadsToAPictureInsideTheLibrary)
{
    // inside is a real picture within the library, the target of the link Links/beach-again.jpg.
    const QString inside = folder.addPhoto("Trips/beach.jpg", {40, 30}, libraryDay(2));
    // A picture elsewhere on the disk, and one in a folder whose name merely starts like the root's.
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath("secret.jpg");
    ASSERT_TRUE(kit::test::writeDatedFile(secret, kit::test::jpegWithOrientation(kit::test::markedPicture({40, 30}), 0),
                                          libraryDay(3)));
    // The sibling folder lies beside the temporary folder, not in it, so its destructor removes
    // it. Its path begins with the root's path text, which a check by string prefix alone would
    // take as inside.
    const struct Sibling {
        QString path;
        ~Sibling() { QDir(path).removeRecursively(); }
    } siblingFolder{folder.path() + "-old"};
    const QString sibling = siblingFolder.path + "/near.jpg";
    ASSERT_TRUE(kit::test::writeDatedFile(sibling, kit::test::jpegWithOrientation(kit::test::markedPicture({40, 30}), 0),
                                          libraryDay(4)));
    ASSERT_TRUE(QDir().mkpath(folder.file("Links")));
    ASSERT_TRUE(QFile::link(secret, folder.file("Links/secret.jpg")));
    ASSERT_TRUE(QFile::link(sibling, folder.file("Links/near.jpg")));
    ASSERT_TRUE(QFile::link(inside, folder.file("Links/beach-again.jpg")));
    ASSERT_TRUE(QDir().mkpath(folder.file("Away")));
    ASSERT_TRUE(QFile::link(secret, folder.file("Away/only.jpg")));

    QStringList paths;
    for (const auto &asset : library->fetchAssets(nullptr, std::nullopt, AssetOrder::NewestFirst)) paths << asset->path;
    // Only the picture in Trips and the link to it count, and both report the picture's own path,
    // so the list holds inside twice; the links to secret.jpg and near.jpg are dropped.
    EXPECT_EQ(paths, QStringList({inside, inside})) << "the link inside the library names the picture it leads to";

    QStringList albums;
    for (const auto &album : library->fetchCollections()) albums << album->title;
    // mid(1) skips the whole-library album at index 0.
    EXPECT_EQ(albums.mid(1), QStringList({"Links", "Trips"})) << "a folder holding only a link out of the library is no album";
    const auto links = library->fetchCollections().at(1);
    ASSERT_EQ(links->title, "Links");
    // The Links album lists the linked picture under its real name, beach.jpg.
    EXPECT_EQ(assetNames(library->fetchAssets(links, std::nullopt, AssetOrder::NewestFirst)), QStringList({"beach.jpg"}));
}

TEST_F(PhotoLibraryTest, PicturesAreReadUprightAtTheFittingOrFillingSizeNeverLarger)
{
    // Each case decodes a 400x300 picture stored with one EXIF orientation. AspectFit fits the
    // picture inside the target and AspectFill covers it, never enlarging: fit 200x200 gives scale
    // 0.5, so 200x150; fill takes max(0.5, 0.667), so 267x200; 1000x1000 or an empty target leave
    // 400x300. Orientations 6 and 8 are quarter turns, so the upright picture is 300x400: fit
    // 200x200 gives 150x200, and fill 100x400 gives scale max(0.33, 1) = 1, so 300x400.
    struct Case {
        int orientation;
        QSize target;
        kit::ImageContentMode mode;
        QSize expected;
        const char *blueEdge; // where the picture's top band ends up
    };
    const Case cases[] = {
        {1, {200, 200}, kit::ImageContentMode::AspectFit, {200, 150}, "top"},
        {1, {200, 200}, kit::ImageContentMode::AspectFill, {267, 200}, "top"},
        {1, {1000, 1000}, kit::ImageContentMode::AspectFit, {400, 300}, "top"},
        {1, {}, kit::ImageContentMode::AspectFit, {400, 300}, "top"},
        {3, {200, 200}, kit::ImageContentMode::AspectFit, {200, 150}, "bottom"},
        {6, {200, 200}, kit::ImageContentMode::AspectFit, {150, 200}, "right"},
        {6, {100, 400}, kit::ImageContentMode::AspectFill, {300, 400}, "right"},
        {8, {200, 200}, kit::ImageContentMode::AspectFit, {150, 200}, "left"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " target " << c.target.width() << "x"
                                        << c.target.height());
        // Each case adds its own file and removes it at the end, so the only picture in the
        // library is the one this case wrote.
        const QString path = folder.addPhoto(QStringLiteral("o%1.jpg").arg(c.orientation), {400, 300}, libraryDay(1), c.orientation);
        const auto asset = library->fetchAssets(nullptr, AssetMediaType::Image, AssetOrder::NewestFirst).first();
        const QImage image = requestNow(asset, c.target, c.mode);
        ASSERT_EQ(image.size(), c.expected);
        // imageForAsset gives the same size directly, without a callback.
        EXPECT_EQ(library->imageForAsset(asset, c.target, c.mode).size(), c.expected);
        // The probe sits two or three pixels in from the edge where the top band should land:
        // orientation 1 keeps it at the top, 3 (a half turn) moves it to the bottom, 6 to the
        // right and 8 to the left. The centre must not be blue.
        const QPoint probe = QString(c.blueEdge) == "top"      ? QPoint(image.width() / 2, 2)
                             : QString(c.blueEdge) == "bottom" ? QPoint(image.width() / 2, image.height() - 3)
                             : QString(c.blueEdge) == "right"  ? QPoint(image.width() - 3, image.height() / 2)
                                                               : QPoint(2, image.height() / 2);
        EXPECT_GT(image.pixelColor(probe).blue(), 150);
        EXPECT_LT(image.pixelColor(image.width() / 2, image.height() / 2).blue(), 100);
        QFile::remove(path);
    }
}

TEST_F(PhotoLibraryTest, ACancelledRequestNeverAnswersAndVideosGiveAnAddressNotAPicture)
{
    // a.jpg's request is cancelled before any answer. b.jpg is answered with a picture, and the
    // video, which has no picture, with a null image.
    folder.addPhoto("a.jpg", {400, 300}, libraryDay(2));
    folder.addPhoto("b.jpg", {400, 300}, libraryDay(1));
    const QString clip = folder.addVideo("c.mp4", libraryDay(3));
    const auto assets = library->fetchAssets(nullptr, std::nullopt, AssetOrder::NewestFirst);
    ASSERT_EQ(assetNames(assets), QStringList({"c.mp4", "a.jpg", "b.jpg"}));

    QStringList answered;
    const auto cancelled = library->requestImage(assets[1], {100, 100}, kit::ImageContentMode::AspectFit,
                                                 [&](const QImage &) { answered << "a"; });
    library->requestImage(assets[2], {100, 100}, kit::ImageContentMode::AspectFit, [&](const QImage &image) {
        answered << (image.isNull() ? "b null" : "b");
    });
    library->requestImage(assets[0], {100, 100}, kit::ImageContentMode::AspectFit, [&](const QImage &image) {
        answered << (image.isNull() ? "video null" : "video");
    });
    library->cancelImageRequest(cancelled);
    // pendingRequestCount reaching 0 ends the work, and drainEvents then runs any callbacks still
    // queued, so a late answer to the cancelled request would show. Answers come in no fixed
    // order, hence the sort.
    EXPECT_TRUE(kit::test::waitFor([&] { return library->pendingRequestCount() == 0; }));
    kit::test::drainEvents();
    answered.sort();
    EXPECT_EQ(answered, QStringList({"b", "video null"}));

    QList<QUrl> urls;
    library->requestPlayableUrl(assets[0], [&](const QUrl &url) { urls << url; });
    library->requestPlayableUrl(assets[1], [&](const QUrl &url) { urls << url; });
    EXPECT_TRUE(kit::test::spinUntil([&] { return urls.size() == 2; }));
    // A video gives its file's URL, and a picture an empty QUrl.
    EXPECT_EQ(urls, QList<QUrl>({QUrl::fromLocalFile(clip), QUrl()}));
}

TEST(ImageDecoding, JpegEncodingFollowsTheQualityAndPutsTransparencyOnWhite)
{
    const QImage picture = kit::test::markedPicture({300, 200});
    // Lower quality gives fewer bytes for the same 300x200 picture, and an empty image encodes to
    // no bytes at all.
    const QByteArray small = kit::encodeJpeg(picture, 0.2);
    const QByteArray large = kit::encodeJpeg(picture, 0.9);
    ASSERT_FALSE(small.isEmpty());
    EXPECT_LT(small.size(), large.size());
    EXPECT_EQ(QImage::fromData(small, "JPEG").size(), QSize(300, 200));
    EXPECT_TRUE(kit::encodeJpeg(QImage(), 0.5).isEmpty());

    // JPEG has no alpha channel, so a fully transparent image must come back near white (lightness
    // above 245 of 255), not black.
    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QImage back = QImage::fromData(kit::encodeJpeg(clear, 1.0), "JPEG");
    EXPECT_GT(back.pixelColor(5, 5).lightness(), 245);
}

TEST(ImageDecoding, ABigPhotoIsScaledWhileItIsDecoded)
{
    // The reader is asked for the small size, so JPEG decodes at a fraction of the picture.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.jpg");
    // Stored as 4000x3000 with orientation 6, the picture is 3000x4000 upright; fitting 300x300
    // gives scale 0.075, so 225x300.
    ASSERT_TRUE(kit::test::writeDatedFile(path, kit::test::jpegWithOrientation(kit::test::markedPicture({4000, 3000}), 6), {}));
    const QImage thumb = kit::decodeImage(path, {300, 300}, kit::ImageContentMode::AspectFit);
    EXPECT_EQ(thumb.size(), QSize(225, 300));
    // Fill on 334x334 takes max(334/4000, 334/3000), about 0.1113, so 4000 becomes 445.3, then
    // 445, and 3000 becomes 334. Together with 266.7 becoming 267 above, sizes round to the
    // nearest pixel.
    EXPECT_EQ(kit::scaledImageSize({4000, 3000}, {334, 334}, kit::ImageContentMode::AspectFill), QSize(445, 334));
    // A missing file gives a null image, not an error.
    EXPECT_TRUE(kit::decodeImage(dir.filePath("missing.jpg"), {10, 10}, kit::ImageContentMode::AspectFit).isNull());
}

} // namespace
