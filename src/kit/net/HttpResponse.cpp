#include "kit/net/HttpResponse.h"

#include "kit/core/Clock.h"
#include "kit/net/NetError.h"

#include <QRegularExpression>
#include <QStringList>

namespace kit {

bool HttpResponse::cancelled() const { return isCancel(error); }

QString HttpResponse::header(const QString &name) const
{
    QString out;
    bool found = false;
    for (const auto &[key, value] : headerList) {
        if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (found) out += QStringLiteral(", ");
        out += value;
        found = true;
    }
    return out;
}

QDateTime HttpResponse::httpDate(const QString &text)
{
    // Read by hand: names are English whatever the locale, and the time is UTC whatever the
    // machine's zone (no local time in between, no daylight-saving gap).
    static const QRegularExpression fixdate(QStringLiteral(
        R"(^[A-Z][a-z]{2}, (\d{2}) ([A-Z][a-z]{2}) (\d{4}) (\d{2}):(\d{2}):(\d{2}) GMT$)"));
    static const QRegularExpression rfc850(QStringLiteral(
        R"(^[A-Z][a-z]+, (\d{2})-([A-Z][a-z]{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}) GMT$)"));
    static const QRegularExpression asctime(QStringLiteral(
        R"(^[A-Z][a-z]{2} ([A-Z][a-z]{2}) ([ \d]\d) (\d{2}):(\d{2}):(\d{2}) (\d{4})$)"));
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString value = text.trimmed();
    const auto number = [](const QRegularExpressionMatch &m, int i) { return m.captured(i).trimmed().toInt(); };
    const auto monthOf = [](const QRegularExpressionMatch &m, int i) { return int(months.indexOf(m.captured(i))) + 1; };
    int day = 0, month = 0, year = 0, clockAt = 0; // clockAt: the capture of the hours
    QRegularExpressionMatch m;
    if ((m = fixdate.match(value)).hasMatch()) {
        day = number(m, 1);
        month = monthOf(m, 2);
        year = number(m, 3);
        clockAt = 4;
    } else if ((m = rfc850.match(value)).hasMatch()) {
        day = number(m, 1);
        month = monthOf(m, 2);
        clockAt = 4;
        // Two digits of the year: the century in which it lies no more than 50 years ahead.
        const int thisYear = Clock::shared()->now().date().year();
        year = thisYear - thisYear % 100 + number(m, 3);
        if (year > thisYear + 50) year -= 100;
    } else if ((m = asctime.match(value)).hasMatch()) {
        month = monthOf(m, 1);
        day = number(m, 2);
        clockAt = 3;
        year = number(m, 6);
    } else {
        return {};
    }
    const QDate date(year, month, day);
    const QTime time(number(m, clockAt), number(m, clockAt + 1), number(m, clockAt + 2));
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

} // namespace kit
