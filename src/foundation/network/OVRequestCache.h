#pragma once

#include <QDateTime>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <memory>

class OVBaseRequest;

// A copy on disk of every successful answer: per request address one property-list file of
// the answer's header fields (KEY.cachedheaders) and one of its parsed body (KEY.html for the
// server's calls), under STORAGE/PermanentStore. KEY is the upper-case MD5 of the address
// (without one trailing "/"). Nothing reads them back; a later answer to the same address
// replaces both.
//
//   OVRequestCache::sharedCache()->setStoragePath(paths.pathForCurrentUserJsonCache());
//   OVRequestCache::sharedCache()->storeResponseForRequest(*request, 0); // after each answer
//
// Only answers with status 200 and header fields are kept. Session values never reach the
// disk: "Set-Cookie", "Cookie" and token, "ppu" and password fields are left out of both files
// (the request layer does not hand over sign-in answers at all). Files are private to the user
// (0600 in 0700 folders). A folder that cannot be made turns the cache off until the next
// switch, with a debug line; write failures are silent.
//
// Thread-safe (one recursive lock); the app uses it on the main thread.
class OVRequestCache {
public:
    OVRequestCache();

    static std::shared_ptr<OVRequestCache> sharedCache();

    // Extensions whose bodies are stored under "html" (besides an empty one).
    static const QStringList &fileExtensionsToHandleAsHTML();
    // The file name stem of an address; null for an empty address.
    static QString keyForURL(const QString &url);

    QString storagePath() const;
    // Switches the folder and creates it with its "PermanentStore" sub-folder. When that fails
    // (a file in the way, no permission) the cache is off (storagePath() null) and a debug line
    // names the reason.
    void setStoragePath(const QString &path);

    bool shouldRespectCacheControlHeaders() const { return shouldRespectCacheControlHeaders_; }

    void storeResponseForRequest(const OVBaseRequest &request, double maxAge);
    // From "Cache-Control: max-age" (when maxAge is 0) or else "Expires"; invalid when neither.
    QDateTime expiryDateForRequest(const OVBaseRequest &request, double maxAge) const;
    QString pathToStoreCachedResponseHeadersForRequest(const OVBaseRequest &request) const;
    QString pathToStoreCachedResponseDataForRequest(const OVBaseRequest &request) const;

    // Whether a header or body field holds a session value and is left out of the files.
    static bool isSessionField(const QString &name);

private:
    QString permanentStore() const;

    mutable QRecursiveMutex accessLock_;
    QString storagePath_;
    bool shouldRespectCacheControlHeaders_ = true;
};
