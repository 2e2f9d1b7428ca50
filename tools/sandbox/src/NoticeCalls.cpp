#include "BusinessApi.h"
#include "ListCalls.h"

#include <QJsonArray>

// The system notices: 23 seeded notices, newest first, the same for every merchant. Kind 1
// (activity) and 2 (system) alternate; every fifth is a web notice whose link is the static
// server's introduction page, the others are text notices (one with a long content).
//
//   GET /app/sysNotice/list?&pageNum=N       page N of 10, "other"."pageCount"
//   GET /app/sysNotice/list?timestamp=T      every notice published at or after T
namespace sandbox {

namespace noticecalls {

constexpr int kNotices = 23;

// Notice i (0 the oldest) was published on day i of March 2026 at 09:30 UTC.
QDateTime published(int i)
{
    return QDateTime(QDate(2026, 3, 1).addDays(i), QTime(9, 30), Qt::UTC);
}

QJsonObject notice(int i, const QString &staticPages)
{
    const bool web = i % 5 == 4;
    const int kind = i % 2 == 0 ? 2 : 1;
    QString content = QStringLiteral("第%1条通知：平台将于本周末进行系统维护，维护期间抢单服务暂停，请提前安排好服务。").arg(i + 1);
    if (i == kNotices - 2) content = content.repeated(12);
    return QJsonObject{
        {"sysId", QStringLiteral("n%1").arg(i + 1, 2, 10, QLatin1Char('0'))},
        {"title", kind == 1 ? QStringLiteral("春季商家活动第%1期").arg(i + 1) : QStringLiteral("系统维护公告第%1号").arg(i + 1)},
        {"content", web ? QString() : content},
        {"time", published(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {"sysType", kind},
        {"url", web && !staticPages.isEmpty() ? staticPages + QStringLiteral("introduction.html") : QString()},
    };
}

} // namespace noticecalls

void addNoticeCalls(BusinessApi &api)
{
    api.addRoute(QStringLiteral("/app/sysNotice/list"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        const QString since = c.request.param(QStringLiteral("timestamp"));
        const bool incremental = c.request.query.contains(QStringLiteral("timestamp"));
        std::optional<QDateTime> from;
        if (incremental && !(from = listcalls::timestamp(since))) return ApiAnswer::failed(QStringLiteral("timestamp参数错误"));
        QJsonArray rows;
        for (int i = noticecalls::kNotices - 1; i >= 0; --i)
            if (!incremental || noticecalls::published(i) >= *from) rows.append(noticecalls::notice(i, c.settings.staticPagesBase));
        if (incremental) return ApiAnswer::ok(rows);
        return listcalls::page(rows, c.request.param(QStringLiteral("pageNum")));
    });
}

} // namespace sandbox
