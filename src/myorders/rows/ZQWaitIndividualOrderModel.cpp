#include "myorders/rows/ZQWaitIndividualOrderModel.h"

#include "kit/core/Values.h"

QString ZQWaitIndividualOrderModel::businessText(const QVariantMap &row)
{
    const QVariant business = row.value(QStringLiteral("business"));
    // Empty as the empty-text test has it (missing, "" or "<null>"); the server's null was
    // already replaced by the placeholder, which shows.
    const bool empty = !business.isValid() || (kit::isString(business) && kit::isEmptyString(business.toString()));
    return QStringLiteral("经营业务:") + (empty ? QStringLiteral("未填写") : kit::describe(business));
}

void ZQWaitIndividualOrderModel::makeTexts()
{
    ZQOrderModel::makeTexts();
    business_ = businessText(dic());
    location_ = labelled(QStringLiteral("注册区域:"), QStringLiteral("location"));
    registerTime_ = labelled(QStringLiteral("注册时间:"), QStringLiteral("endTime"));
}

ZQOrderModel::Labels ZQWaitIndividualOrderModel::labels() const
{
    Labels l;
    l.time = QStringLiteral("抢单时间:");
    return l;
}
