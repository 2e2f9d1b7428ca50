/*
 * Builds the texts kept in the message history. One is a one-line summary of an order dictionary,
 * chosen by its "displayType"; the other is the full stored text of a push "detail" by push type.
 * textOf renders each single value, and messageInfoToString joins values in a fixed key order per
 * category. messageDetailStringWithType wraps that summary with the fee and order number where the
 * kind needs them.
 */
#include "foundation/messages/ZQMessageModel.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "kit/core/Values.h"

#include <QStringList>

namespace {
// The keys whose values make up the summary of each order category, in order.
QStringList summaryKeys(qint64 displayType)
{
    // Categories 1 to 6 list fixed keys; 7 is handled by the caller from its attribute rows, and
    // any other value yields no keys, which the caller turns into a null summary.
    switch (displayType) {
    case 1: return {"title", "space", "budget", "type", "endTime", "location"};
    case 2: return {"title", "registerType", "location", "business"};
    case 3: return {"title", "registerType", "registerLocation", "business", "proxyTally", "isProxyLocation"};
    case 4: return {"title", "consultCategory", "budget", "investKeywords", "investIndusty"};
    case 5: return {"title", "serviceType", "employTime", "age", "experience", "startTime", "location"};
    case 6: return {"title", "serviceType", "cleanSpace", "age", "needTools", "serveTime", "location"};
    default: return {};
    }
}
} // namespace

QString ZQMessageModel::textOf(const QVariant &value)
{
    // An empty, not null, text, so a missing or null key still takes its slot in a joined summary.
    if (!value.isValid() || kit::isNull(value)) return QStringLiteral("");
    return kit::describe(value);
}

QString ZQMessageModel::messageInfoToString(const QVariant &info)
{
    if (!kit::isDictionary(info)) return QString();
    const qint64 displayType = kit::integerValue(kit::lookup(info, QStringLiteral("displayType")));
    QStringList parts;
    if (displayType == 7) {
        parts.append(textOf(kit::lookup(info, QStringLiteral("title"))));
        for (const QVariant &row : kit::toList(kit::lookup(info, QStringLiteral("attriArray"))))
            parts.append(textOf(kit::lookup(row, QStringLiteral("attriValue"))));
    } else {
        const QStringList keys = summaryKeys(displayType);
        if (keys.isEmpty()) return QString();
        for (const QString &key : keys) parts.append(textOf(kit::lookup(info, key)));
    }
    // Example: displayType 2 with only title "A" and registerType "B" gives the parts A, B, empty,
    // empty and the text "A  B    ".
    return parts.join(QStringLiteral("  "));
}

QString ZQMessageModel::messageDetailStringWithType(qint64 type, const QVariant &messageDetail) const
{
    if (!kit::isDictionary(messageDetail)) return QString();
    const QVariant info = kit::lookup(messageDetail, QStringLiteral("info"));
    switch (type) {
    case ZQPushTypeDetain:
        switch (kit::integerValue(kit::lookup(messageDetail, QStringLiteral("status")))) {
        case 1:
            return QStringLiteral("抢单成功！\n%1\n系统扣费￥%2\n订单编号%3")
                .arg(messageInfoToString(info), textOf(kit::lookup(info, QStringLiteral("fee"))),
                     textOf(kit::lookup(info, QStringLiteral("orderId"))));
        case 0:
            return QStringLiteral("抢单失败！\n%1").arg(messageInfoToString(info));
        default:
            return QString();
        }
    case ZQPushTypeCountDown:
        return QStringLiteral("您有一笔抢单尚未联系客户，请3小时内联系客户。\n订单编号%1")
            .arg(textOf(kit::lookup(info, QStringLiteral("orderId"))));
    case ZQPushTypeSystem:
        return textOf(kit::lookup(info, QStringLiteral("value")));
    // A new-bid push (100), the network type (104) and any other type have no stored text here.
    default:
        return QString();
    }
}
