/*
 * Reads a remote-notification payload, a map with "aps" and "extMap" entries, to decide whether it
 * announces a new bid and to build the desktop notification for it. notificationFor() puts
 * together titleFor(), the alert body, a sound choice and bidIdOf(); the title and bid id both
 * read from extMap.detail.info.
 */
#include "app/BackgroundPushNotice.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/messages/ZQMessageModel.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"

namespace {
const QString kNoticeAps = QStringLiteral("aps");
const QString kNoticeExtMap = QStringLiteral("extMap");
} // namespace

const QString BackgroundPushNotice::kSoundName = QStringLiteral("message-new-instant");
const QString BackgroundPushNotice::kNewBidTitle = QStringLiteral("新订单！");

// A new bid needs all three: an "aps" key with any value, an extMap that is a dictionary, and a
// "type" in it equal to ZQPushTypeNewBid.
bool BackgroundPushNotice::isNewBid(const QVariantMap &payload)
{
    const QVariant extMap = payload.value(kNoticeExtMap);
    return payload.contains(kNoticeAps) && kit::isDictionary(extMap)
           && kit::integerValue(kit::lookup(extMap, QStringLiteral("type"))) == ZQPushTypeNewBid;
}

kit::DesktopNotification BackgroundPushNotice::notificationFor(const QVariantMap &payload)
{
    const QVariant aps = payload.value(kNoticeAps);
    const QVariant alert = kit::lookup(aps, QStringLiteral("alert"));
    // The alert may be a dictionary with a body or a plain string; anything else gives an empty
    // body, which the banner model's wording for the push type then replaces.
    QString body = kit::isDictionary(alert) ? kit::toMap(alert).value(QStringLiteral("body")).toString()
                                            : (kit::isString(alert) ? alert.toString() : QString());
    if (OVCommonTools::isEmptyString(body)) {
        const qint64 type = kit::integerValue(kit::lookup(payload.value(kNoticeExtMap), QStringLiteral("type")));
        body = kit::make<ZQMessageBarModel>()->transforPushMessageInfoWithType(
            type, kit::lookup(payload.value(kNoticeExtMap), QStringLiteral("detail")));
    }
    const QVariant sound = kit::lookup(aps, QStringLiteral("sound"));
    // Any nonempty sound name in the payload selects kSoundName; the payload's own name is not
    // used.
    const bool audible = kit::isString(sound) && !OVCommonTools::isEmptyString(sound.toString());
    return {titleFor(payload), body, audible ? kSoundName : QString(), bidIdOf(payload)};
}

QString BackgroundPushNotice::bidIdOf(const QVariantMap &payload)
{
    return ZQMessageModel::textOf(kit::lookup(
        kit::lookup(kit::lookup(payload.value(kNoticeExtMap), QStringLiteral("detail")), QStringLiteral("info")),
        QStringLiteral("bidId")));
}

QString BackgroundPushNotice::titleFor(const QVariantMap &payload)
{
    // Only new bids get a title of their own.
    if (!isNewBid(payload)) return QString(); // the app's name
    // What it announces, as the in-page banner words it, with the bid's own title.
    const QVariant title =
        kit::lookup(kit::lookup(kit::lookup(payload.value(kNoticeExtMap), QStringLiteral("detail")), QStringLiteral("info")),
                    QStringLiteral("title"));
    const QString text = kit::isString(title) ? title.toString().simplified() : QString();
    // The bid's title is appended to kNewBidTitle with no separator. simplified() trims and
    // collapses whitespace, so a title of only spaces leaves kNewBidTitle alone.
    return kNewBidTitle + (OVCommonTools::isEmptyString(text) ? QString() : text);
}
