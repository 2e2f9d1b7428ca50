/*
 * Shortens a stored message's time text by comparing its day part with today and yesterday as
 * calendar days of the given zone.
 */
#include "messages/time/ZQFormateDateTools.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Clock.h"

namespace {
namespace timetext {
// Fixed offsets into "yyyy-MM-dd HH:mm": the day is characters 0–9, the year 0–3, the month and
// day from 5, the clock from 11.
constexpr int dayLength = 10;  // "yyyy-MM-dd"
constexpr int yearLength = 4;  // "yyyy"
constexpr int monthDayAt = 5;  // "MM-dd" within the day
constexpr int clockAt = 11;    // after the day and its separator
const QString dayFormat = QStringLiteral("yyyy-MM-dd");
} // namespace timetext
} // namespace

QString ZQFormateDateTools::formateDateWithTimeString(const QString &timeString)
{
    return formateDateWithTimeString(timeString, kit::Clock::shared()->now(), QTimeZone::systemTimeZone());
}

QString ZQFormateDateTools::formateDateWithTimeString(const QString &timeString, const QDateTime &now, const QTimeZone &zone)
{
    if (OVCommonTools::isEmptyString(timeString)) return QString();
    // A text of 11 characters or fewer has no clock after the day and its separator, so it is
    // returned unchanged.
    if (timeString.size() <= timetext::clockAt) return timeString;

    // An invalid zone falls back to the machine's local time.
    const QDate today = (zone.isValid() ? now.toTimeZone(zone) : now.toLocalTime()).date();
    const QString day = timeString.left(timetext::dayLength);
    const QString clock = timeString.mid(timetext::clockAt);
    if (day == today.toString(timetext::dayFormat)) return clock;
    // Yesterday is the calendar date before today, whatever its length in hours.
    if (day == today.addDays(-1).toString(timetext::dayFormat)) return QStringLiteral("昨天 %1").arg(clock);
    // Same year: only the first four characters are compared, and the result is "MM-dd" from index
    // 5.
    if (day.left(timetext::yearLength) == today.toString(timetext::dayFormat).left(timetext::yearLength))
        return day.mid(timetext::monthDayAt);
    return day;
}
