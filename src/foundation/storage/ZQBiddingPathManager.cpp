/*
 * Builds every folder path the app uses by appending fixed names to the library root, or to
 * root/ZQAdminUsers/<userId> for per-user folders. A user id is checked character by character
 * before it becomes a path component. An unusable id, including the signed-out session's id,
 * yields a null QString that userPath() passes through instead of joining. createAllPathIfNeeded()
 * creates the folders. The two changeCachePath methods switch the shared request cache between the
 * current user's JSON cache and the global one.
 */
#include "foundation/storage/ZQBiddingPathManager.h"

#include "foundation/network/OVRequestCache.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Paths.h"

#include <algorithm>

ZQBiddingPathManager &ZQBiddingPathManager::sharedManager()
{
    // A function-local static, so the manager is built on the first call and one instance serves
    // the process.
    static ZQBiddingPathManager manager;
    return manager;
}

bool ZQBiddingPathManager::isUsableUserId(const QString &userId)
{
    // Checked by hand: a pattern would be compiled on the way to the first page, and its "$"
    // would also let a trailing line break through.
    if (userId.isEmpty() || userId.size() > 64) return false;
    // Only ASCII letters, digits, "_" and "-" pass, so an id can never carry a separator or a dot:
    // "ab-1" passes and "a/b" fails.
    return std::all_of(userId.begin(), userId.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
    });
}

QString ZQBiddingPathManager::pathForApplicationRoot() const { return kit::Paths::library(); }

QString ZQBiddingPathManager::pathForCacheSetting() const { return pathForApplicationRoot() + QStringLiteral("/ZQGlobleSetting"); }

QString ZQBiddingPathManager::pathForCacheImages() const { return pathForApplicationRoot() + QStringLiteral("/ZQCachesImages"); }

QString ZQBiddingPathManager::pathForAdminUsers() const { return pathForApplicationRoot() + QStringLiteral("/ZQAdminUsers"); }

QString ZQBiddingPathManager::pathForUserHistoryList() const { return pathForAdminUsers() + QStringLiteral("/ZQUserHistory"); }

QString ZQBiddingPathManager::pathForGlobleJsonCache() const { return pathForApplicationRoot() + QStringLiteral("/ZQGlobleJsonCache"); }

QString ZQBiddingPathManager::pathForTemp() const { return pathForApplicationRoot() + QStringLiteral("/ZQBidTemp"); }

QString ZQBiddingPathManager::userFolder(const QString &userId) const
{
    if (!isUsableUserId(userId)) return QString();
    // For example, "ab_1" gives root/ZQAdminUsers/ab_1.
    return pathForAdminUsers() + u'/' + userId;
}

QString ZQBiddingPathManager::userPath(const QString &userId, const QString &leaf) const
{
    const QString folder = userFolder(userId);
    // Null is passed on rather than joined, because an empty folder joined to the leaf would yield
    // "/leaf".
    return folder.isNull() ? QString() : folder + u'/' + leaf;
}

QString ZQBiddingPathManager::pathForCurrentUserJsonCache() const
{
    return userPath(SessionBoard::current().userId, QStringLiteral("ZQJsonCache"));
}

QString ZQBiddingPathManager::pathForCurrentUserSetting() const
{
    return pathForUserSetting(SessionBoard::current().userId);
}

QString ZQBiddingPathManager::pathForUserSetting(const QString &userId) const
{
    return userPath(userId, QStringLiteral("ZQUserSetting"));
}

QString ZQBiddingPathManager::pathForUserMessageHistory() const
{
    return pathForUserMessageHistory(SessionBoard::current().userId);
}

QString ZQBiddingPathManager::pathForUserMessageHistory(const QString &userId) const
{
    return userPath(userId, QStringLiteral("ZQUserMessageHistroy"));
}

QString ZQBiddingPathManager::pathForUserLog() const
{
    return userPath(SessionBoard::current().userId, QStringLiteral("ZQUserLog"));
}

void ZQBiddingPathManager::createAllPathIfNeeded() const
{
    // Per-user entries are null while nobody is signed in. createDirectoryIfNecessaryAtPath()
    // returns false for an empty path, so those entries are skipped while the global folders are
    // still made. ZQAdminUsers comes before its child ZQUserHistory in this list.
    const QString paths[] = {
        pathForCacheSetting(),       pathForCacheImages(),        pathForAdminUsers(),
        pathForUserHistoryList(),    pathForCurrentUserJsonCache(), pathForCurrentUserSetting(),
        pathForTemp(),               pathForGlobleJsonCache(),    pathForUserMessageHistory(),
        pathForUserLog(),
    };
    for (const QString &path : paths) OVCommonTools::createDirectoryIfNecessaryAtPath(path);
}

void ZQBiddingPathManager::changeCachePathToUser() const
{
    // While nobody is signed in, this hands the cache a null path.
    OVRequestCache::sharedCache()->setStoragePath(pathForCurrentUserJsonCache());
}

void ZQBiddingPathManager::changeCachePathToGloble() const
{
    OVRequestCache::sharedCache()->setStoragePath(pathForGlobleJsonCache());
}
