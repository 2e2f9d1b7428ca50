/*
 * Sets up the grab results. Two components map to the plain cell and the skip-detail cell, and
 * componentOf() picks between them by the message's stored "success" value.
 */
#include "messages/local/ZQBiddingDetainTableViewSource.h"

#include "foundation/messages/ZQMessageBarModel.h"
#include "kit/core/Values.h"

ComponentTableSource::Components ZQBiddingDetainTableViewSource::registerComponents()
{
    return {{QStringLiteral("detainPlainMessage"), QStringLiteral("ZQMessagePlain")},
            {QStringLiteral("detainToDetailMessage"), QStringLiteral("ZQMessageSkipDetail")}};
}

qint64 ZQBiddingDetainTableViewSource::kind() const { return ZQPushTypeDetain; }

QString ZQBiddingDetainTableViewSource::componentOf(const QVariantMap &message) const
{
    // For example, success 1 gives the link row, 0 gives the plain row, and 2 gives an empty
    // component, which getModelArray() turns into no row.
    switch (kit::integerValue(message.value(QStringLiteral("success")))) {
    case 1: return QStringLiteral("detainToDetailMessage");
    case 0: return QStringLiteral("detainPlainMessage");
    default: return QString();
    }
}
