/*
 * Turns a push notification's type and "detail" payload into banner state. setPushType records the
 * type and its banner bit. transforPushMessageInfoWithType builds the banner text from the
 * payload, reusing ZQMessageModel's order summary. The two calls are independent, so callers pair
 * them on the same type.
 */
#include "foundation/messages/ZQMessageBarModel.h"

#include "foundation/messages/ZQMessageModel.h"
#include "kit/core/Values.h"

void ZQMessageBarModel::setPushType(qint64 type)
{
    pushType_ = type;
    switch (type) {
    case ZQPushTypeNewBid: contentType_ = ZQMessageContentNewBid; break;
    case ZQPushTypeDetain: contentType_ = ZQMessageContentDetain; break;
    case ZQPushTypeCountDown: contentType_ = ZQMessageContentCountDown; break;
    case ZQPushTypeSystem: contentType_ = ZQMessageContentSystem; break;
    case ZQPushTypeNetwork: contentType_ = ZQMessageContentNetwork; break;
    default: break;
    }
}

QString ZQMessageBarModel::transforPushMessageInfoWithType(qint64 type, const QVariant &messageDetail) const
{
    if (!kit::isDictionary(messageDetail)) return QString();
    const QVariant info = kit::lookup(messageDetail, QStringLiteral("info"));
    // Deferred in a lambda so the summary is built only by the branches that show it.
    const auto summary = [&info] { return ZQMessageModel::messageInfoToString(info); };
    switch (type) {
    case ZQPushTypeNewBid:
        return QStringLiteral("新订单！%1").arg(summary());
    case ZQPushTypeDetain:
        // The status comes from the detail itself, not from its "info"; any status other than 1 or
        // 0 yields a null text.
        switch (kit::integerValue(kit::lookup(messageDetail, QStringLiteral("status")))) {
        case 1: return QStringLiteral("抢单成功！%1").arg(summary());
        case 0: return QStringLiteral("抢单失败！%1").arg(summary());
        default: return QString();
        }
    case ZQPushTypeCountDown:
        return QStringLiteral("您有一笔抢单尚未联系客户，请3小时内联系客户");
    case ZQPushTypeSystem:
        switch (kit::integerValue(kit::lookup(info, QStringLiteral("type")))) {
        case 2: return QStringLiteral("系统通知！");
        case 1: return ZQMessageModel::textOf(kit::lookup(info, QStringLiteral("value")));
        default: return QString();
        }
    default:
        return QString();
    }
}
