/*
 * Builds an album row's views and fills them from its collection. setCollection only stores the
 * album; updateCell must follow to show it. updateCell cancels any pending thumbnail, sets the
 * name, fetches the album's images oldest first, shows their count and asks the library for the
 * first image at the thumbnail's pixel size. When that request completes, its callback clears the
 * request id and sets the image; the destructor cancels a request that has not completed.
 */
#include "photos/picker/ZQBidAlbumCell.h"

#include "kit/core/Guard.h"
#include "kit/ui/Display.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/Label.h"

#include <cmath>

ZQBidAlbumCell::ZQBidAlbumCell(QWidget *parent) : kit::TableViewCell(parent) { configViews(); }

// Cancels any pending request, so the library stops working for a row that no longer exists.
ZQBidAlbumCell::~ZQBidAlbumCell() { cancelThumbnail(); }

void ZQBidAlbumCell::configViews()
{
    thumbnail_ = new kit::ImageView(contentView());
    thumbnail_->setContentMode(kit::ContentMode::AspectFill);
    thumbnail_->setClipsToBounds(true);
    nameLabel_ = new kit::Label(contentView());
    numLabel_ = new kit::Label(contentView());
    makeConstraints();
}

void ZQBidAlbumCell::makeConstraints()
{
    kit::makeConstraints(thumbnail_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(contentView());
        make.centerY().equalTo(contentView());
        make.width().height().equalTo(kThumbnailSide);
    });
    kit::makeConstraints(nameLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(thumbnail_)).offset(10);
        make.centerY().equalTo(contentView());
        make.height().equalTo(30);
    });
    kit::makeConstraints(numLabel_, [&](kit::ConstraintMaker &make) {
        make.left().equalTo(kit::rightOf(nameLabel_)).offset(10);
        make.centerY().equalTo(contentView());
        make.height().equalTo(30);
        make.right().lessThanOrEqualTo(contentView()).offset(-10);
    });
}

void ZQBidAlbumCell::cancelThumbnail()
{
    // An id of 0 means no request is pending.
    if (thumbnailRequest_ == 0) return;
    kit::PhotoLibrary::shared()->cancelImageRequest(thumbnailRequest_);
    thumbnailRequest_ = 0;
}

void ZQBidAlbumCell::updateCell()
{
    // Cancelling first keeps a reused row's earlier request from placing the previous album's
    // thumbnail.
    cancelThumbnail();
    // Without a collection, the labels and thumbnail keep whatever they showed before.
    if (!collection_) return;
    nameLabel_->setText(collection_->title);
    auto library = kit::PhotoLibrary::shared();
    const QList<kit::AssetPtr> assets =
        library->fetchAssets(collection_, kit::AssetMediaType::Image, kit::AssetOrder::OldestFirst);
    // An album without images keeps its earlier count and thumbnail; only the name changes.
    if (assets.isEmpty()) return;
    numLabel_->setText(QStringLiteral("(%1)").arg(assets.size()));
    // Example: at display scale 2 the request is for 120 × 120 pixels; at 1.5 it is for 90 × 90.
    const int side = int(std::ceil(kThumbnailSide * kit::Display::scale()));
    thumbnailRequest_ = library->requestImage(assets.first(), QSize(side, side), kit::ImageContentMode::AspectFill,
                                              kit::guard(this, [this](const QImage &image) {
                                                  // The id is cleared first, so a later
                                                  // cancelThumbnail does not cancel a request that has
                                                  // already completed.
                                                  thumbnailRequest_ = 0;
                                                  if (!image.isNull()) thumbnail_->setImage(kit::Image(image, kit::Display::scale()));
                                              }));
}
