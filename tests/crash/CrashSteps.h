#pragma once

#include "kit/store/RecordType.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What the crash writer writes at each of its numbered steps, shared by the writer program and
// the test that kills it, so that the test knows the state before and after every step.
//
// Every step's data is large enough that a kill lands inside its write often, and tells by
// content which step wrote it.
namespace crash {

// The writer's kinds of work, as named on its command line.
inline const char *const kArchive = "archive";
inline const char *const kStore = "store";
inline const char *const kLog = "log";

// --- keyed archive: the whole file is one step's dictionary -----------------------------------

inline QVariantMap archiveValues(qint64 step)
{
    return {{QStringLiteral("step"), step},
            {QStringLiteral("payload"), QByteArray(64 * 1024, char('a' + step % 26))},
            {QStringLiteral("tags"), QVariantList{step, QString::number(step), step % 2 == 0}}};
}

// --- object store: every step rewrites the same rows in one upsert ------------------------------

inline const kit::RecordType &storeType()
{
    static const kit::RecordType type{QStringLiteral("rows"),
                                      QStringLiteral("rowId"),
                                      {{QStringLiteral("stamp"), kit::ColumnType::Date},
                                       {QStringLiteral("step"), kit::ColumnType::Integer},
                                       {QStringLiteral("body"), kit::ColumnType::Text}},
                                      QStringLiteral("stamp")};
    return type;
}

inline constexpr int kStoreRows = 100;

inline QList<QVariantMap> storeRows(qint64 step)
{
    QList<QVariantMap> rows;
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1'700'000'000 + step, Qt::UTC);
    for (int i = 0; i < kStoreRows; ++i) {
        rows.append(QVariantMap{{QStringLiteral("rowId"), QStringLiteral("r%1").arg(i)},
                                {QStringLiteral("stamp"), stamp},
                                {QStringLiteral("step"), step},
                                {QStringLiteral("body"), QString(512, QChar(char16_t(u'a' + (step + i) % 26)))}});
    }
    return rows;
}

// --- log file: steps append a batch of records, every fifth removes the old ones ----------------

inline bool isLogTrim(qint64 step) { return step % 5 == 0; }

inline constexpr int kLogRecordsPerBatch = 10;

// Records as the log engine writes them: compact JSON objects, each followed by ",". Large, so
// that one batch spans many pages of the file.
inline QByteArray logBatch(qint64 step)
{
    QByteArray batch;
    for (int i = 0; i < kLogRecordsPerBatch; ++i) {
        batch += "{\"step\":" + QByteArray::number(step) + ",\"i\":" + QByteArray::number(i) + ",\"pad\":\"" +
                 QByteArray(16 * 1024, char('a' + (step + i) % 26)) + "\"},";
    }
    return batch;
}

// The records of a log text written by these steps (each ends with "},", and no "}," occurs
// inside one).
inline QList<QByteArray> logRecords(const QByteArray &text)
{
    QList<QByteArray> records;
    qsizetype from = 0;
    for (qsizetype end; (end = text.indexOf("},", from)) >= 0; from = end + 2)
        records.append(text.mid(from, end + 2 - from));
    if (from < text.size()) records.append(text.mid(from)); // a torn record, kept to be seen
    return records;
}

// The step number of a record, or -1 when it has none.
inline qint64 logRecordStep(const QByteArray &record)
{
    if (!record.startsWith("{\"step\":")) return -1;
    bool ok = false;
    const qint64 step = record.mid(8, record.indexOf(',') - 8).toLongLong(&ok);
    return ok ? step : -1;
}

// What a trim step sends and then removes: the leading records written three steps or more
// before it.
inline QByteArray logTrimmedHead(const QByteArray &text, qint64 step)
{
    QByteArray head;
    for (const QByteArray &record : logRecords(text)) {
        if (!record.endsWith("},") || logRecordStep(record) < 0 || logRecordStep(record) > step - 3) break;
        head += record;
    }
    return head;
}

} // namespace crash
