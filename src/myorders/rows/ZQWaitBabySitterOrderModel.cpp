/*
 * Fills the four babysitter texts after the base texts, each from labelled with its caption and
 * the key it is read from.
 */
#include "myorders/rows/ZQWaitBabySitterOrderModel.h"

void ZQWaitBabySitterOrderModel::makeTexts()
{
    ZQOrderModel::makeTexts();
    employTime_ = labelled(QStringLiteral("雇佣时间:"), QStringLiteral("employTime"));
    age_ = labelled(QStringLiteral("年龄要求:"), QStringLiteral("age"));
    startTime_ = labelled(QStringLiteral("开始时间:"), QStringLiteral("startTime"));
    location_ = labelled(QStringLiteral("所在区域:"), QStringLiteral("location"));
}
