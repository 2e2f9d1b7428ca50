#include "foundation/messages/BidsGone.h"

#include "kit/core/NotificationCenter.h"

#include <QSet>

#include <algorithm>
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

QStringList BidsGone::provenGone(const ListTop &top, const QList<Heard> &heard)
{
    const QSet<QString> rows(top.rows.cbegin(), top.rows.cend());
    QSet<QString> seen;
    QList<Heard> first; // each bid once, by the first time it was heard of
    double firstRowHeard = std::numeric_limits<double>::infinity(); // of any row's bid
    for (const Heard &h : heard) {
        if (h.bidId.isEmpty() || seen.contains(h.bidId)) continue;
        seen.insert(h.bidId);
        first << h;
        if (rows.contains(h.bidId)) firstRowHeard = std::min(firstRowHeard, h.at);
    }
    QStringList gone;
    for (const Heard &h : first) {
        if (!h.byPush || h.at >= top.askedAt || rows.contains(h.bidId)) continue;
        if (top.whole || firstRowHeard + kOfferSlack <= h.at) gone << h.bidId;
    }
    return gone;
}
