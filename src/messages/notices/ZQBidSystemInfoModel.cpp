/*
 * Reads one notice's fields out of its dictionary as text and names the notice's kind from its
 * sysType field.
 */
#include "messages/notices/ZQBidSystemInfoModel.h"

#include "kit/core/Values.h"

namespace {
namespace noticemodel {
// An absent or null value gives a null QString; any other value gives kit::describe's text of it.
QString text(const QVariantMap &dic, const char *key)
{
    const QVariant value = dic.value(QLatin1String(key));
    return kit::isAbsent(value) || kit::isNull(value) ? QString() : kit::describe(value);
}
} // namespace noticemodel
} // namespace

// Each call reads all six fields from dic() again, so calling it after the dictionary changes
// replaces every field.
void ZQBidSystemInfoModel::update()
{
    systemNoticeId_ = noticemodel::text(dic(), "sysId");
    title_ = noticemodel::text(dic(), "title");
    content_ = noticemodel::text(dic(), "content");
    time_ = noticemodel::text(dic(), "time");
    sysType_ = noticemodel::text(dic(), "sysType");
    url_ = noticemodel::text(dic(), "url");
}

QString ZQBidSystemInfoModel::kindText() const
{
    // A sysType reading as 1 gives "活动消息" and 2 gives "系统通知"; any other value gives an empty text.
    switch (kit::integerValue(sysType_)) {
    case 1: return QStringLiteral("活动消息");
    case 2: return QStringLiteral("系统通知");
    default: return QString();
    }
}
