#pragma once

#include "photos/browser/PVPhotoProtocol.h"

#include "kit/media/Asset.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

// The app's one door to the photo library (kit::PhotoLibrary): access, the album list, the
// assets of a kind newest first, the browser's items at the sizes its pages and grid need, and
// the picture or video address of one asset.
//
//   ZQPhotoBrowserAssetsHelper::sharedInstance()->loadAssetsTypeWithBlock(1, kit::guard(this,
//       [this](const QList<kit::AssetPtr> &assets) { assets_ = assets; }));
//   auto pages = ZQPhotoBrowserAssetsHelper::photosFromAssets(assets_);
//
// Loads: asked for while access is not decided, the merchant is asked first (once); with access
// refused or restricted nothing is loaded and the block never runs. A load runs on the global
// thread pool and hands its result to the block once, on the main thread, and only when it found
// something (unless asked to deliver an empty list too); the album list is delivered empty too
// (no pictures folder, or no album holds a photo). Albums are listed when they hold a photo: the
// evidence picker deals in photos only.
//
// Sizes, square, with L the longer side of the screen (the main window) in points: pictures read
// for evidence 0.75 × L, the grid 0.5 × scale × L pixels; the browser's pages take at least the
// longer side the window can grow to on its screen, so that a page's picture reaches its edges
// however large the window is or becomes (a page never enlarges a picture). Main thread, except the asset readers given a size, which work on any
// thread.
class ZQPhotoBrowserAssetsHelper {
public:
    // Asset kinds of loadAssetsTypeWithBlock(); any other number loads every asset.
    static constexpr qint64 kPhotos = 1;
    static constexpr qint64 kVideos = 2;
    static constexpr qint64 kPhotosAndVideos = 3;

    using AlbumsBlock = std::function<void(const QList<kit::AssetCollectionPtr> &albums)>;
    using AssetsBlock = std::function<void(const QList<kit::AssetPtr> &assets)>;
    // Whether a load that finds nothing calls its block (with an empty list).
    enum class WhenEmpty { Skip, Deliver };

    static std::shared_ptr<ZQPhotoBrowserAssetsHelper> sharedInstance();

    void loadUserAlbumsWithBlock(AlbumsBlock block);
    void loadAssetsTypeWithBlock(qint64 type, AssetsBlock block, WhenEmpty whenEmpty = WhenEmpty::Skip);

    static QList<PVPhotoPtr> photosFromAssets(const QList<kit::AssetPtr> &assets);
    static QList<PVPhotoPtr> thumbsFromAssets(const QList<kit::AssetPtr> &assets);
    // A photo's picture (QImage) or a video's address (QUrl, later on the main thread); nothing
    // for anything else. The picture fits fullPhotoSize(); on a worker thread, pass that size,
    // taken on the main thread.
    static void resourcesFromAsset(const kit::AssetPtr &asset, const std::function<void(const QVariant &)> &complete);
    static void resourcesFromAsset(const kit::AssetPtr &asset, const QSizeF &photoSize,
                                   const std::function<void(const QVariant &)> &complete);
    // The picture fitting fullPhotoSize(), read now (null when it cannot be read); only for photos.
    static void imageFromAsset(const kit::AssetPtr &asset, const std::function<void(const QImage &)> &complete);
    static void imageFromAsset(const kit::AssetPtr &asset, const QSizeF &photoSize,
                               const std::function<void(const QImage &)> &complete);
    // Later, on the main thread; only for videos whose file is there.
    static void videoFromAsset(const kit::AssetPtr &asset, std::function<void(const QUrl &)> complete);
    // 1 photo, 2 video, 0 anything else.
    static int assetType(const kit::AssetPtr &asset);

    static QSizeF fullPhotoSize();
    static QSizeF thumbnailSize();
    static QSizeF pagePhotoSize();
    static QSizeF fullPhotoSizeFor(const QSizeF &screen);
    // For a window of size `screen` that can grow to `room`.
    static QSizeF pagePhotoSizeFor(const QSizeF &screen, const QSizeF &room);
    static QSizeF thumbnailSizeFor(const QSizeF &screen, double scale);

private:
    static void withAccess(std::function<void()> load);
};
