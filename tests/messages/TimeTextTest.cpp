#include "messages/time/ZQFormateDateTools.h"

#include <QTimeZone>

#include <gtest/gtest.h>

// The short time texts of stored messages against a fixed "now", in a fixed zone and in a zone
// with daylight saving (New York moved its clocks on 2026-03-08, a day of 23 hours).
namespace {

struct TimeCase {
    const char *name;
    const char *zone;
    const char *nowLocal; // "yyyy-MM-dd HH:mm:ss" in the zone
    const char *stored;
    const char *expected; // nullptr: none
};

const TimeCase timeCases[] = {
    {"today", "Asia/Shanghai", "2026-05-20 18:00:00", "2026-05-20 14:05", "14:05"},
    {"today with seconds", "Asia/Shanghai", "2026-05-20 18:00:00", "2026-05-20 14:05:30", "14:05:30"},
    {"yesterday", "Asia/Shanghai", "2026-05-20 00:10:00", "2026-05-19 23:59", "昨天 23:59"},
    {"this year", "Asia/Shanghai", "2026-05-20 18:00:00", "2026-03-05 09:00", "03-05"},
    {"earlier year", "Asia/Shanghai", "2026-01-02 00:00:00", "2025-12-31 23:00", "2025-12-31"},
    {"new year's eve is yesterday", "Asia/Shanghai", "2026-01-01 00:00:00", "2025-12-31 23:00", "昨天 23:00"},
    {"first day of the year", "Asia/Shanghai", "2026-01-01 08:00:00", "2026-01-01 07:00", "07:00"},
    // 24 hours before 00:30 on the day after the change is 23:30 two days back: yesterday is
    // still the calendar day before.
    {"day after spring forward", "America/New_York", "2026-03-09 00:30:00", "2026-03-08 12:00", "昨天 12:00"},
    {"two days before spring forward", "America/New_York", "2026-03-09 00:30:00", "2026-03-07 23:40", "03-07"},
    {"day after fall back", "America/New_York", "2026-11-02 23:30:00", "2026-11-01 01:30", "昨天 01:30"},
    // Short or malformed texts never fail.
    {"empty", "Asia/Shanghai", "2026-05-20 18:00:00", "", nullptr},
    {"null text", "Asia/Shanghai", "2026-05-20 18:00:00", "<null>", nullptr},
    {"day only", "Asia/Shanghai", "2026-05-20 18:00:00", "2026-05-20", "2026-05-20"},
    {"year only", "Asia/Shanghai", "2026-05-20 18:00:00", "2026", "2026"},
    {"day and separator", "Asia/Shanghai", "2026-05-20 18:00:00", "2026-05-20 ", "2026-05-20 "},
    {"not a date", "Asia/Shanghai", "2026-05-20 18:00:00", "tomorrow at noon", "tomorrow a"},
};

} // namespace

TEST(MessageTimeText, TableOnAFixedClock)
{
    for (const TimeCase &c : timeCases) {
        const QTimeZone zone(QByteArray(c.zone));
        ASSERT_TRUE(zone.isValid()) << c.zone;
        const QDateTime parsed = QDateTime::fromString(QString::fromLatin1(c.nowLocal), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime now(parsed.date(), parsed.time(), zone);
        const QString text = ZQFormateDateTools::formateDateWithTimeString(QString::fromUtf8(c.stored), now.toUTC(), zone);
        if (c.expected) {
            EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.name;
        } else {
            EXPECT_TRUE(text.isNull()) << c.name;
        }
    }
}
