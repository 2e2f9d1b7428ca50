#include "foundation/messages/BidsGone.h"

#include "kit/core/NotificationCenter.h"

#include <QSet>

#include <limits>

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
    return {info.value(kListTopRows).toStringList(), info.value(kListTopWhole).toBool(),
            info.value(kListTopAskedAt).toDouble()};
}

void BidsGone::report(const QStringList &bidIds)
{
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
    // Each bid once, by its first push, in the order the pushes came.
    QStringList order;
    QSet<QString> seen;
    for (const Told &t : told) {
        if (t.bidId.isEmpty() || seen.contains(t.bidId)) continue;
        seen.insert(t.bidId);
        if (t.at < top.askedAt) order << t.bidId;
    }
    // Those pushed after the first one with a row would have one too: the rows reach below it.
    const QSet<QString> rows(top.rows.cbegin(), top.rows.cend());
    qsizetype firstAfter = top.whole ? 0 : std::numeric_limits<qsizetype>::max();
    for (qsizetype i = 0; !top.whole && i < order.size(); ++i) {
        if (rows.contains(order[i])) {
            firstAfter = i + 1;
            break;
        }
    }
    QStringList gone;
    for (qsizetype i = firstAfter; i < order.size(); ++i)
        if (!rows.contains(order[i])) gone << order[i];
    return gone;
}
