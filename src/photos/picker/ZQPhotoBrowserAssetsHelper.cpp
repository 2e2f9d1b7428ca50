/*
 * Turns the photo library into what the picker and browser use. It checks or requests access
 * before each load, fetches albums with images or all assets of one media type on a worker thread
 * and delivers them on the main thread. It sizes full pictures, page pictures and thumbnails from
 * the screen, and wraps assets as PVPhotos or reads them as images or playable video URLs. Loads
 * never call back while access is denied or restricted.
 */
#include "photos/picker/ZQPhotoBrowserAssetsHelper.h"

#include "photos/browser/PVPhoto.h"

#include "kit/core/Dispatch.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/ui/Display.h"
#include "kit/ui/windows/Screen.h"


#include <algorithm>
#include <cmath>

std::shared_ptr<ZQPhotoBrowserAssetsHelper> ZQPhotoBrowserAssetsHelper::sharedInstance()
{
    // Created on first use and kept from then on.
    static const auto instance = std::make_shared<ZQPhotoBrowserAssetsHelper>();
    return instance;
}

void ZQPhotoBrowserAssetsHelper::withAccess(std::function<void()> load)
{
    auto library = kit::PhotoLibrary::shared();
    // Authorized runs load now; NotDetermined asks and runs it only on an Authorized answer;
    // Restricted and Denied drop it, so the caller hears nothing.
    switch (library->authorizationStatus()) {
    case kit::PhotoAuthorization::Authorized:
        load();
        return;
    case kit::PhotoAuthorization::NotDetermined:
        library->requestAuthorization([load = std::move(load)](kit::PhotoAuthorization answer) {
            if (answer == kit::PhotoAuthorization::Authorized) load();
        });
        return;
    case kit::PhotoAuthorization::Restricted:
    case kit::PhotoAuthorization::Denied:
        return;
    }
}

void ZQPhotoBrowserAssetsHelper::loadUserAlbumsWithBlock(AlbumsBlock block)
{
    withAccess([block = std::move(block)] {
        // The fetch runs on a worker; the result is posted to the main thread.
        kit::dispatchBackground([block] {
            auto library = kit::PhotoLibrary::shared();
            const QList<kit::AssetCollectionPtr> all = library->fetchCollections();
            QList<kit::AssetCollectionPtr> albums;
            // An album counts only if it holds at least one image; empty and video-only albums are
            // left out.
            for (const auto &album : all)
                if (!library->fetchAssets(album, kit::AssetMediaType::Image, kit::AssetOrder::OldestFirst).isEmpty())
                    albums.append(album);
            kit::dispatchMain([block, albums] {
                if (block) block(albums);
            });
        });
    });
}

void ZQPhotoBrowserAssetsHelper::loadAssetsTypeWithBlock(qint64 type, AssetsBlock block, WhenEmpty whenEmpty)
{
    withAccess([type, block = std::move(block), whenEmpty] {
        kit::dispatchBackground([type, block, whenEmpty] {
            // kPhotos limits the fetch to images and kVideos to videos; any other type leaves kind
            // empty and passes no media type.
            std::optional<kit::AssetMediaType> kind;
            if (type == kPhotos) kind = kit::AssetMediaType::Image;
            if (type == kVideos) kind = kit::AssetMediaType::Video;
            const QList<kit::AssetPtr> assets = kit::PhotoLibrary::shared()->fetchAssets(nullptr, kind, kit::AssetOrder::NewestFirst);
            // With WhenEmpty::Skip an empty result is never delivered; with Deliver the block gets
            // the empty list.
            if (assets.isEmpty() && whenEmpty == WhenEmpty::Skip) return;
            kit::dispatchMain([block, assets] {
                if (block) block(assets);
            });
        });
    });
}

QSizeF ZQPhotoBrowserAssetsHelper::fullPhotoSizeFor(const QSizeF &screen)
{
    const double longer = std::max(screen.width(), screen.height());
    // A square three quarters of the screen's longer side: 1920 x 1080 gives 1440 x 1440.
    const double side = longer * 1.5 * 0.5;
    return QSizeF(side, side);
}

QSizeF ZQPhotoBrowserAssetsHelper::pagePhotoSizeFor(const QSizeF &screen, const QSizeF &room)
{
    // A picture whose longer side is at least the page's longer side fills the page one way.
    const double side = std::max({fullPhotoSizeFor(screen).width(), screen.width(), screen.height(), room.width(), room.height()});
    return QSizeF(side, side);
}

QSizeF ZQPhotoBrowserAssetsHelper::thumbnailSizeFor(const QSizeF &screen, double scale)
{
    const double longer = std::max(screen.width(), screen.height());
    // Half the longer side times the display scale: 1920 wide at scale 2 gives 1920 x 1920.
    const double side = scale * longer * 1.5 / 3;
    return QSizeF(side, side);
}

// These three read the current screen and display at each call.
QSizeF ZQPhotoBrowserAssetsHelper::fullPhotoSize() { return fullPhotoSizeFor(kit::Screen::size()); }

QSizeF ZQPhotoBrowserAssetsHelper::pagePhotoSize() { return pagePhotoSizeFor(kit::Screen::size(), kit::Screen::availableSize()); }

QSizeF ZQPhotoBrowserAssetsHelper::thumbnailSize() { return thumbnailSizeFor(kit::Screen::size(), kit::Display::scale()); }

QList<PVPhotoPtr> ZQPhotoBrowserAssetsHelper::photosFromAssets(const QList<kit::AssetPtr> &assets)
{
    // One size for every page photo; the result matches the assets one for one, in order.
    const QSizeF size = pagePhotoSize();
    QList<PVPhotoPtr> photos;
    photos.reserve(assets.size());
    for (const auto &asset : assets) photos.append(PVPhoto::photoWithAsset(asset, size));
    return photos;
}

QList<PVPhotoPtr> ZQPhotoBrowserAssetsHelper::thumbsFromAssets(const QList<kit::AssetPtr> &assets)
{
    const QSizeF size = thumbnailSize();
    QList<PVPhotoPtr> thumbs;
    thumbs.reserve(assets.size());
    for (const auto &asset : assets) thumbs.append(PVPhoto::photoWithAsset(asset, size));
    return thumbs;
}

void ZQPhotoBrowserAssetsHelper::resourcesFromAsset(const kit::AssetPtr &asset,
                                                    const std::function<void(const QVariant &)> &complete)
{
    resourcesFromAsset(asset, fullPhotoSize(), complete);
}

void ZQPhotoBrowserAssetsHelper::resourcesFromAsset(const kit::AssetPtr &asset, const QSizeF &photoSize,
                                                    const std::function<void(const QVariant &)> &complete)
{
    // Without a callback nothing is read. Images arrive as a QImage in the QVariant and videos as
    // a QUrl; any other asset gets no callback.
    if (!complete) return;
    switch (assetType(asset)) {
    case 1:
        // The image callback is taken by reference because imageFromAsset calls it before
        // returning; the video one is copied because the library answers through a callback of its
        // own.
        imageFromAsset(asset, photoSize, [&complete](const QImage &image) { complete(QVariant::fromValue(image)); });
        return;
    case 2:
        videoFromAsset(asset, [complete](const QUrl &url) { complete(QVariant::fromValue(url)); });
        return;
    default:
        return;
    }
}

void ZQPhotoBrowserAssetsHelper::imageFromAsset(const kit::AssetPtr &asset, const std::function<void(const QImage &)> &complete)
{
    imageFromAsset(asset, fullPhotoSize(), complete);
}

void ZQPhotoBrowserAssetsHelper::imageFromAsset(const kit::AssetPtr &asset, const QSizeF &photoSize,
                                                const std::function<void(const QImage &)> &complete)
{
    if (assetType(asset) != 1 || !complete) return;
    // Fractional sizes round up to whole pixels, so 1440.5 becomes 1441.
    const QSize pixels(int(std::ceil(photoSize.width())), int(std::ceil(photoSize.height())));
    complete(kit::PhotoLibrary::shared()->imageForAsset(asset, pixels, kit::ImageContentMode::AspectFill));
}

void ZQPhotoBrowserAssetsHelper::videoFromAsset(const kit::AssetPtr &asset, std::function<void(const QUrl &)> complete)
{
    // Only video assets are asked, and an empty URL from the library is not passed on.
    if (assetType(asset) != 2 || !complete) return;
    kit::PhotoLibrary::shared()->requestPlayableUrl(asset, [complete = std::move(complete)](const QUrl &url) {
        if (!url.isEmpty()) complete(url);
    });
}

int ZQPhotoBrowserAssetsHelper::assetType(const kit::AssetPtr &asset)
{
    // A null asset counts as neither type, so every reader skips it.
    if (!asset) return 0;
    switch (asset->mediaType) {
    case kit::AssetMediaType::Image: return 1;
    case kit::AssetMediaType::Video: return 2;
    default: return 0;
    }
}
