#pragma once

#include "foundation/storage/ArchivedDictionary.h"
#include "foundation/storage/ZQBaseSetting.h"

#include <memory>

// What belongs to the installation: the last build that ran, the incremental-pull switch and
// the remote-notification device token, kept in root/ZQGlobleSetting/ZQGlobalSetting.
//
//   auto global = ZQBiddingGlobalSetting::resumeSetting();
//   if (global->checkNewVersion()) showGuide();
//
// Every setter writes the file when the value changes. Main thread only.
class ZQBiddingGlobalSetting : public ZQBaseSetting {
public:
    static std::shared_ptr<ZQBiddingGlobalSetting> resumeSetting();
    static QString settingFilePath();

    void initSubObjects() override;
    QVariantMap theDictionary() const override;
    bool saveSetting() override;

    QString appVersion() const { return appVersion_; }
    // Ignored for an empty text; otherwise stores the text and saves.
    void setAppVersion(const QString &version);
    bool supportAutoIncr() const { return supportAutoIncr_; }
    void setSupportAutoIncr(bool on);
    QString pushToken() const { return pushToken_; }
    void setPushToken(const QString &token);
    // Set by checkNewVersion(): true when no build had run before (a fresh installation).
    bool appNewInstall() const { return appNewInstall_; }

    // Whether `build` (this app's build number unless given) is newer than the stored one;
    // a newer build is stored. Versions compare number by number ("1.10" > "1.9").
    bool checkNewVersion();
    bool checkNewVersion(const QString &build);
    // -1, 0 or 1 as `a` is older than, equal to or newer than `b`, number by number; missing
    // trailing numbers count as 0, each number is the leading digits of its part.
    static int compareVersion(const QString &a, const QString &b);

    const std::shared_ptr<ZQArchiverStorage> &storage() const { return archive_.storage(); }

private:
    ArchivedDictionary archive_;
    QString appVersion_;
    bool supportAutoIncr_ = false;
    QString pushToken_;
    bool appNewInstall_ = false;
};
