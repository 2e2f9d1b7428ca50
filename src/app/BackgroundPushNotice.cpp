#include "app/BackgroundPushNotice.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

namespace {
const QString kAps = QStringLiteral("aps");
const QString kExtMap = QStringLiteral("extMap");
} // namespace

const QString BackgroundPushNotice::kSoundName = QStringLiteral("message-new-instant");

bool BackgroundPushNotice::isNewBid(const QVariantMap &payload)
{
    const QVariant extMap = payload.value(kExtMap);
    return payload.contains(kAps) && kit::isDictionary(extMap)
           && kit::integerValue(kit::lookup(extMap, QStringLiteral("type"))) == ZQPushTypeNewBid;
}

kit::DesktopNotification BackgroundPushNotice::notificationFor(const QVariantMap &payload)
{
    const QVariant aps = payload.value(kAps);
    const QVariant alert = kit::lookup(aps, QStringLiteral("alert"));
    QString body = kit::isDictionary(alert) ? kit::toMap(alert).value(QStringLiteral("body")).toString()
                                            : (kit::isString(alert) ? alert.toString() : QString());
    if (OVCommonTools::isEmptyString(body)) {
        const qint64 type = kit::integerValue(kit::lookup(payload.value(kExtMap), QStringLiteral("type")));
        body = kit::make<ZQMessageBarModel>()->transforPushMessageInfoWithType(
            type, kit::lookup(payload.value(kExtMap), QStringLiteral("detail")));
    }
    const QVariant sound = kit::lookup(aps, QStringLiteral("sound"));
    const bool audible = kit::isString(sound) && !OVCommonTools::isEmptyString(sound.toString());
    return {QString(), body, audible ? kSoundName : QString()};
}
