#include "BusinessApi.h"

#include <QJsonArray>

#include <algorithm>

// The grabbable-bid list, "/api/getBids", in its two modes:
//
//   GET /api/getBids?bidId=…&pushId=…&bidState=…   keyset paging: the 10 listed bids after the
//        one named ("-1" three times: the first 10), newest offer first; an unknown bid (one
//        withdrawn meanwhile) has nothing after it, as at the list's end, so the app asks an
//        empty page again from the row before the one it named
//   GET /api/getBids?timestamp=yyyy-MM-dd HH:mm:ss +0000   every listed bid offered or taken at
//        or after that time (UTC), each with its "bidTime"
//
// Listed bids are those offered on the list (seeded or pushed), open ("bidState" "0") or taken
// ("1"). Each row carries the keys of its category as the list's row models read them.
namespace sandbox {

namespace {

constexpr int kBidListPage = 10;
const QString kBidListNoBid = QStringLiteral("-1");

// A value picked by the bid's number, so that a bid always shows the same one.
QString bidListPick(const Bid &b, std::initializer_list<const char *> texts)
{
    return QString::fromUtf8(*(texts.begin() + b.bidId.toLongLong() % qint64(texts.size())));
}

QJsonObject bidListRow(const Bid &b)
{
    const QJsonObject &f = b.fields;
    QJsonObject row{{"bidId", b.bidId},
                    {"pushId", b.pushId},
                    {"bidState", b.takenBy.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")},
                    {"displayType", QString::number(b.displayType)},
                    {"title", b.title},
                    {"time", b.offeredAt.toString(QStringLiteral("MM-dd HH:mm"))},
                    {"bidTime", b.offeredAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
    const bool withFee = b.displayType != 4 && b.displayType != 7;
    if (withFee) {
        row.insert("fee", b.fee);
        row.insert("originFee", b.originalFee);
    }
    switch (b.displayType) {
    case 1:
        for (const char *key : {"budget", "location", "space", "type"}) row.insert(key, f.value(key));
        break;
    case 2:
        row.insert("location", f.value("location"));
        row.insert("business", f.value("business"));
        break;
    case 3:
        row.insert("location", f.value("registerLocation"));
        row.insert("business", f.value("business"));
        row.insert("agencyTime", f.value("proxyTally"));
        row.insert("agencyLocation", f.value("isProxyLocation").toString() == QLatin1String("1")
                                         ? QStringLiteral("需要代理地址")
                                         : QStringLiteral("无需代理地址"));
        break;
    case 4:
        row.insert("budget", f.value("budget"));
        row.insert("investKeywords", f.value("investKeywords"));
        break;
    case 5:
        for (const char *key : {"employTime", "location", "startTime"}) row.insert(key, f.value(key));
        row.insert("budget", bidListPick(b, {"3000-4000元/月", "4000-6000元/月", "6000元以上/月"}));
        break;
    case 6:
        for (const char *key : {"cleanSpace", "location", "serveTime"}) row.insert(key, f.value(key));
        break;
    default:
        row.insert("attriArray", f.value("attriArray"));
        row.insert("perLineNum", f.value("perLineNum"));
        break;
    }
    return row;
}

// The listed bids, newest offer first.
QList<const Bid *> listedBids(const State &state)
{
    QList<const Bid *> listed;
    for (const Bid *b : state.bids())
        if (b->offeredAt.isValid()) listed << b;
    std::stable_sort(listed.begin(), listed.end(), [](const Bid *a, const Bid *b) {
        if (a->offeredAt != b->offeredAt) return a->offeredAt > b->offeredAt;
        return a->bidId.toLongLong() > b->bidId.toLongLong();
    });
    return listed;
}

bool bidListIsInteger(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

ApiAnswer bidListKeysetPage(const ApiCall &c)
{
    const QString bidId = c.request.query.value(QStringLiteral("bidId"));
    const QString pushId = c.request.query.value(QStringLiteral("pushId"));
    const QString bidState = c.request.query.value(QStringLiteral("bidState"));
    if (!c.request.query.contains(QStringLiteral("pushId")) || !bidListIsInteger(bidState) || bidId.isEmpty())
        return ApiAnswer::failed(QStringLiteral("参数错误"));
    const QList<const Bid *> listed = listedBids(c.state);
    qsizetype from = 0;
    if (bidId != kBidListNoBid) {
        const auto last = std::find_if(listed.cbegin(), listed.cend(),
                                       [&](const Bid *b) { return b->bidId == bidId && b->pushId == pushId; });
        from = last == listed.cend() ? listed.size() : (last - listed.cbegin()) + 1;
    }
    QJsonArray rows;
    for (qsizetype i = from; i < listed.size() && rows.size() < kBidListPage; ++i)
        rows.append(bidListRow(*listed.at(i)));
    return ApiAnswer::ok(rows);
}

ApiAnswer bidListChangedSince(const ApiCall &c)
{
    // The one form the app sends (the date of design.md's section 9), nothing looser.
    const QDateTime read = QDateTime::fromString(c.request.query.value(QStringLiteral("timestamp")),
                                                 QStringLiteral("yyyy-MM-dd HH:mm:ss '+0000'"));
    if (!read.isValid()) return ApiAnswer::failed(QStringLiteral("timestamp参数错误"));
    const QDateTime since(read.date(), read.time(), Qt::UTC);
    QJsonArray rows;
    for (const Bid *b : listedBids(c.state))
        if (b->changedAt >= since) rows.append(bidListRow(*b));
    return ApiAnswer::ok(rows);
}

} // namespace

void addBidListCalls(BusinessApi &api)
{
    api.addRoute(QStringLiteral("/api/getBids"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        return c.request.query.contains(QStringLiteral("timestamp")) ? bidListChangedSince(c) : bidListKeysetPage(c);
    });
}

} // namespace sandbox
