/*
 * The three values are read with raw, not labelled, so they carry no captions; labels changes only
 * the phone caption.
 */
#include "myorders/rows/ZQWaitJoinInvestOrderModel.h"

void ZQWaitJoinInvestOrderModel::makeTexts()
{
    ZQOrderModel::makeTexts();
    consultCategory_ = raw(QStringLiteral("consultCategory"));
    budget_ = raw(QStringLiteral("budget"));
    investKeywords_ = raw(QStringLiteral("investKeywords"));
}

ZQOrderModel::Labels ZQWaitJoinInvestOrderModel::labels() const
{
    Labels l;
    l.phone = QStringLiteral("客户电话：");
    return l;
}
