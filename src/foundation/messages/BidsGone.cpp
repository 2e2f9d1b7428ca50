/*
 * Posts both bid-gone notifications on the default notification center; the list top travels as a
 * map whose three keys toInfo() and fromInfo() must share, and observers run provenGone() on the
 * decoded top.
 */
#include "foundation/messages/BidsGone.h"

#include "kit/core/NotificationCenter.h"

#include <QSet>

const QString BidsGone::kNotification = QStringLiteral("bidsGone");
const QString BidsGone::kListTopNotification = QStringLiteral("bidListTop");
const QString BidsGone::kBidIdsKey = QStringLiteral("bidIds");

namespace {
const QString kListTopRows = QStringLiteral("rows");
const QString kListTopWhole = QStringLiteral("whole");
const QString kListTopAskedAt = QStringLiteral("askedAt");
} // namespace

QVariantMap BidsGone::ListTop::toInfo() const
{
    return {{kListTopRows, rows}, {kListTopWhole, whole}, {kListTopAskedAt, askedAt}};
}

BidsGone::ListTop BidsGone::ListTop::fromInfo(const QVariantMap &info)
{
    // Missing keys read as no rows, false and 0, so a map without them proves nothing gone.
    return {info.value(kListTopRows).toStringList(), info.value(kListTopWhole).toBool(),
            info.value(kListTopAskedAt).toDouble()};
}

void BidsGone::report(const QStringList &bidIds)
{
    // A copy, so the caller's list is untouched; when only empty ids were given, nothing is
    // posted.
    QStringList ids = bidIds;
    ids.removeAll(QString());
    if (ids.isEmpty()) return;
    kit::NotificationCenter::defaultCenter().post(kNotification, nullptr, {}, {{kBidIdsKey, ids}});
}

void BidsGone::reportListTop(const ListTop &top)
{
    kit::NotificationCenter::defaultCenter().post(kListTopNotification, nullptr, {}, top.toInfo());
}

QStringList BidsGone::provenGone(const ListTop &top, const QList<Told> &told)
{
    if (!top.whole) return {};
    const QSet<QString> rows(top.rows.cbegin(), top.rows.cend());
    QStringList gone;
    // With askedAt 10, a bid pushed at 5 without a row is gone, while one pushed at 12 is not; a
    // repeated id appears once.
    for (const Told &t : told)
        if (!t.bidId.isEmpty() && t.pushedAt < top.askedAt && !rows.contains(t.bidId) && !gone.contains(t.bidId))
            gone << t.bidId;
    return gone;
}
