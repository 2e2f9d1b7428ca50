/*
 * Fetches images by URL and hands each one to callbacks on the main thread. It checks a memory
 * cache first, then a disk cache file, then makes one HTTP download, and all loads of the same URL
 * share that single fetch. Impl keeps three tables: the fetches in flight by key, the owners
 * mapped to their waiter, and the owners whose destroyed() signal is already connected. Disk
 * reads, decoding and file writes run on Qt's thread pool, and their results return through
 * dispatchMain. complete() is where every fetch ends: it removes the fetch, fills the memory cache
 * and answers the waiters that are still live.
 */
#include "kit/net/ImageLoader.h"

#include "kit/core/Dispatch.h"
#include "kit/core/Guard.h"
#include "kit/core/Paths.h"
#include "kit/core/ThreadHandOff.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/net/HttpTransport.h"
#include "kit/net/NetError.h"

#include <QCache>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace kit {

namespace {
// The key is the fully encoded URL, so two QUrls that encode to the same text share one cache
// entry and one fetch.
QString keyFor(const QUrl &url) { return QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded)); }

// The cache cost is counted in KiB, with a floor of 1. For example, a 400×300 ARGB32 image is
// 480000 bytes, which costs 468.
qint64 costOf(const QImage &image) { return std::max<qint64>(1, image.sizeInBytes() / 1024); }

// Decoding and disk work on Qt's pool; the result comes back through dispatchMain.
template <class Fn>
void imageLoaderRun(Fn fn)
{
    // The future returned by the hand-off is discarded; the result travels back only through the
    // dispatchMain call inside fn.
    const ThreadHandOff handOff;
    (void)handOff.send([](auto task) { return QtConcurrent::run(std::move(task)); }, std::move(fn));
}
} // namespace

// Callbacks that outlive a call capture a weak pointer to Impl through guard and never hold Impl
// itself.
struct ImageLoader::Impl : std::enable_shared_from_this<ImageLoader::Impl> {
    // One caller waiting on a fetch. `owned` tells an owner that was destroyed (its QPointer now
    // reads null) apart from a load that had no owner at all.
    struct Waiter {
        // Taken from nextId, which only grows. complete() compares it with the owners table to
        // spot a waiter whose owner has since started another load.
        quint64 id = 0;
        QPointer<QObject> owner;
        bool owned = false;
        Completion done;
        Progress progress;
    };
    // `call` is set only once a download starts. It stays null while the disk is being read.
    struct Fetch {
        QUrl url;
        QList<Waiter> waiters;
        HttpCallPtr call;
    };

    std::shared_ptr<HttpTransport> transport;
    QString dir;
    QCache<QString, QImage> memory;
    QHash<QString, std::shared_ptr<Fetch>> fetches;
    // Holds at most one entry per owner, because load() cancels an owner's previous load before
    // inserting the new one.
    QHash<QObject *, std::pair<QString, quint64>> owners; // owner -> (key, waiter id)
    // Ensures destroyed() is connected only once per owner, however many loads that owner makes.
    QSet<QObject *> watched;                              // owners whose destruction we follow
    // The destroyed() connections end together with Impl, because this object is their receiver.
    QObject context; // receiver of the owners' destroyed() signals
    quint64 nextId = 1;
    qint64 maxImageBytes = kDefaultMaxImageBytes;

    QString pathFor(const QString &key) const
    {
        // The file name is the 64-character SHA-256 hex digest of the key, so any URL maps to a
        // flat file name inside dir.
        return dir + '/' + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
    }

    void remember(const QString &key, const QImage &image) { memory.insert(key, new QImage(image), costOf(image)); }

    void removeWaiter(QObject *owner)
    {
        // Owners with no pending load are ignored.
        auto it = owners.find(owner);
        if (it == owners.end()) return;
        const auto [key, id] = *it;
        owners.erase(it);
        auto fit = fetches.find(key);
        // The fetch may already have ended through complete(), which leaves the owner entry alone
        // only when the waiter was already answered.
        if (fit == fetches.end()) return;
        std::shared_ptr<Fetch> fetch = *fit;
        fetch->waiters.removeIf([id = id](const Waiter &w) { return w.id == id; });
        // Nobody waits any more: stop the download (a disk read just ends unheard).
        if (fetch->waiters.isEmpty() && fetch->call) {
            fetches.erase(fit);
            fetch->call->cancel();
        }
    }

    // The fetch is removed only if it is still the one registered under the key. A fetch that
    // removeWaiter already dropped may have been replaced by a newer one for the same URL.
    void complete(const QString &key, const std::shared_ptr<Fetch> &fetch, const QImage &image, const Error &error)
    {
        if (fetches.value(key) == fetch) fetches.remove(key);
        if (!image.isNull()) remember(key, image);
        // The waiters are moved out before any callback runs, so a callback that calls load() or
        // cancel() cannot change the list while it is being walked.
        const QList<Waiter> waiters = std::move(fetch->waiters);
        for (const Waiter &w : waiters) {
            if (w.owned) {
                auto it = owners.find(w.owner.data());
                // A waiter is skipped if its owner is gone or the owner's entry now points to a
                // different waiter id; in both cases its load was dropped or replaced.
                if (!w.owner || it == owners.end() || it->second != w.id) continue;
                owners.erase(it);
            }
            if (w.done) w.done(image, error);
        }
    }

    void startDownload(const QString &key, const std::shared_ptr<Fetch> &fetch)
    {
        HttpRequest request;
        request.url = QString::fromUtf8(fetch->url.toEncoded(QUrl::FullyEncoded));
        request.responseBody = ResponseBody::Raw;
        request.carriesSession = false;
        request.followRedirects = true;
        request.maxBodyBytes = maxImageBytes;
        const std::weak_ptr<Impl> weak = weak_from_this();
        HttpHandlers handlers;
        handlers.finished = guard(weak, [this, key, fetch](const HttpResponse &answer) {
            // Cancellation comes only from removeWaiter or the destructor, and both give up on the
            // answer.
            if (answer.cancelled()) return;
            if (!answer.ok()) complete(key, fetch, QImage(), answer.error);
            else decodeDownload(key, fetch, answer.data);
        });
        handlers.downloadProgress = guard(weak, [fetch](qint64 received, qint64 total) {
            for (const Waiter &w : fetch->waiters) {
                // Progress goes to every unowned waiter and to each owned waiter whose owner still
                // exists.
                if (w.progress && (!w.owned || w.owner)) w.progress(received, total);
            }
        });
        fetch->call = transport->send(std::move(request), std::move(handlers), Guard::of(weak));
    }

    void decodeDownload(const QString &key, const std::shared_ptr<Fetch> &fetch, const QByteArray &bytes)
    {
        auto decoded = guard(weak_from_this(), [this, key, fetch](const QImage &image) {
            if (image.isNull()) complete(key, fetch, QImage(), networkError(NetError::CannotParseResponse));
            else complete(key, fetch, image, Error{});
        });
        const QString path = pathFor(key);
        // The bytes are written to disk only after they decode, so a body that is not an image
        // never reaches the disk cache.
        imageLoaderRun([decoded, bytes, path] {
            QImage image = QImage::fromData(bytes);
            // A cached file there that cannot be read stays as it is: the picture is fetched again.
            if (!image.isNull() && UnreadableFiles::mayReplace(path, UnreadableFiles::Use::Cache))
                Paths::writePrivateFile(path, bytes);
            dispatchMain([decoded, image]() mutable { decoded(image); });
        });
    }

    void startDiskRead(const QString &key, const std::shared_ptr<Fetch> &fetch)
    {
        auto read = guard(weak_from_this(), [this, key, fetch](const QImage &image) {
            // A file that is missing or does not decode yields a null image. A download follows
            // only if someone is still waiting; otherwise the fetch is dropped if it is still
            // current.
            if (!image.isNull()) complete(key, fetch, image, Error{});
            else if (!fetch->waiters.isEmpty()) startDownload(key, fetch);
            else if (fetches.value(key) == fetch) fetches.remove(key);
        });
        const QString path = pathFor(key);
        imageLoaderRun([read, path] {
            QImage image;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) image = QImage::fromData(file.readAll());
            dispatchMain([read, image]() mutable { read(image); });
        });
    }

    // Answers a fetch on a later turn of the main loop (never from inside load()).
    void completeLater(const QString &key, const std::shared_ptr<Fetch> &fetch, const QImage &image, const Error &error)
    {
        dispatchMain(guard(weak_from_this(), [this, key, fetch, image, error] { complete(key, fetch, image, error); }));
    }
};

ImageLoader::ImageLoader(std::shared_ptr<HttpTransport> transport, const QString &diskCacheDir, qint64 memoryCacheBytes)
    : d(std::make_shared<Impl>())
{
    d->transport = std::move(transport);
    d->dir = QDir::cleanPath(diskCacheDir);
    // The limit is in the same KiB units as costOf. The default 64 MiB gives 65536.
    d->memory.setMaxCost(std::max<qint64>(1, memoryCacheBytes / 1024));
    Paths::makePrivateDir(d->dir);
}

ImageLoader::~ImageLoader()
{
    // Every download still in flight is cancelled. Disk reads and decodes already queued on the
    // pool are not stopped here.
    for (const auto &fetch : std::as_const(d->fetches)) {
        if (fetch->call) fetch->call->cancel();
    }
}

void ImageLoader::setMaxImageBytes(qint64 bytes) { d->maxImageBytes = bytes; }
qint64 ImageLoader::maxImageBytes() const { return d->maxImageBytes; }

void ImageLoader::load(const QUrl &url, QObject *owner, Completion done, Progress progress)
{
    // Cancelling first keeps owners mapped to a single waiter and stops the old load's callbacks.
    if (owner) cancel(owner);
    const QString key = keyFor(url);
    Impl::Waiter waiter{d->nextId++, owner, owner != nullptr, std::move(done), std::move(progress)};
    if (owner) {
        d->owners.insert(owner, {key, waiter.id});
        if (!d->watched.contains(owner)) {
            d->watched.insert(owner);
            QObject::connect(owner, &QObject::destroyed, &d->context, [impl = d.get(), owner] {
                impl->watched.remove(owner);
                impl->removeWaiter(owner);
            });
        }
    }

    // A load of a URL that is already being fetched joins that fetch and gets the same result,
    // even if the fetch is halfway through its download.
    auto fetch = d->fetches.value(key);
    if (fetch) {
        fetch->waiters.append(std::move(waiter));
        return;
    }
    fetch = std::make_shared<Impl::Fetch>();
    fetch->url = url;
    fetch->waiters.append(std::move(waiter));
    // The fetch is registered before the checks below, so loads of the same URL made before the
    // deferred answer arrives join it.
    d->fetches.insert(key, fetch);

    const QString scheme = url.scheme().toLower();
    // A non-http(s) scheme such as file: fails with BadUrl, and it fails on a later turn like
    // every other answer.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        d->completeLater(key, fetch, QImage(), networkError(NetError::BadUrl));
        return;
    }
    // Even a memory hit is delivered through completeLater and never synchronously.
    if (QImage *cached = d->memory.object(key)) {
        d->completeLater(key, fetch, *cached, Error{});
        return;
    }
    d->startDiskRead(key, fetch);
}

void ImageLoader::show(const QUrl &url, QObject *owner, const QImage &placeholder,
                       std::function<void(const QImage &)> apply)
{
    // This drops any earlier load whose apply could otherwise overwrite the new image.
    if (owner) cancel(owner);
    if (!apply) return;
    if (QImage *cached = d->memory.object(keyFor(url))) {
        apply(*cached);
        return;
    }
    apply(placeholder);
    // With an empty URL, only the placeholder is applied.
    if (url.isEmpty()) return;
    load(url, owner, [apply](const QImage &image, const Error &error) {
        // Errors and null images are dropped, which leaves the placeholder in place.
        if (!error.isSet() && !image.isNull()) apply(image);
    });
}

void ImageLoader::cancel(QObject *owner)
{
    if (owner) d->removeWaiter(owner);
}

QImage ImageLoader::cachedImage(const QUrl &url) const
{
    QImage *cached = d->memory.object(keyFor(url));
    return cached ? *cached : QImage();
}

void ImageLoader::clearMemoryCache() { d->memory.clear(); }

void ImageLoader::clearDiskCache()
{
    QDir dir(d->dir);
    // Only plain files are removed; subfolders stay.
    for (const QString &name : dir.entryList(QDir::Files)) dir.remove(name);
}

QString ImageLoader::diskCacheDir() const { return d->dir; }
QString ImageLoader::diskCachePath(const QUrl &url) const { return d->pathFor(keyFor(url)); }
// Counts owners only, so loads with a null owner are never included.
int ImageLoader::pendingCount() const { return int(d->owners.size()); }

} // namespace kit

template <>
std::shared_ptr<kit::ImageLoader> kit::Service<kit::ImageLoader>::makeDefault()
{
    // Uses the constructor's default memory budget of 64 MiB.
    return std::make_shared<ImageLoader>(HttpTransport::shared(), Paths::library() + QStringLiteral("/Caches/images"));
}
