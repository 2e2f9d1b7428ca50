#pragma once

#include "kit/core/Dispatch.h"
#include "kit/core/Scheduler.h"
#include "kit/core/Service.h"

#include <QDateTime>
#include <QHash>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <mutex>
#include <utility>

class OVBaseRequest;

// A copy on disk of every answer the request layer accepted: per request address one
// property-list file of the answer's header fields (KEY.cachedheaders) and one of its parsed
// body (KEY.html for the server's calls), under STORAGE/PermanentStore. KEY is the upper-case
// MD5 of the address (without one trailing "/"). Nothing in the app reads them back; a later
// answer to the same address replaces both.
//
//   OVRequestCache::sharedCache()->setStoragePath(paths.pathForCurrentUserJsonCache());
//   OVRequestCache::sharedCache()->storeResponseForRequest(*request, 0); // after an accepted answer
//   QVariant body = OVRequestCache::sharedCache()->storedValueAtPath(
//       OVRequestCache::sharedCache()->pathToStoreCachedResponseDataForRequest(*request));
//
// Only answers with status 200 and header fields are kept. Session values never reach the
// disk: "Set-Cookie", "Cookie" and token, "ppu" and password fields are left out of both files
// (the request layer hands over neither sign-in answers nor answers it rejected). Files are
// private to the user (0600 in 0700 folders). A folder that cannot be made turns the cache off
// until the next switch, with a debug line; write failures are silent.
//
// The cache is disposable, so it costs the caller next to nothing: storeResponseForRequest()
// takes a snapshot of the answer and returns; a worker thread of lowered priority (one that
// yields to the app's other threads but is never starved by them) writes the files a moment
// later (kWriteDelaySeconds: a burst of answers costs one wake-up, and one write per address), each one
// atomically (a temporary file renamed over the old one: a reader sees the old or the new file,
// never half of one) but without forcing it to disk, so a crash may lose the latest answers and
// never corrupts a file. Writes run in order and a newer answer to an address supersedes a
// pending older one; storedValueAtPath() answers with the newest answer also while its write is
// pending. Temporary files that a crash left behind are removed when the folder is set.
//
// One shared instance (a kit::Service; tests put their own in place). Its methods may be
// called from any thread; the app calls them on the main thread.
class OVRequestCache : public kit::Service<OVRequestCache> {
public:
    static constexpr double kWriteDelaySeconds = 0.25;

    // `writer` runs the file writes (started here when it is not running); null: a worker of
    // the cache's own.
    explicit OVRequestCache(std::shared_ptr<kit::Worker> writer = nullptr);
    // Finishes the writes queued so far.
    ~OVRequestCache();
    OVRequestCache(const OVRequestCache &) = delete;
    OVRequestCache &operator=(const OVRequestCache &) = delete;

    static std::shared_ptr<OVRequestCache> sharedCache() { return shared(); }

    // Extensions whose bodies are stored under "html" (besides an empty one).
    static const QStringList &fileExtensionsToHandleAsHTML();
    // The file name stem of an address; null for an empty address.
    static QString keyForURL(const QString &url);

    QString storagePath() const;
    // Switches the folder and creates it with its "PermanentStore" sub-folder. When that fails
    // (a file in the way, no permission) the cache is off (storagePath() null) and a debug line
    // names the reason. Writes queued for the old folder still go there.
    void setStoragePath(const QString &path);

    bool shouldRespectCacheControlHeaders() const { return shouldRespectCacheControlHeaders_; }

    // Queues the writes of the request's answer (nothing for a status other than 200 or an
    // answer without header fields) and returns at once.
    void storeResponseForRequest(const OVBaseRequest &request, double maxAge);
    // From "Cache-Control: max-age" (when maxAge is 0) or else "Expires"; invalid when neither.
    QDateTime expiryDateForRequest(const OVBaseRequest &request, double maxAge) const;
    QString pathToStoreCachedResponseHeadersForRequest(const OVBaseRequest &request) const;
    QString pathToStoreCachedResponseDataForRequest(const OVBaseRequest &request) const;

    // What the file at `path` holds, or will hold once the writes queued so far are done: the
    // parsed property list, or absent when there is none.
    QVariant storedValueAtPath(const QString &path) const;
    // Blocks until the writes queued so far are on disk (written, not forced to disk).
    void waitForPendingWrites();

    // Whether a header or body field holds a session value and is left out of the files.
    static bool isSessionField(const QString &name);

private:
    struct PendingWrite {
        QVariant value;
        quint64 serial = 0;
    };
    QString permanentStore() const;
    // Queues the files (path, value) of one answer; the writer is woken only when it sleeps.
    void queueWrites(const QList<std::pair<QString, QVariant>> &files);
    void startWriter();
    // Writes what is queued and ends the shared cache's writer (a later write starts it again).
    static void stopSharedWriter();
    // On the writer: writes the queued files, oldest first, until none is left.
    void drain();

    // The standard library's, not Qt's: the thread sanitizer sees its locks (Qt's recursive mutex
    // works inside Qt, out of its sight, and every access from the writer looked like a race).
    // Taken through Locked, which also tells the sanitizer when the main thread locks it from
    // inside Qt's event loop, where it does not see the lock.
    mutable std::recursive_mutex accessLock_;
    kit::ThreadHandOff lockSeen_;
    struct Locked {
        explicit Locked(const OVRequestCache &cache) : lock(&cache.accessLock_), seen(cache.lockSeen_) {}
        QMutexLocker<std::recursive_mutex> lock;
        kit::ThreadHandOff::Held seen;
    };
    QString storagePath_;
    bool shouldRespectCacheControlHeaders_ = true;
    std::shared_ptr<kit::Worker> writer_;
    // Guarded by accessLock_: the newest value of each file not written yet, those files in the
    // order they were queued, and whether the writer has been woken for them.
    QHash<QString, PendingWrite> pending_;
    QStringList queued_;
    // Values a newer answer replaced before they were written, and retired ones (below), for the
    // writer to free: freeing a parsed list answer costs about as much as parsing it.
    QVariantList superseded_;
    // Values the writer has read, kept until the caller's next answer has taken the lock after
    // those reads; they then join superseded_. The writer lets go of a value inside Qt, where the
    // thread sanitizer does not see the release of the shared strings' counts: were its copy not
    // the last, the caller's later free of a string it shares (a model made of the answer) would
    // look unordered after the writer's reads of it.
    QVariantList retired_;
    bool draining_ = false;
    // The main thread's timer that wakes the writer (cancelled with the cache).
    std::weak_ptr<kit::Scheduler> drainScheduler_;
    kit::TimerId drainTimer_ = 0;
    quint64 nextSerial_ = 0;
    // The file paths of the last address stored (most calls repeat one).
    QString lastURL_, lastHeaderPath_, lastDataPath_;
    // Writer thread only: the small values last written, by file, so that an answer equal to
    // what its file holds is neither encoded nor written again.
    QHash<QString, QVariant> written_;
};

template <>
std::shared_ptr<OVRequestCache> kit::Service<OVRequestCache>::makeDefault();
