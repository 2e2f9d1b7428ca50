/*
 * Fills the generic model straight from a push dictionary. Four keys are stored under renamed
 * model fields, such as "fee" as price and "bidId" as bidID, and the two attribute lists are kept
 * whole.
 */
#include "grab/cards/ZQBidCommonRobOrderModel.h"

#include "kit/core/Values.h"

void ZQBidCommonRobOrderModel::fillModelWithDic(const QVariant &dic)
{
    if (!kit::isDictionary(dic)) return;
    const QVariantMap values = kit::toMap(dic);
    const QList<std::pair<QString, QString>> keys{{QStringLiteral("title"), QStringLiteral("title")},
                                                  {QStringLiteral("fee"), QStringLiteral("price")},
                                                  {QStringLiteral("originalFee"), QStringLiteral("originalPrice")},
                                                  {QStringLiteral("bidId"), QStringLiteral("bidID")}};
    for (const auto &[key, field] : keys)
        if (values.contains(key)) setValueForKey(values.value(key), field);
    // A missing list key keeps whatever the previous fill left.
    if (values.contains(QStringLiteral("attriArray"))) attriArray_ = kit::toList(values.value(QStringLiteral("attriArray")));
    if (values.contains(QStringLiteral("perLineNum"))) attriPerLineArray_ = kit::toList(values.value(QStringLiteral("perLineNum")));
}
