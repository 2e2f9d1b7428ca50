/*
 * Sets up the contact reminders. The single component maps to the skip-detail cell, and every
 * stored count-down message becomes that component, so each one shows as a row with a link to its
 * order.
 */
#include "messages/local/ZQBiddingCountDownTableViewSource.h"

#include "foundation/messages/ZQMessageBarModel.h"

ComponentTableSource::Components ZQBiddingCountDownTableViewSource::registerComponents()
{
    return {{QStringLiteral("countDownToDetailMessage"), QStringLiteral("ZQMessageSkipDetail")}};
}

qint64 ZQBiddingCountDownTableViewSource::kind() const { return ZQPushTypeCountDown; }

QString ZQBiddingCountDownTableViewSource::componentOf(const QVariantMap &) const
{
    return QStringLiteral("countDownToDetailMessage");
}
