#pragma once

#include "kit/ui/views/ImageFetcher.h"

#include <QHash>

class QObject;

namespace kit {

class ImageLoader;

// Image views' fetcher over the HTTP image loader (memory and disk cache); the default
// ImageFetcher::shared() is one over ImageLoader::shared(). Each fetch gets an owner token of
// its own, so cancelling one view's load never touches another's.
//
//   auto fetcher = std::make_shared<kit::LoaderImageFetcher>(privateLoader);
//   avatar->setImageFetcher(fetcher);
//
// Main thread only.
class LoaderImageFetcher final : public ImageFetcher {
public:
    explicit LoaderImageFetcher(std::shared_ptr<ImageLoader> loader);
    ~LoaderImageFetcher() override;

    Ticket fetch(const QUrl &url, Completion done) override;
    void cancel(Ticket ticket) override;
    int pendingCount() const { return int(owners_.size()); }

private:
    std::shared_ptr<ImageLoader> loader_;
    QHash<Ticket, QObject *> owners_;
    Ticket next_ = 1;
};

} // namespace kit
