/*
 * Loads a browser item's picture from whichever source its factory set.
 * loadUnderlyingImageAndNotify refuses a second start and passes to one loader per source. Every
 * loader stores its picture in underlyingImage_ and ends in imageLoadingComplete, which clears the
 * loading flag and posts the end notification on the main thread. Callbacks hold only a weak
 * pointer, so an item destroyed while a load is out drops the result. cancelAnyLoading and the
 * destructor stop a web fetch by its owner object and a library request by its id.
 * cancelAnyLoading does not stop a file decode.
 */
#include "photos/browser/PVPhoto.h"

#include "kit/core/Dispatch.h"
#include "kit/core/NotificationCenter.h"
#include "kit/media/ImageDecoding.h"
#include "kit/net/ImageLoader.h"

#include <QObject>

#include <cmath>

// A default-made item has no source, so it is marked empty; each factory clears the flag because
// it sets one.
PVPhoto::PVPhoto() : emptyImage_(true) {}

PVPhoto::~PVPhoto()
{
    // Stops any web fetch or library request still out for this item; their callbacks would
    // otherwise only find an expired weak pointer.
    if (webImageOperation_) kit::ImageLoader::shared()->cancel(webImageOperation_.get());
    if (assetRequestID_) kit::PhotoLibrary::shared()->cancelImageRequest(assetRequestID_);
}

std::shared_ptr<PVPhoto> PVPhoto::photoWithImage(const QImage &image)
{
    // Made through make_shared because the loaders call weak_from_this, which yields an empty weak
    // pointer for an item no shared_ptr owns; such an item's loads would never complete.
    auto photo = std::make_shared<PVPhoto>();
    photo->emptyImage_ = false;
    photo->image_ = image;
    return photo;
}

std::shared_ptr<PVPhoto> PVPhoto::photoWithURL(const QUrl &url)
{
    auto photo = std::make_shared<PVPhoto>();
    photo->emptyImage_ = false;
    photo->photoURL_ = url;
    return photo;
}

std::shared_ptr<PVPhoto> PVPhoto::photoWithAsset(const kit::AssetPtr &asset, const QSizeF &targetSize)
{
    auto photo = std::make_shared<PVPhoto>();
    photo->emptyImage_ = false;
    photo->asset_ = asset;
    photo->assetTargetSize_ = targetSize;
    // A null asset gives a non-video item whose load falls through to the no-source failure.
    photo->isVideo_ = asset && asset->mediaType == kit::AssetMediaType::Video;
    return photo;
}

void PVPhoto::loadUnderlyingImageAndNotify()
{
    // A second call while a load is out returns with no second notification; only
    // imageLoadingComplete, unloadUnderlyingImage or cancelAnyLoading clear the flag.
    if (loadingInProgress_) return;
    loadingInProgress_ = true;
    // Already loaded: the source is skipped and only the end notification is repeated.
    if (!underlyingImage_.isNull()) {
        imageLoadingComplete();
        return;
    }
    performLoadUnderlyingImageAndNotify();
}

void PVPhoto::performLoadUnderlyingImageAndNotify()
{
    // First match wins: an image in memory is used before any address or asset.
    if (!image_.isNull()) {
        underlyingImage_ = image_;
        imageLoadingComplete();
    } else if (!photoURL_.isEmpty()) {
        // A file: address such as a local path is decoded from disk; an http address goes through
        // the shared image loader.
        if (photoURL_.isLocalFile())
            loadFromFile(photoURL_.toLocalFile());
        else
            loadFromWeb(photoURL_);
    } else if (asset_) {
        loadFromAsset();
    } else {
        // No source: completes with underlyingImage_ still null, the failure case.
        imageLoadingComplete();
    }
}

void PVPhoto::loadFromWeb(const QUrl &url)
{
    // A fresh owner object per fetch; the loader cancels by owner, so exactly this fetch can be
    // stopped.
    webImageOperation_ = std::make_unique<QObject>();
    const std::weak_ptr<PVPhoto> weak = weak_from_this();
    kit::ImageLoader::shared()->load(
        url, webImageOperation_.get(),
        [weak](const QImage &image, const kit::Error &) {
            const auto self = weak.lock();
            if (!self) return;
            self->webImageOperation_.reset();
            self->underlyingImage_ = image;
            self->imageLoadingComplete();
        },
        [weak](qint64 received, qint64 expected) {
            // An unknown total (0 or less) posts nothing; 250 of 1000 bytes posts 0.25.
            if (expected <= 0) return;
            if (const auto self = weak.lock()) self->postProgress(double(float(received) / float(expected)));
        });
}

void PVPhoto::loadFromFile(const QString &path)
{
    const std::weak_ptr<PVPhoto> weak = weak_from_this();
    kit::dispatchBackground([weak, path] {
        // Decoded on a worker thread with an empty size, then handed back to the main thread
        // before the item is touched.
        QImage image = kit::decodeImage(path, QSize(), kit::ImageContentMode::AspectFit);
        kit::dispatchMain([weak, image = std::move(image)] {
            const auto self = weak.lock();
            if (!self) return;
            self->underlyingImage_ = image;
            self->imageLoadingComplete();
        });
    });
}

void PVPhoto::loadFromAsset()
{
    const std::weak_ptr<PVPhoto> weak = weak_from_this();
    // Rounded up to whole pixels: a target of 500.25 × 500.25 asks for 501 × 501.
    const QSize target(int(std::ceil(assetTargetSize_.width())), int(std::ceil(assetTargetSize_.height())));
    // Numbered here, on the main thread: the library's id is only known once the request runs.
    const quint64 request = ++assetRequestNumber_;
    assetRequestID_ = kit::PhotoLibrary::shared()->requestImage(asset_, target, kit::ImageContentMode::AspectFit,
                                                               [weak, request](const QImage &image) {
                                                                   const auto self = weak.lock();
                                                                   // A request cancelled or replaced meanwhile.
                                                                   if (!self || self->assetRequestNumber_ != request) return;
                                                                   self->underlyingImage_ = image;
                                                                   self->imageLoadingComplete();
                                                               });
}

void PVPhoto::unloadUnderlyingImage()
{
    // Clearing the flag lets the next loadUnderlyingImageAndNotify start over instead of returning
    // at once.
    loadingInProgress_ = false;
    underlyingImage_ = QImage();
}

void PVPhoto::cancelAnyLoading()
{
    // A web fetch is checked first; a file decode matches neither branch, so it keeps running and
    // the loading flag stays set.
    if (webImageOperation_) {
        kit::ImageLoader::shared()->cancel(webImageOperation_.get());
        webImageOperation_.reset();
        loadingInProgress_ = false;
    } else if (assetRequestID_ != 0) {
        kit::PhotoLibrary::shared()->cancelImageRequest(assetRequestID_);
        assetRequestID_ = 0;
        // Bumping the number makes an answer already on its way for the old request fail the check
        // in loadFromAsset's callback.
        ++assetRequestNumber_;
        loadingInProgress_ = false;
    }
}

void PVPhoto::getVideoURL(std::function<void(const QUrl &url)> completion)
{
    // An empty completion is ignored as well.
    if (!asset_ || !completion) return;
    kit::PhotoLibrary::shared()->requestPlayableUrl(asset_, std::move(completion));
}

void PVPhoto::imageLoadingComplete()
{
    // Cleared at once, while the post itself waits for the event loop, so callers see the
    // notification only after their call returns.
    loadingInProgress_ = false;
    const std::weak_ptr<PVPhoto> weak = weak_from_this();
    kit::dispatchMain([weak] {
        if (const auto self = weak.lock())
            kit::NotificationCenter::defaultCenter().post(PVPHOTO_LOADING_DID_END_NOTIFICATION,
                                                          std::static_pointer_cast<PVPhotoProtocol>(self));
    });
}

void PVPhoto::postProgress(double progress)
{
    // Posted immediately from the loader's progress callback, with the item as raw sender and the
    // fraction under the key progress.
    kit::NotificationCenter::defaultCenter().post(PVPHOTO_PROGRESS_NOTIFICATION,
                                                  static_cast<const PVPhotoProtocol *>(this), {},
                                                  {{QStringLiteral("progress"), progress}});
}
