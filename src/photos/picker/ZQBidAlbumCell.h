#pragma once

#include "kit/media/Asset.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/ui/table/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
} // namespace kit

// A row of the album list: the album's oldest photo (60 × 60, filled), its name and, in
// brackets, the number of its photos. The thumbnail is read off the main thread and shows when
// it is ready; a row given another album drops the first one's. Main thread.
class ZQBidAlbumCell : public kit::TableViewCell {
    Q_OBJECT
public:
    static constexpr double kThumbnailSide = 60;

    explicit ZQBidAlbumCell(QWidget *parent = nullptr);
    ~ZQBidAlbumCell() override;

    kit::AssetCollectionPtr collection() const { return collection_; }
    void setCollection(const kit::AssetCollectionPtr &collection) { collection_ = collection; }
    void updateCell();

    kit::ImageView *thumbnail() const { return thumbnail_; }
    kit::Label *nameLabel() const { return nameLabel_; }
    kit::Label *numLabel() const { return numLabel_; }

private:
    void configViews();
    void makeConstraints();
    void cancelThumbnail();

    kit::AssetCollectionPtr collection_;
    kit::ImageView *thumbnail_ = nullptr;
    kit::Label *nameLabel_ = nullptr;
    kit::Label *numLabel_ = nullptr;
    kit::PhotoLibrary::RequestId thumbnailRequest_ = 0;
};
