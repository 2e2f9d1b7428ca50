#pragma once

#include "kit/core/Service.h"
#include "kit/media/Asset.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The device's photo library: the pictures and videos under one root folder.
//
//   auto library = kit::PhotoLibrary::shared();
//   library->requestAuthorization([](kit::PhotoAuthorization status) { … });  // asks once
//   const auto albums = library->fetchCollections();                          // any thread
//   const auto photos = library->fetchAssets(albums.first(), kit::AssetMediaType::Image,
//                                            kit::AssetOrder::NewestFirst);
//   auto id = library->requestImage(photos.first(), {334, 334}, kit::ImageContentMode::AspectFit,
//                                   [](const QImage &picture) { … });        // main thread, later
//   library->cancelImageRequest(id);                                          // no call after this
//
// Folders: the root folder is a setting (default: the desktop's pictures folder). Its album of
// all photos holds every picture and video below it; every folder below it that holds one
// directly is an album of its own, titled by its path below the root; folders without any are
// left out. Albums come in a stable order: all photos first, then the folders by path.
// Hidden files and folders are not read, and folder links are not followed; a file link counts
// only when the file it leads to lies inside the root folder (the asset then names that file).
//
// Assets: images are the files whose suffix the image reader supports, videos the files with a
// video suffix (videoSuffixes()). An asset's creation date is the earlier of the file's birth
// and modification times (a copy keeps the second). Fetches read the folders each time; lists
// are snapshots.
//
// Access: nothing is read before the merchant allowed it. The decision is stored with the
// settings and asked once, in a dialog (kit::DialogPresenter); fetches answer empty lists unless
// access is allowed.
//
// Images: requestImage() decodes on the library's thread pool (one thread fewer than the
// processors, so the main thread keeps one; at least one, at most three), the newest request
// first, at the requested size with the EXIF orientation applied (kit/media/ImageDecoding.h),
// and calls back once on the main thread, with a null image when the file is no readable
// picture (videos included); a cancelled request never calls back. imageForAsset() does the
// same synchronously.
//
// The settings live in a keyed archive (kit/core/Archive.h). Fetches, imageForAsset() and the
// settings may be used from any thread; requests, cancels and requestAuthorization() from the
// main thread.
namespace kit {

// The merchant's decision about the photo library; the numbers are the stored ones.
enum class PhotoAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class PhotoLibrary : public Service<PhotoLibrary> {
public:
    using RequestId = qint32; // > 0; 0 is none
    using ImageHandler = std::function<void(const QImage &image)>;
    using AuthorizationHandler = std::function<void(PhotoAuthorization status)>;
    using UrlHandler = std::function<void(const QUrl &url)>;

    // Keeps its settings in the archive at `settingsPath` (default: "PhotoLibrary" in the
    // library folder of kit::Paths).
    explicit PhotoLibrary(const QString &settingsPath = QString());
    ~PhotoLibrary();
    PhotoLibrary(const PhotoLibrary &) = delete;
    PhotoLibrary &operator=(const PhotoLibrary &) = delete;

    // --- settings ---
    QString rootFolder() const;
    // Stored; an empty folder goes back to the default.
    void setRootFolder(const QString &folder);
    // The desktop's pictures folder (XDG), else the home folder.
    static QString defaultRootFolder();

    PhotoAuthorization authorizationStatus() const;
    // Stored, as the answer to the question would be (for a settings page, or a managed desktop
    // that restricts the library).
    void setAuthorizationStatus(PhotoAuthorization status);
    // Not determined yet: asks the merchant (one dialog however many callers wait), stores the
    // answer and hands it to every waiting handler. Otherwise hands over the stored status. The
    // handler always runs later, on the main thread, once.
    void requestAuthorization(AuthorizationHandler handler);

    // --- fetching (empty unless access is allowed) ---
    QList<AssetCollectionPtr> fetchCollections() const;
    // The assets of an album (null: all photos), of one kind (nullopt: every kind), in order.
    QList<AssetPtr> fetchAssets(const AssetCollectionPtr &collection, std::optional<AssetMediaType> type,
                                AssetOrder order) const;
    static AssetMediaType mediaTypeOfFile(const QString &path);
    static QStringList videoSuffixes();

    // --- pictures ---
    RequestId requestImage(const AssetPtr &asset, const QSize &target, ImageContentMode mode, ImageHandler done);
    void cancelImageRequest(RequestId id);
    // Requests started and neither answered nor cancelled.
    int pendingRequestCount() const;
    QImage imageForAsset(const AssetPtr &asset, const QSize &target, ImageContentMode mode) const;
    // A video's playable address (its file), later on the main thread; an empty URL for any
    // other asset or a file that is gone.
    void requestPlayableUrl(const AssetPtr &asset, UrlHandler done) const;

private:
    struct Settings;
    struct Requests;
    std::shared_ptr<Settings> settings_;
    std::shared_ptr<Requests> requests_;
};

// The default: settings in the library folder.
template <>
std::shared_ptr<PhotoLibrary> Service<PhotoLibrary>::makeDefault();

} // namespace kit
