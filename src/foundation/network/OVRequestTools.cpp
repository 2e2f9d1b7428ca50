/*
 * Turns a no-network error into the app's own message and parses HTTP date strings into UTC
 * QDateTime values; both functions are stateless.
 */
#include "foundation/network/OVRequestTools.h"

#include "foundation/network/ErrorDomain.h"

#include <QLocale>
#include <QRegularExpression>

kit::Error OVRequestTools::filterNetworkError(const kit::Error &error)
{
    // Only the code is compared, so a no-network error from any domain is replaced and its own
    // description is dropped.
    if (error.code == ErrorCodeNoNetwork) return appError(ErrorCodeNoNetwork, QStringLiteral("网络连接失败"));
    return error;
}

QDateTime OVRequestTools::dateFromRFC1123String(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Splits at the last space: the final token is the zone and everything before it is the date
    // and time.
    const qsizetype blank = trimmed.lastIndexOf(u' ');
    if (blank < 0) return {};
    const QString zone = trimmed.mid(blank + 1);
    const QString stamp = trimmed.left(blank);

    int offsetSeconds = 0;
    static const QRegularExpression numericZone(QStringLiteral("^([+-])([0-9]{2})([0-9]{2})$"));
    if (const auto m = numericZone.match(zone); m.hasMatch()) {
        // Example: "-0130" gives (1 * 60 + 30) * 60 = 5400, negated below to -5400 seconds.
        offsetSeconds = (m.captured(2).toInt() * 60 + m.captured(3).toInt()) * 60;
        if (m.captured(1) == QLatin1String("-")) offsetSeconds = -offsetSeconds;
    } else if (!QStringList{QStringLiteral("GMT"), QStringLiteral("UTC"), QStringLiteral("UT"), QStringLiteral("Z")}.contains(zone)) {
        return {};
    }

    QString format = QStringLiteral("dd MMM yyyy HH:mm");
    if (text.contains(u',')) format.prepend(QStringLiteral("ddd, "));
    // Three colon-separated parts means the seconds are present; a numeric zone has no colon, so
    // it cannot change the count.
    if (text.split(u':').size() == 3) format += QStringLiteral(":ss");
    const QDateTime local = QLocale::c().toDateTime(stamp, format);
    if (!local.isValid()) return {};
    // The stamp is read as if it were UTC and the offset is then subtracted: 08:00 at +0200
    // becomes 06:00 UTC.
    return QDateTime(local.date(), local.time(), Qt::UTC).addSecs(-offsetSeconds);
}
