#pragma once

#include <QList>
#include <QString>

namespace kit {

// The declaration of one kind of record in an ObjectStore: a table with a text primary key,
// typed columns and a date column that queries sort on (newest first).
//
//   kit::RecordType bids{"bids", "bidId",
//                        {{"bidTime", kit::ColumnType::Date},
//                         {"displayType", kit::ColumnType::Integer},
//                         {"bidContent", kit::ColumnType::Text}},
//                        "bidTime"};
//
// Names are identifiers ([A-Za-z_][A-Za-z0-9_]*, at most 64 characters, not starting with
// "sqlite_"); the store refuses a declaration with any other name.
enum class ColumnType {
    Text,    // QString (other values take their kit::describe text form)
    Integer, // qint64 (texts read with kit::integerValue: "35F" -> 35)
    Real,    // double
    Date,    // QDateTime, kept as milliseconds since 1970 UTC; read back in UTC
};

struct Column {
    QString name{};
    ColumnType type = ColumnType::Text;
};

struct RecordType {
    QString name{};          // the table
    QString primaryKey{};    // a text column, never empty in a stored row
    QList<Column> columns{}; // without the primary key
    QString sortColumn{};    // one of the Date columns

    // Empty when the declaration is usable, else what is wrong with it.
    QString problem() const;
    const Column *column(const QString &name) const;
    static bool isIdentifier(const QString &name);
};

} // namespace kit
