/*
 * Makes the company registration texts after the base ones. The business comes from the individual
 * registration's businessText, so both orders format it the same way. The registration date is
 * read from the endTime key, and labels overrides only the phone caption.
 */
#include "myorders/rows/ZQWaitIACOrderModel.h"

#include "myorders/rows/ZQWaitIndividualOrderModel.h"

void ZQWaitIACOrderModel::makeTexts()
{
    ZQOrderModel::makeTexts();
    agentcyLocation_ = labelled(QStringLiteral("代理地址:"), QStringLiteral("agencyLocation"));
    agencyTime_ = labelled(QStringLiteral("代理记账:"), QStringLiteral("agencyTime"));
    business_ = ZQWaitIndividualOrderModel::businessText(dic());
    location_ = labelled(QStringLiteral("注册区域:"), QStringLiteral("location"));
    registerTime_ = labelled(QStringLiteral("注册时间:"), QStringLiteral("endTime"));
}

ZQOrderModel::Labels ZQWaitIACOrderModel::labels() const
{
    Labels l;
    l.phone = QStringLiteral("客户电话：");
    return l;
}
