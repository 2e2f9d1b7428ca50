/*
 * Copies the title, time and amount of a consumption record's dictionary into strings, leaving a
 * field empty when its key is absent or its value null.
 */
#include "usercenter/wallet/ZQBidConsumeRecordModel.h"

#include "kit/core/Values.h"

namespace {
namespace recordmodel {
QString text(const QVariantMap &dic, const char *key)
{
    const QVariant value = dic.value(QLatin1String(key));
    // Absent and null both give an empty string; any other value is turned to text by
    // kit::describe.
    return kit::isAbsent(value) || kit::isNull(value) ? QString() : kit::describe(value);
}
} // namespace recordmodel
} // namespace

void ZQBidConsumeRecordModel::update()
{
    title_ = recordmodel::text(dic(), "title");
    costTime_ = recordmodel::text(dic(), "costTime");
    costCount_ = recordmodel::text(dic(), "cost");
}
