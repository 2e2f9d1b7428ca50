/*
 * Reads the two attribute lists from the order's data after the base texts, converting each
 * through kit::toList.
 */
#include "myorders/rows/ZQWaitCommonOrderModel.h"

#include "kit/core/Values.h"

void ZQWaitCommonOrderModel::makeTexts()
{
    ZQOrderModel::makeTexts();
    attriArray_ = kit::toList(dic().value(QStringLiteral("attriArray")));
    attriPerLineArray_ = kit::toList(dic().value(QStringLiteral("perLineNum")));
}
