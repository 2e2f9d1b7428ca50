/*
 * Keeps three installation-wide values in one archived dictionary under the cache-setting folder:
 * the last build seen, the supportAutoIncr flag and the push token. initSubObjects() opens the
 * archive and copies the stored values into fields. Each setter updates one field and rewrites the
 * whole dictionary, built by theDictionary(), through saveSetting(). checkNewVersion() compares
 * the running build with the stored one and records a newer build, so it reports true only once
 * for each upgrade.
 */
#include "foundation/storage/ZQBiddingGlobalSetting.h"

#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

namespace {
const QString kAppVersionKey = QStringLiteral("ZQGlobalSettingAppVersionKey");
const QString kAutoIncrKey = QStringLiteral("ZQGlobalSettingAutoIncrKey");
const QString kPushTokenKey = QStringLiteral("ZQGlobalSettingPushTokenKey");
} // namespace

std::shared_ptr<ZQBiddingGlobalSetting> ZQBiddingGlobalSetting::resumeSetting()
{
    return kit::make<ZQBiddingGlobalSetting>();
}

QString ZQBiddingGlobalSetting::settingFilePath()
{
    return ZQBiddingPathManager::sharedManager().pathForCacheSetting() + QStringLiteral("/ZQGlobalSetting");
}

void ZQBiddingGlobalSetting::initSubObjects()
{
    ZQBaseSetting::initSubObjects();
    archive_ = ArchivedDictionary(settingFilePath(), QStringLiteral("ZQGlobalSettingDictionaryKey"));
    const QVariantMap stored = archive_.values();
    // An empty or missing archive leaves the defaults in place: empty version and token, and the
    // flag false.
    if (stored.isEmpty()) return;
    const QVariant version = stored.value(kAppVersionKey);
    // A stored version of any type is kept as its text. An absent key gives an empty version,
    // which checkNewVersion() later reads as a fresh installation.
    appVersion_ = version.isValid() ? kit::describe(version) : QString();
    supportAutoIncr_ = kit::boolValue(stored.value(kAutoIncrKey));
    const QVariant token = stored.value(kPushTokenKey);
    // A token stored as anything other than a string is discarded.
    pushToken_ = kit::isString(token) ? token.toString() : QString();
}

QVariantMap ZQBiddingGlobalSetting::theDictionary() const
{
    return {{kAppVersionKey, appVersion_}, {kAutoIncrKey, supportAutoIncr_}, {kPushTokenKey, pushToken_}};
}

bool ZQBiddingGlobalSetting::saveSetting()
{
    archive_.save(theDictionary());
    return true;
}

void ZQBiddingGlobalSetting::setAppVersion(const QString &version)
{
    if (OVCommonTools::isEmptyString(version)) return;
    appVersion_ = version;
    saveSetting();
}

void ZQBiddingGlobalSetting::setSupportAutoIncr(bool on)
{
    // An unchanged value skips the write, so repeated calls touch no file.
    if (on == supportAutoIncr_) return;
    supportAutoIncr_ = on;
    saveSetting();
}

void ZQBiddingGlobalSetting::setPushToken(const QString &token)
{
    if (token == pushToken_) return;
    pushToken_ = token;
    saveSetting();
}

int ZQBiddingGlobalSetting::compareVersion(const QString &a, const QString &b)
{
    const QStringList pa = a.split(u'.');
    const QStringList pb = b.split(u'.');
    // Walks to the length of the longer list and pads the missing parts with 0, so "1.2" against
    // "1.2.0" returns 0. For "1.10" against "1.9": 1 equals 1, then 10 > 9 returns 1.
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const qint64 x = i < pa.size() ? kit::integerValue(pa[i]) : 0;
        const qint64 y = i < pb.size() ? kit::integerValue(pb[i]) : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool ZQBiddingGlobalSetting::checkNewVersion() { return checkNewVersion(OVCommonTools::appBundleBuildVersion()); }

bool ZQBiddingGlobalSetting::checkNewVersion(const QString &build)
{
    // A build equal to or older than the stored one is not new and clears appNewInstall_.
    if (compareVersion(build, appVersion_) <= 0) {
        appNewInstall_ = false;
        return false;
    }
    // This is read before setAppVersion() overwrites it: an empty stored version means no build
    // had run before.
    appNewInstall_ = appVersion_.isEmpty();
    setAppVersion(build);
    return true;
}
