/*
 * Builds the cleaning order's texts: the base class's texts first, then area cleaned, supplies,
 * service time and area, each from its caption and key.
 */
#include "myorders/rows/ZQWaitWashCleanOrderModel.h"

void ZQWaitWashCleanOrderModel::makeTexts()
{
    ZQOrderModel::makeTexts();
    cleanSpace_ = labelled(QStringLiteral("清洁面积:"), QStringLiteral("cleanSpace"));
    needTools_ = labelled(QStringLiteral("洁具用品:"), QStringLiteral("needTools"));
    serveTime_ = labelled(QStringLiteral("服务时间:"), QStringLiteral("serveTime"));
    location_ = labelled(QStringLiteral("所在区域:"), QStringLiteral("location"));
}
