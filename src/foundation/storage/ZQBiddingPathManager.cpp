#include "foundation/storage/ZQBiddingPathManager.h"

#include "foundation/network/OVRequestCache.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Paths.h"

#include <QRegularExpression>

ZQBiddingPathManager &ZQBiddingPathManager::sharedManager()
{
    static ZQBiddingPathManager manager;
    return manager;
}

bool ZQBiddingPathManager::isUsableUserId(const QString &userId)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(userId).hasMatch();
}

QString ZQBiddingPathManager::pathForApplicationRoot() const { return kit::Paths::library(); }

QString ZQBiddingPathManager::pathForCacheSetting() const { return pathForApplicationRoot() + QStringLiteral("/ZQGlobleSetting"); }

QString ZQBiddingPathManager::pathForCacheImages() const { return pathForApplicationRoot() + QStringLiteral("/ZQCachesImages"); }

QString ZQBiddingPathManager::pathForAdminUsers() const { return pathForApplicationRoot() + QStringLiteral("/ZQAdminUsers"); }

QString ZQBiddingPathManager::pathForUserHistoryList() const { return pathForAdminUsers() + QStringLiteral("/ZQUserHistory"); }

QString ZQBiddingPathManager::pathForGlobleJsonCache() const { return pathForApplicationRoot() + QStringLiteral("/ZQGlobleJsonCache"); }

QString ZQBiddingPathManager::pathForTemp() const { return pathForApplicationRoot() + QStringLiteral("/ZQBidTemp"); }

QString ZQBiddingPathManager::currentUserFolder() const
{
    const QString userId = SessionBoard::current().userId;
    if (!isUsableUserId(userId)) return QString();
    return pathForAdminUsers() + u'/' + userId;
}

QString ZQBiddingPathManager::userPath(const QString &leaf) const
{
    const QString folder = currentUserFolder();
    return folder.isNull() ? QString() : folder + u'/' + leaf;
}

QString ZQBiddingPathManager::pathForCurrentUserJsonCache() const { return userPath(QStringLiteral("ZQJsonCache")); }

QString ZQBiddingPathManager::pathForCurrentUserSetting() const { return userPath(QStringLiteral("ZQUserSetting")); }

QString ZQBiddingPathManager::pathForUserMessageHistory() const
{
    return userPath(QStringLiteral("ZQUserMessageHistroy"));
}

QString ZQBiddingPathManager::pathForUserLog() const { return userPath(QStringLiteral("ZQUserLog")); }

void ZQBiddingPathManager::createAllPathIfNeeded() const
{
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
    OVRequestCache::sharedCache()->setStoragePath(pathForCurrentUserJsonCache());
}

void ZQBiddingPathManager::changeCachePathToGloble() const
{
    OVRequestCache::sharedCache()->setStoragePath(pathForGlobleJsonCache());
}
