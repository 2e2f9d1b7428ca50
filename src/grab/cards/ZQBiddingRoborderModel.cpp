/*
 * Stores a bid's push values by field name and reads them back as text. fillModelWithDic routes
 * each push key through transferDic() into setValueForKey, and a name the model has no field for
 * goes to setValueForUndefinedKey.
 */
#include "grab/cards/ZQBiddingRoborderModel.h"

#include "kit/core/Values.h"

QString ZQBiddingRoborderModel::textForKey(const QString &field) const
{
    const QVariant value = fields_.value(field);
    if (kit::isAbsent(value) || kit::isNull(value)) return QString();
    return kit::describe(value);
}

bool ZQBiddingRoborderModel::setValueForKey(const QVariant &value, const QString &field)
{
    if (!fieldNames().contains(field)) return false;
    fields_.insert(field, value);
    return true;
}

void ZQBiddingRoborderModel::setValueForUndefinedKey(const QVariant &value, const QString &name)
{
    // The map is created before the name check, so even an empty name leaves undefinedKVs()
    // present but empty.
    if (!undefinedKVs_) undefinedKVs_.emplace();
    if (name.isEmpty()) return;
    if (value.isValid()) undefinedKVs_->insert(name, value);
    else undefinedKVs_->remove(name);
}

QMap<QString, QString> ZQBiddingRoborderModel::transferDic() const
{
    return {{QStringLiteral("title"), QStringLiteral("title")},
            {QStringLiteral("fee"), QStringLiteral("price")},
            {QStringLiteral("originalFee"), QStringLiteral("originalPrice")},
            {QStringLiteral("bidId"), QStringLiteral("bidID")}};
}

QStringList ZQBiddingRoborderModel::fieldNames() const
{
    return {QStringLiteral("title"), QStringLiteral("price"), QStringLiteral("originalPrice"), QStringLiteral("bidID")};
}

void ZQBiddingRoborderModel::fillModelWithDic(const QVariant &dic)
{
    if (!kit::isDictionary(dic)) return;
    const QMap<QString, QString> map = transferDic();
    const QVariantMap values = kit::toMap(dic);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // An unmapped key gives an empty name, which no field has, so it is dropped: {"fee": 30,
        // "foo": 1} stores price 30 and nothing for "foo".
        const QString name = map.value(it.key());
        if (!setValueForKey(it.value(), name)) setValueForUndefinedKey(it.value(), name);
    }
}
