#pragma once

#include "photos/browser/PVPhotoProtocol.h"

#include "kit/media/Asset.h"
#include "kit/media/PhotoLibrary.h"

#include <QImage>
#include <QSizeF>
#include <QUrl>

#include <memory>

class QObject;

// The photo browser's item: a picture from memory, a file or web address, or a photo-library
// asset at a target size.
//
//   auto page = PVPhoto::photoWithAsset(asset, {500.25, 500.25});   // made by the asset loader
//   page->loadUnderlyingImageAndNotify();
//
// Loading (Part of the browser's contract, PVPhotoProtocol): a request while a load runs does
// nothing; a loaded item completes again at once; every load ends with one
// PVPHOTO_LOADING_DID_END_NOTIFICATION one event-loop turn later, with underlyingImage() set
// (success) or null (failure), and a failed item loads again on the next request. Sources, first
// match wins: the image; the address (a local file is read on a worker thread, anything else
// through the shared kit::ImageLoader with progress); the asset (kit::PhotoLibrary, fitted into
// the target size in pixels); nothing (a failure at once).
//
// cancelAnyLoading() stops a web fetch or a library request and clears the loading state, so the
// next request starts anew; a library answer that arrives for a request no longer current (by
// its request id) is dropped. unloadUnderlyingImage() keeps a running load, whose picture is
// stored and announced when it comes. Main thread.
class PVPhoto : public PVPhotoProtocol, public std::enable_shared_from_this<PVPhoto> {
public:
    // An item without a source: its load fails, and it shows blank (emptyImage() is true).
    PVPhoto();
    ~PVPhoto() override;

    static std::shared_ptr<PVPhoto> photoWithImage(const QImage &image);
    static std::shared_ptr<PVPhoto> photoWithURL(const QUrl &url);
    // isVideo() follows the asset's kind.
    static std::shared_ptr<PVPhoto> photoWithAsset(const kit::AssetPtr &asset, const QSizeF &targetSize);

    QImage image() const { return image_; }
    QUrl photoURL() const { return photoURL_; }
    kit::AssetPtr asset() const { return asset_; }
    QSizeF assetTargetSize() const { return assetTargetSize_; }
    void setCaption(const QString &caption) { caption_ = caption; }

    // PVPhotoProtocol
    QImage underlyingImage() const override { return underlyingImage_; }
    void setUnderlyingImage(const QImage &image) override { underlyingImage_ = image; }
    void loadUnderlyingImageAndNotify() override;
    void performLoadUnderlyingImageAndNotify() override;
    void unloadUnderlyingImage() override;
    QString caption() const override { return caption_; }
    bool canGetVideoURL() const override { return true; }
    // A video asset's file address, later on the main thread (empty when it is gone); any other
    // item never answers.
    void getVideoURL(std::function<void(const QUrl &url)> completion) override;
    void cancelAnyLoading() override;
    bool emptyImage() const override { return emptyImage_; }
    void setEmptyImage(bool empty) override { emptyImage_ = empty; }
    bool isVideo() const override { return isVideo_; }
    void setIsVideo(bool video) override { isVideo_ = video; }

    bool isLoading() const { return loadingInProgress_; }
    // The library request in flight (0: none).
    kit::PhotoLibrary::RequestId assetRequestID() const { return assetRequestID_; }

private:
    void loadFromWeb(const QUrl &url);
    void loadFromFile(const QString &path);
    void loadFromAsset();
    void imageLoadingComplete();
    void postProgress(double progress);

    QImage image_;
    QUrl photoURL_;
    kit::AssetPtr asset_;
    QSizeF assetTargetSize_;
    QString caption_;
    bool emptyImage_ = false;
    bool isVideo_ = false;
    QImage underlyingImage_;

    bool loadingInProgress_ = false;
    // Owner of the web fetch in flight (kit::ImageLoader cancels by owner).
    std::unique_ptr<QObject> webImageOperation_;
    kit::PhotoLibrary::RequestId assetRequestID_ = 0;
    quint64 assetRequestNumber_ = 0; // of the request whose picture is still wanted
};
