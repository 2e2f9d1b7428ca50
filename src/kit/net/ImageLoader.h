#pragma once

#include "kit/core/Error.h"
#include "kit/core/Service.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace kit {

class HttpTransport;

// Images fetched by address, with a memory cache and a disk cache. Delivers QImage (never
// QPixmap), so it knows nothing of widgets; an image view is the usual owner.
//
//   kit::ImageLoader::shared()->show(url, imageView, placeholder,
//                                    [imageView](const QImage &img) { imageView->setImage(img); });
//
// Each load belongs to an owner (any QObject, normally the view): a new load for the same owner
// replaces the earlier one, cancel(owner) drops it, and once the owner is destroyed its load
// is dropped without a call. Loads of one address share one download. Bytes go to the disk
// cache as they came (files of mode 0600 in a 0700 folder) once they decode as an image.
// Decoding and disk reads run off the main thread.
//
// Images are anonymous downloads: they carry no session fields and no cookies, may come over
// plain http, and follow redirects to other http(s) addresses (never from https to http). A
// picture larger than maxImageBytes() fails with NetError::ResponseTooLarge before it is read.
//
// Use on the main thread; every callback runs there. ImageLoader::shared() is the process's
// loader (the shared transport, a disk cache under the library folder); tests put their own
// in place with kit::test::ScopedService.
class ImageLoader : public Service<ImageLoader> {
public:
    using Completion = std::function<void(const QImage &image, const Error &error)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // Room for a large photo; a bigger answer is no picture meant for this app.
    static constexpr qint64 kDefaultMaxImageBytes = 16 * 1024 * 1024;

    ImageLoader(std::shared_ptr<HttpTransport> transport, const QString &diskCacheDir,
                qint64 memoryCacheBytes = 64 * 1024 * 1024);
    ~ImageLoader();
    ImageLoader(const ImageLoader &) = delete;
    ImageLoader &operator=(const ImageLoader &) = delete;

    // The size limit of a downloaded picture, for downloads started from now on.
    void setMaxImageBytes(qint64 bytes);
    qint64 maxImageBytes() const;

    // Fetches the image from memory, disk or the network. `done` runs once, later, with the
    // image or an error (a network error, or NetError::CannotParseResponse when the bytes are
    // no image) unless the load was cancelled or replaced or its owner is gone. A null owner
    // makes a load that only ends with its answer.
    void load(const QUrl &url, QObject *owner, Completion done, Progress progress = {});
    // For views: applies the cached image at once when there is one; otherwise applies the
    // placeholder at once and the image when it arrives. A failed load leaves the placeholder.
    void show(const QUrl &url, QObject *owner, const QImage &placeholder, std::function<void(const QImage &)> apply);
    void cancel(QObject *owner);

    QImage cachedImage(const QUrl &url) const; // memory cache only
    void clearMemoryCache();
    void clearDiskCache();
    QString diskCacheDir() const;
    QString diskCachePath(const QUrl &url) const;
    int pendingCount() const; // owners waiting for an image

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

} // namespace kit

// The default: the shared transport, disk cache under the library folder.
template <>
std::shared_ptr<kit::ImageLoader> kit::Service<kit::ImageLoader>::makeDefault();
