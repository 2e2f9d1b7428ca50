#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The things a photo library hands out: assets (one picture or video file each) and asset
// collections (albums). Both are immutable values shared between threads; a list of them is a
// snapshot of the folders when it was fetched (kit/media/PhotoLibrary.h).
namespace kit {

// What an asset holds; the numbers are those callers store and compare.
enum class AssetMediaType { Unknown = 0, Image = 1, Video = 2, Audio = 3 };

struct Asset {
    QString path;          // absolute path of the file
    AssetMediaType mediaType = AssetMediaType::Unknown;
    QDateTime creationDate; // UTC
    qint64 byteSize = 0;

    // Stable across fetches: the file's path.
    QString localIdentifier() const { return path; }
};
using AssetPtr = std::shared_ptr<const Asset>;

// An album: the library's "all photos" album over the whole root folder, or one folder below
// it (holding the files directly in that folder).
struct AssetCollection {
    enum class Kind { AllPhotos, Folder };
    Kind kind = Kind::Folder;
    QString title;  // the all-photos title, or the folder's path below the root ("Trips/2024")
    QString folder; // absolute
};
using AssetCollectionPtr = std::shared_ptr<const AssetCollection>;

// Which assets a fetch returns.
enum class AssetOrder { NewestFirst, OldestFirst };

// Sizes of image requests, in pixels: fit keeps the whole picture inside the target, fill covers
// it (one side may stick out); neither enlarges a picture beyond its own size.
enum class ImageContentMode { AspectFit = 0, AspectFill = 1 };

} // namespace kit
