/*
 * Builds the decoration order's texts: the base class's texts first, then budget, location, space
 * and type, each from its caption and key.
 */
#include "myorders/rows/ZQWaitOrderModel.h"

void ZQWaitOrderModel::makeTexts()
{
    ZQOrderModel::makeTexts();
    budget_ = labelled(QStringLiteral("预算:"), QStringLiteral("budget"));
    location_ = labelled(QStringLiteral("区域:"), QStringLiteral("location"));
    space_ = labelled(QStringLiteral("面积:"), QStringLiteral("space"));
    type_ = labelled(QStringLiteral("方式:"), QStringLiteral("type"));
}
