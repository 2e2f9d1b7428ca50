#pragma once

#include "kit/core/Error.h"
#include "kit/core/Service.h"

#include <QImage>
#include <QUrl>

#include <functional>
#include <memory>

// What an image view needs of a network image loader: fetch a picture by URL, cancel.
// The HTTP image loader (with its memory and disk cache) implements it; tests use a fake.
//
//   kit::ImageFetcher::replace(std::make_shared<CachingFetcher>()); // else the HTTP loader's
//   imageView->setImageUrl(url, kit::Image::named("photo_placeholder"));
namespace kit {

class ImageFetcher : public Service<ImageFetcher> {
public:
    using Ticket = quint64;
    // Exactly one call per fetch that was not cancelled: the picture, or a null image and the
    // error. Always on the main thread and never before fetch() has returned (a cache hit is
    // delivered at the next turn of the event loop).
    using Completion = std::function<void(const QImage &image, const Error &error)>;

    virtual ~ImageFetcher() = default;
    virtual Ticket fetch(const QUrl &url, Completion done) = 0;
    // After cancel() the completion of that ticket is never called. Unknown tickets are ignored.
    virtual void cancel(Ticket ticket) = 0;
};

// The fetcher image views use unless given their own (shared()): by default one over the
// process-wide HTTP image loader (LoaderImageFetcher).
template <>
std::shared_ptr<ImageFetcher> Service<ImageFetcher>::makeDefault();

} // namespace kit
