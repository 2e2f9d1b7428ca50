/*
 * Registers three signed-in routes. One reports the merchant's stored balance. Two rebuild the
 * merchant's records on every call: one pages them through listcalls, the other filters them by a
 * parsed timestamp.
 */
#include "BusinessApi.h"
#include "ListCalls.h"
#include "Random.h"

#include <QJsonArray>

// The user center's calls: the merchant's balance, and the consumption records, 25 per
// merchant, made from a generator seeded by the merchant's id, newest first.
//
//   GET /app/userinfo                      {"data": {"balance": "12.50"}}
//   GET /app/costRecord?pageNum=N          page N of 10, "other"."pageCount"
//   GET /app/costRecords?timestamp=T       every record charged at or after T
namespace sandbox {

namespace usercentercalls {

constexpr int kRecords = 25;

// The merchant's records, newest first.
QList<QPair<QDateTime, QJsonObject>> records(const Merchant &m)
{
    // XOR with a fixed constant means an id that toULongLong cannot parse, which gives 0, still
    // seeds with that constant rather than with zero.
    Random random(m.userId.toULongLong() ^ 0xc057c057ULL);
    static const char *const titles[] = {"抢单服务费", "订单信息费", "优先展示费", "加急推送费"};
    QList<QPair<QDateTime, QJsonObject>> out;
    // Counting i down from 24 puts the latest day first, and costId uses i + 1 zero-padded, so i =
    // 4 gives "c<id>-05".
    for (int i = kRecords - 1; i >= 0; --i) {
        const QDateTime at(QDate(2026, 2, 1).addDays(i), QTime(8 + int(random.below(10)), int(random.below(60))), Qt::UTC);
        // The amount is formatted as a negative charge, for example 1205 cents becomes "-12.05".
        const qint64 cents = 100 + qint64(random.below(4900));
        out.append({at, QJsonObject{
                            {"costId", QStringLiteral("c%1-%2").arg(m.userId).arg(i + 1, 2, 10, QLatin1Char('0'))},
                            {"title", QString::fromUtf8(titles[random.below(std::size(titles))])},
                            {"costTime", at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                            {"cost", QStringLiteral("-%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'))},
                        }});
    }
    return out;
}

QString balanceText(qint64 cents)
{
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    // Working on the absolute value keeps the remainder non-negative, so -305 becomes "-3.05"
    // rather than carrying a minus sign into the cents.
    const qint64 a = std::abs(cents);
    return sign + QStringLiteral("%1.%2").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

} // namespace usercentercalls

void addUserCenterCalls(BusinessApi &api)
{
    api.addRoute(QStringLiteral("/app/userinfo"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        return ApiAnswer::ok(QJsonObject{{"balance", usercentercalls::balanceText(c.merchant->balanceCents)}});
    });
    api.addRoute(QStringLiteral("/app/costRecord"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        QJsonArray rows;
        for (const auto &r : usercentercalls::records(*c.merchant)) rows.append(r.second);
        // The raw pageNum text goes straight to listcalls::page, which decides how pages are cut
        // and what a bad number does.
        return listcalls::page(rows, c.request.param(QStringLiteral("pageNum")));
    });
    api.addRoute(QStringLiteral("/app/costRecords"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        const std::optional<QDateTime> from = listcalls::timestamp(c.request.param(QStringLiteral("timestamp")));
        // When listcalls::timestamp yields nothing, the call fails rather than returning the whole
        // list.
        if (!from) return ApiAnswer::failed(QStringLiteral("timestamp参数错误"));
        QJsonArray rows;
        for (const auto &r : usercentercalls::records(*c.merchant))
            if (r.first >= *from) rows.append(r.second);
        return ApiAnswer::ok(rows);
    });
}

} // namespace sandbox
