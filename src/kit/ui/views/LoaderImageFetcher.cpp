#include "kit/ui/views/LoaderImageFetcher.h"

#include "kit/net/ImageLoader.h"

#include <QObject>

namespace kit {

template <>
std::shared_ptr<ImageFetcher> Service<ImageFetcher>::makeDefault()
{
    return std::make_shared<LoaderImageFetcher>(ImageLoader::shared());
}

LoaderImageFetcher::LoaderImageFetcher(std::shared_ptr<ImageLoader> loader) : loader_(std::move(loader)) {}

LoaderImageFetcher::~LoaderImageFetcher()
{
    // Destroying the owners drops their loads without a call.
    for (QObject *owner : std::as_const(owners_)) delete owner;
}

ImageFetcher::Ticket LoaderImageFetcher::fetch(const QUrl &url, Completion done)
{
    const Ticket ticket = next_++;
    auto *owner = new QObject;
    owners_.insert(ticket, owner);
    // The loader never calls back inside load(), and never for a cancelled or destroyed owner.
    loader_->load(url, owner, [this, ticket, done = std::move(done)](const QImage &image, const Error &error) {
        if (QObject *o = owners_.take(ticket)) o->deleteLater();
        done(image, error);
    });
    return ticket;
}

void LoaderImageFetcher::cancel(Ticket ticket)
{
    QObject *owner = owners_.take(ticket);
    if (!owner) return;
    loader_->cancel(owner);
    delete owner;
}

} // namespace kit
