/*
 * Extends the base model's key map and field list with the category table's fields; a table push
 * key replaces a base entry with the same key, since QMap::insert overwrites.
 */
#include "grab/cards/CategoryRobOrderModel.h"

QMap<QString, QString> CategoryRobOrderModel::transferDic() const
{
    QMap<QString, QString> map = ZQBiddingRoborderModel::transferDic();
    for (const RobOrderCategoryField &f : category_.fields) map.insert(f.pushKey, f.field);
    return map;
}

QStringList CategoryRobOrderModel::fieldNames() const
{
    QStringList names = ZQBiddingRoborderModel::fieldNames();
    for (const RobOrderCategoryField &f : category_.fields) names.append(f.field);
    return names;
}
