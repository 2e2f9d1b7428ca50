/*
 * Maps a detail answer's area fields onto text properties through the subclass's transferDic(),
 * storing the text form of each value; a target outside propertyNames() lands in undefinedKVs().
 */
#include "detail/framework/ZQDetailModel.h"

#include "kit/core/Values.h"

QStringList ZQDetailModel::propertyNames() const
{
    QStringList names;
    for (const auto &[key, property] : transferDic()) names.append(property);
    return names;
}

void ZQDetailModel::fillModelWithDic(const QVariantMap &object)
{
    const KeyMap map = transferDic();
    for (auto it = object.cbegin(); it != object.cend(); ++it) {
        // The inner loop visits every pair of the map, so a key that is mapped twice fills each of
        // its properties.
        for (const auto &[key, property] : map) {
            if (key == it.key()) setValue(it.value(), property);
        }
    }
}

void ZQDetailModel::setValue(const QVariant &value, const QString &property)
{
    if (propertyNames().contains(property)) texts_.insert(property, kit::describe(value));
    else setValueForUndefinedKey(kit::describe(value), property);
}

void ZQDetailModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    if (key.isEmpty()) return;
    undefinedKVs_.insert(key, value);
}
