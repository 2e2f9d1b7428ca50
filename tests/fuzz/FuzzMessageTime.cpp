#include "FuzzSupport.h"

#include "messages/time/ZQFormateDateTools.h"

#include <QTimeZone>

// The short time texts of stored messages, from the "pushTime" text a notification carried:
// any text and any moment give a text no longer than the one given (a clock, "昨天 " and a
// clock, a day or part of one), and an empty one gives none.
//
// Input: the moment "now" in seconds since 1970 (UTC), a line "--", the time text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> f = fuzz::fields(fuzz::bytes(data, size), 2);
    bool numeric = false;
    const qint64 seconds = f[0].trimmed().toLongLong(&numeric);
    // Within the years a QDateTime can name.
    const qint64 kLimit = 200000LL * 366 * 86400;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(numeric && seconds > -kLimit && seconds < kLimit ? seconds : 1772712000,
                                                        QTimeZone::utc());
    const QString text = QString::fromUtf8(f[1]);
    static const QTimeZone zones[] = {QTimeZone::utc(), QTimeZone("Europe/Berlin"), QTimeZone("Asia/Shanghai"),
                                      QTimeZone("Pacific/Kiritimati"), QTimeZone()};
    for (const QTimeZone &zone : zones) {
        const QString shown = ZQFormateDateTools::formateDateWithTimeString(text, now, zone);
        FUZZ_CHECK(shown.size() <= text.size() + 3);
        FUZZ_CHECK(shown.isNull() == (text.isEmpty() || text == QLatin1String("<null>")));
    }
    return 0;
}
