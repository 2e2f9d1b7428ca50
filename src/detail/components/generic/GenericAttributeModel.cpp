/*
 * Reads the heading and both item lists from a server dictionary.
 */
#include "detail/components/generic/GenericAttributeModel.h"

#include "kit/core/Values.h"

void GenericAttributeModel::fillModelWithDic(const QVariantMap &object)
{
    if (object.isEmpty()) return;
    const QVariant name = object.value(QStringLiteral("name"));
    // An absent "name" clears the title rather than keeping the old one.
    title_ = name.isValid() ? kit::describe(name) : QString();
    attriArray_ = kit::toList(object.value(QStringLiteral("attriArray")));
    attriPerLineArray_ = kit::toList(object.value(QStringLiteral("perLineNum")));
}
