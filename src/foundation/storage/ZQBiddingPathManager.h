#pragma once

#include <QString>

// The one place that knows where the app keeps its files. Global folders lie under the
// library root; per-user folders under root/ZQAdminUsers/<userId> and are null while nobody
// is signed in (or when the user id is not usable as a path component).
//
//   QString log = ZQBiddingPathManager::sharedManager().pathForUserLog(); // null when signed out
//
// Paths are built on every call and create nothing; createAllPathIfNeeded() makes the
// folders (mode 0700). Per-user paths read the user id of the current session (SessionBoard).
// Main thread.
class ZQBiddingPathManager {
public:
    static ZQBiddingPathManager &sharedManager();

    QString pathForApplicationRoot() const;
    QString pathForCacheSetting() const;
    QString pathForCacheImages() const;
    QString pathForAdminUsers() const;
    QString pathForUserHistoryList() const;
    QString pathForCurrentUserJsonCache() const;
    QString pathForGlobleJsonCache() const;
    QString pathForCurrentUserSetting() const;
    QString pathForUserMessageHistory() const;
    // The same for the user `userId` whoever is signed in (null for an unusable id).
    QString pathForUserSetting(const QString &userId) const;
    QString pathForUserMessageHistory(const QString &userId) const;
    QString pathForUserLog() const;
    QString pathForTemp() const;

    void createAllPathIfNeeded() const;
    // Points the shared response cache (OVRequestCache) at the signed-in user's folder, or at
    // the global one.
    void changeCachePathToUser() const;
    void changeCachePathToGloble() const;

    // Whether a user id may name a folder: 1 to 64 of A-Z, a-z, 0-9, "_" and "-".
    static bool isUsableUserId(const QString &userId);

private:
    QString userFolder(const QString &userId) const;
    QString userPath(const QString &userId, const QString &leaf) const;
};
