/*
 * Implements the photo library over a folder tree. A mutex-guarded Settings object caches the
 * keyed archive that holds the root folder and the stored authorization. Every fetch checks that
 * authorization before it walks the folders with the helpers in the anonymous namespace. Image
 * requests go through a shared Requests object: each request gets a fresh id and a cancel flag,
 * runs on a private thread pool at rising priority, decodes with decodeImage and hands the image
 * back through dispatchMain. Both objects are held by shared_ptr, so the dialog callback can keep
 * Settings alive, while pool tasks hold Requests only weakly.
 */
#include "kit/media/PhotoLibrary.h"

#include "kit/core/Archive.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Integration.h"
#include "kit/core/Paths.h"
#include "kit/core/ThreadHandOff.h"
#include "kit/media/ImageDecoding.h"
#include "kit/ui/dialogs/DialogPresenter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QRunnable>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace kit {

template <>
std::shared_ptr<PhotoLibrary> Service<PhotoLibrary>::makeDefault()
{
    return std::make_shared<PhotoLibrary>();
}

namespace {

const QString kLibraryRootKey = QStringLiteral("rootFolder");
const QString kLibraryAuthorizationKey = QStringLiteral("authorizationStatus");
// Deeper folders are not read (a guard against odd trees, not a limit people meet).
constexpr int kLibraryMaxFolderDepth = 32;

// Built once from the formats QImageReader supports, lowercased to match the lowercased suffix
// mediaTypeOfFile compares. C++ makes the initialization of this function-local static
// thread-safe.
const QSet<QString> &imageSuffixes()
{
    static const QSet<QString> suffixes = [] {
        QSet<QString> s;
        for (const QByteArray &format : QImageReader::supportedImageFormats()) s.insert(QString::fromLatin1(format).toLower());
        return s;
    }();
    return suffixes;
}

QDateTime creationDateOf(const QFileInfo &info)
{
    const QDateTime modified = info.lastModified();
    const QDateTime born = info.birthTime();
    // A missing birth time, or one later than the modification time (a copied file gets a new
    // birth but keeps its old modification time), falls back to the modification time. For
    // example, born 10:00 and modified 09:00 gives 09:00. The result is in UTC so sorting compares
    // like with like.
    return (born.isValid() && born < modified ? born : modified).toUTC();
}

// The real path of `folder` with a separator at its end, so that a path inside it starts with it
// ("/pictures/" takes "/pictures/a.jpg", never "/pictures-old/a.jpg"). Empty when there is no
// such folder.
QString realFolderPrefix(const QString &folder)
{
    // canonicalFilePath resolves links and returns an empty string for a path that does not exist,
    // which gives the empty prefix.
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty()) return {};
    return real.endsWith(u'/') ? real : real + u'/';
}

// The media files directly in `folder`, of the kind asked (nullopt: any). A link counts only when
// the file it leads to lies inside the library's root (`rootPrefix`, from realFolderPrefix()), and
// stands in the list by that file's real path: the library hands out its own pictures, never
// what a link makes of some other file on the disk.
void collectLibraryFiles(const QString &folder, const QString &rootPrefix, std::optional<AssetMediaType> type,
                         QList<AssetPtr> &out)
{
    // Without this guard, an empty prefix would let every path pass the startsWith test below.
    if (rootPrefix.isEmpty()) return;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &info : files) {
        const AssetMediaType kind = PhotoLibrary::mediaTypeOfFile(info.fileName());
        // The kind is decided from the file name alone, so hidden files, files without a suffix
        // and files of another requested kind are skipped before any link is resolved.
        if (kind == AssetMediaType::Unknown || (type && *type != kind)) continue;
        const QString real = info.canonicalFilePath();
        // Every file, linked or not, must resolve inside the root. This also drops the files of an
        // album folder that lies outside it.
        if (real.isEmpty() || !real.startsWith(rootPrefix)) continue;
        auto asset = std::make_shared<Asset>();
        // A plain file keeps its absolute path, which differs from the canonical one when the root
        // is reached through a link. A link is replaced by its target.
        asset->path = info.isSymLink() ? real : info.absoluteFilePath();
        asset->mediaType = kind;
        asset->creationDate = creationDateOf(info);
        asset->byteSize = info.size();
        out.append(std::move(asset));
    }
}

// `folder` and the folders below it, depth first, hidden ones and links left out.
void collectLibraryFolders(const QString &folder, int depth, QStringList &out)
{
    out.append(folder);
    // The root is depth 0, so a folder at depth 32 is still listed but never opened.
    if (depth >= kLibraryMaxFolderDepth) return;
    // NoSymLinks keeps folder links out. Hidden folders stay out because the filter does not
    // include QDir::Hidden; the file listing above leaves out hidden files the same way.
    const QFileInfoList dirs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &dir : dirs) collectLibraryFolders(dir.absoluteFilePath(), depth + 1, out);
}

// Reuses collectLibraryFiles, so a folder becomes an album only when it directly holds a file a
// fetch would return, which excludes links leading outside the root.
bool folderHasMediaFile(const QString &folder, const QString &rootPrefix)
{
    QList<AssetPtr> assets;
    collectLibraryFiles(folder, rootPrefix, std::nullopt, assets);
    return !assets.isEmpty();
}

} // namespace

// ---- settings ----

struct PhotoLibrary::Settings {
    QString path;
    // Guards loaded and values. waiting is touched only on the main thread and stays outside the
    // lock.
    mutable QMutex mutex;
    bool loaded = false;
    QVariantMap values;
    // Main thread: who waits for the answer to the question on screen.
    QList<AuthorizationHandler> waiting;

    QVariantMap read()
    {
        QMutexLocker lock(&mutex);
        // The archive is read on first use and then served from memory. Later reads do not see
        // changes made to the file from outside.
        if (!loaded) {
            values = Archive::read(path);
            loaded = true;
        }
        // Returns a copy, so the caller reads it without holding the lock.
        return values;
    }
    void write(const QString &key, const QVariant &value)
    {
        QMutexLocker lock(&mutex);
        // Reads before writing, so a first write keeps the other keys already stored in the
        // archive.
        if (!loaded) values = Archive::read(path);
        loaded = true;
        // An invalid QVariant removes the key; setRootFolder relies on this to go back to the
        // default.
        if (value.isValid())
            values.insert(key, value);
        else
            values.remove(key);
        // The whole map is written while the lock is held, so two writers never interleave.
        Archive::write(path, values);
    }
};

PhotoLibrary::PhotoLibrary(const QString &settingsPath)
    : settings_(std::make_shared<Settings>()), requests_(std::make_shared<Requests>())
{
    // An empty settingsPath means the "PhotoLibrary" archive in the Paths library folder.
    settings_->path = settingsPath.isEmpty() ? QDir(Paths::library()).filePath(QStringLiteral("PhotoLibrary")) : settingsPath;
}

QString PhotoLibrary::defaultRootFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // writableLocation returns an empty string when the platform names no pictures folder, and the
    // home folder is used instead.
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

QString PhotoLibrary::rootFolder() const
{
    const QString stored = ArchiveReader(settings_->read()).string(kLibraryRootKey).value_or(QString());
    // cleanPath removes doubled and trailing separators, so "/a//b/" becomes "/a/b".
    return stored.isEmpty() ? defaultRootFolder() : QDir::cleanPath(stored);
}

void PhotoLibrary::setRootFolder(const QString &folder)
{
    // The folder is made absolute against the working directory at the time of the call, so a
    // later change of directory does not move the root.
    settings_->write(kLibraryRootKey, folder.isEmpty() ? QVariant() : QVariant(QDir(folder).absolutePath()));
}

PhotoAuthorization PhotoLibrary::authorizationStatus() const
{
    const qint64 stored = ArchiveReader(settings_->read()).integer(kLibraryAuthorizationKey).value_or(0);
    // A missing key, a non-integer or a value outside 0..3 reads as NotDetermined, so the next
    // requestAuthorization asks again.
    return stored >= 0 && stored <= 3 ? PhotoAuthorization(stored) : PhotoAuthorization::NotDetermined;
}

void PhotoLibrary::setAuthorizationStatus(PhotoAuthorization status)
{
    settings_->write(kLibraryAuthorizationKey, qint64(status));
}

void PhotoLibrary::requestAuthorization(AuthorizationHandler handler)
{
    const PhotoAuthorization status = authorizationStatus();
    if (status != PhotoAuthorization::NotDetermined) {
        // A known status is still delivered through dispatchMain, so the handler never runs inside
        // requestAuthorization.
        if (handler) dispatchMain([handler = std::move(handler), status] { handler(status); });
        return;
    }
    // A non-empty waiting list means the dialog is already on screen, and later callers only join
    // the list.
    const bool asking = !settings_->waiting.isEmpty();
    // A null handler is replaced by a no-op, so the list stays non-empty and the check above still
    // sees the question as open.
    settings_->waiting.append(handler ? std::move(handler) : AuthorizationHandler([](PhotoAuthorization) {}));
    if (asking) return;
    // The callback captures Settings rather than the library, so an answer that comes after the
    // library is gone is still stored and handed to the handlers.
    const std::shared_ptr<Settings> settings = settings_;
    DialogPresenter::shared()->showPopup(
        phrase(Phrase::PhotoAccessTitle), phrase(Phrase::PhotoAccessMessage),
        {phrase(Phrase::PhotoAccessDeny), phrase(Phrase::PhotoAccessAllow)}, 1, [settings](int button) {
            // The buttons are listed Deny then Allow, so index 1 is Allow; any other index counts
            // as Denied.
            const PhotoAuthorization answer = button == 1 ? PhotoAuthorization::Authorized : PhotoAuthorization::Denied;
            settings->write(kLibraryAuthorizationKey, qint64(answer));
            // The list is emptied before the handlers run, so a handler that calls
            // requestAuthorization finds a decided status and is answered instead of queued.
            const QList<AuthorizationHandler> waiting = std::exchange(settings->waiting, {});
            for (const auto &h : waiting) h(answer);
        });
}

// ---- fetching ----

AssetMediaType PhotoLibrary::mediaTypeOfFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.fileName().startsWith(u'.')) return AssetMediaType::Unknown;
    const QString suffix = info.suffix().toLower();
    if (suffix.isEmpty()) return AssetMediaType::Unknown;
    if (imageSuffixes().contains(suffix)) return AssetMediaType::Image;
    if (videoSuffixes().contains(suffix)) return AssetMediaType::Video;
    return AssetMediaType::Unknown;
}

QStringList PhotoLibrary::videoSuffixes()
{
    return {QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov"), QStringLiteral("avi"),
            QStringLiteral("mkv"), QStringLiteral("webm"), QStringLiteral("3gp"), QStringLiteral("mpg"),
            QStringLiteral("mpeg"), QStringLiteral("wmv"), QStringLiteral("ogv")};
}

QList<AssetCollectionPtr> PhotoLibrary::fetchCollections() const
{
    if (authorizationStatus() != PhotoAuthorization::Authorized) return {};
    const QString root = rootFolder();
    // A root that is missing or is a file yields no album at all, not even the album of all
    // photos.
    if (!QFileInfo(root).isDir()) return {};
    QList<AssetCollectionPtr> result;
    auto all = std::make_shared<AssetCollection>();
    all->kind = AssetCollection::Kind::AllPhotos;
    all->title = phrase(Phrase::PhotoAllPhotosAlbum);
    all->folder = QDir(root).absolutePath();
    result.append(all);

    // Links are judged against the root's real path, while the walk goes through its absolute
    // path.
    const QString rootPrefix = realFolderPrefix(root);
    QStringList folders;
    collectLibraryFolders(all->folder, 0, folders);
    folders.removeFirst(); // the root is the album of all photos
    QList<std::shared_ptr<AssetCollection>> albums;
    for (const QString &folder : folders) {
        if (!folderHasMediaFile(folder, rootPrefix)) continue;
        auto album = std::make_shared<AssetCollection>();
        album->kind = AssetCollection::Kind::Folder;
        album->folder = folder;
        // Titles are paths relative to the root: root/Holidays/Beach is titled "Holidays/Beach".
        album->title = QDir(all->folder).relativeFilePath(folder);
        albums.append(std::move(album));
    }
    // Titles are ordered case-insensitively. Titles that differ only in case fall back to a
    // case-sensitive compare, so "Beach" comes before "beach" every time.
    std::sort(albums.begin(), albums.end(), [](const auto &a, const auto &b) {
        const int c = a->title.compare(b->title, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a->title < b->title;
    });
    for (auto &album : albums) result.append(std::move(album));
    return result;
}

QList<AssetPtr> PhotoLibrary::fetchAssets(const AssetCollectionPtr &collection, std::optional<AssetMediaType> type,
                                          AssetOrder order) const
{
    if (authorizationStatus() != PhotoAuthorization::Authorized) return {};
    QList<AssetPtr> assets;
    const QString rootPrefix = realFolderPrefix(rootFolder());
    // A Folder album lists only the files directly in its folder. A null collection or the album
    // of all photos walks the whole tree below its folder.
    if (collection && collection->kind == AssetCollection::Kind::Folder) {
        collectLibraryFiles(collection->folder, rootPrefix, type, assets);
    } else {
        const QString root = collection ? collection->folder : rootFolder();
        if (!QFileInfo(root).isDir()) return {};
        QStringList folders;
        collectLibraryFolders(QDir(root).absolutePath(), 0, folders);
        for (const QString &folder : folders) collectLibraryFiles(folder, rootPrefix, type, assets);
    }
    const bool newestFirst = order == AssetOrder::NewestFirst;
    // Equal dates fall back to the path, so the order is the same on every fetch.
    std::sort(assets.begin(), assets.end(), [newestFirst](const AssetPtr &a, const AssetPtr &b) {
        if (a->creationDate != b->creationDate)
            return newestFirst ? a->creationDate > b->creationDate : a->creationDate < b->creationDate;
        return a->path < b->path;
    });
    return assets;
}

// ---- pictures ----

struct PhotoLibrary::Requests {
    QThreadPool pool;
    QMutex mutex;
    // An entry is added when a request starts and removed when it is answered or cancelled.
    QHash<RequestId, std::shared_ptr<std::atomic<bool>>> live; // id -> cancelled
    RequestId last = 0;
    int order = 0; // the pool's priority of the next request: the newest goes first

    Requests()
    {
        // One processor stays with the main thread, which draws what the decoders deliver:
        // on two, one decoder; at most three.
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
        pool.setObjectName(QStringLiteral("kit.media"));
    }
    ~Requests()
    {
        {
            QMutexLocker lock(&mutex);
            // Every unanswered request is flagged before the wait, so queued tasks return at once
            // and only decodes already running are waited for.
            for (const auto &flag : std::as_const(live)) flag->store(true);
        }
        pool.waitForDone();
    }
};

PhotoLibrary::~PhotoLibrary() = default;

PhotoLibrary::RequestId PhotoLibrary::requestImage(const AssetPtr &asset, const QSize &target, ImageContentMode mode,
                                                    ImageHandler done)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    RequestId id = 0;
    {
        QMutexLocker lock(&requests_->mutex);
        do {
            // Ids wrap from the maximum back to 1, never to 0 (which means none), and skip any id
            // still live.
            requests_->last = requests_->last == std::numeric_limits<RequestId>::max() ? 1 : requests_->last + 1;
        } while (requests_->live.contains(requests_->last));
        id = requests_->last;
        requests_->live.insert(id, cancelled);
    }
    // The newest request first: while a grid scrolls, the cells that just came into view wait
    // for no cell that went by (whose requests are cancelled and cost nothing when their turn
    // comes).
    requests_->order = requests_->order == std::numeric_limits<int>::max() ? 0 : requests_->order + 1;
    std::weak_ptr<Requests> requests = requests_;
    QThreadPool &pool = requests_->pool;
    const ThreadHandOff handOff;
    handOff.send([&pool, priority = requests_->order](auto task) { pool.start(std::move(task), priority); },
                 [asset, target, mode, done = std::move(done), cancelled, requests, id]() mutable {
        // The flag is checked before and after the decode. A request cancelled while queued costs
        // nothing, and one cancelled during decoding delivers nothing.
        if (cancelled->load()) return;
        QImage image;
        // A null asset or a video still gets its one answer: a null image.
        if (asset && asset->mediaType == AssetMediaType::Image) image = decodeImage(asset->path, target, mode);
        if (cancelled->load()) return;
        dispatchMain([image = std::move(image), done = std::move(done), cancelled, requests, id] {
            // Checked once more on the main thread, where cancelImageRequest runs, so a cancel
            // between the decode and the delivery still suppresses the callback.
            if (cancelled->load()) return;
            // The weak pointer does not keep Requests alive. When it is gone, only the bookkeeping
            // is skipped.
            if (auto r = requests.lock()) {
                QMutexLocker lock(&r->mutex);
                // The entry is removed before done runs, so pendingRequestCount no longer counts
                // it and a cancel from inside the handler finds nothing.
                r->live.remove(id);
            }
            if (done) done(image);
        });
    });
    return id;
}

void PhotoLibrary::cancelImageRequest(RequestId id)
{
    QMutexLocker lock(&requests_->mutex);
    // take removes the id, so a second cancel, or a cancel of a request already answered, does
    // nothing.
    if (auto flag = requests_->live.take(id)) flag->store(true);
}

int PhotoLibrary::pendingRequestCount() const
{
    QMutexLocker lock(&requests_->mutex);
    return int(requests_->live.size());
}

QImage PhotoLibrary::imageForAsset(const AssetPtr &asset, const QSize &target, ImageContentMode mode) const
{
    if (!asset || asset->mediaType != AssetMediaType::Image) return {};
    return decodeImage(asset->path, target, mode);
}

void PhotoLibrary::requestPlayableUrl(const AssetPtr &asset, UrlHandler done) const
{
    QUrl url;
    // Only a video whose file still exists gets a URL; anything else is answered with an empty
    // one.
    if (asset && asset->mediaType == AssetMediaType::Video && QFileInfo(asset->path).isFile())
        url = QUrl::fromLocalFile(asset->path);
    // The answer goes through dispatchMain even though the URL is already known, so done never
    // runs inside the call.
    if (done) dispatchMain([done = std::move(done), url] { done(url); });
}

} // namespace kit
