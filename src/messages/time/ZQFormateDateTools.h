#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The short text beside a stored message, from its time text ("yyyy-MM-dd HH:mm", seconds
// allowed):
//
//   ZQFormateDateTools::formateDateWithTimeString("2026-03-05 14:05")  // today: "14:05"
//                                                                      // the day before: "昨天 14:05"
//                                                                      // this year: "03-05"
//                                                                      // earlier: "2026-03-05"
//
// "Today" and "yesterday" are calendar days of the given time zone (the device's by default),
// so the day before a daylight-saving change is "yesterday" for all of the day after, whatever
// its length. The clock part is whatever follows the day and its separator, seconds included.
// An empty text (none, "" or "<null>") gives none (a null text); a text too short to hold a day
// and a clock is shown as it stands. No state: any thread.
class ZQFormateDateTools {
public:
    ZQFormateDateTools() = delete;

    // Against kit's clock, in the device's time zone.
    static QString formateDateWithTimeString(const QString &timeString);
    // Against `now`, read in `zone`.
    static QString formateDateWithTimeString(const QString &timeString, const QDateTime &now, const QTimeZone &zone);
};
