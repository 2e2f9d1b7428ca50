/*
 * Checks record type declarations. isIdentifier accepts a name of 1 to 64 ASCII letters, digits
 * and underscores that does not start with a digit or, in any case, with "sqlite_". problem()
 * applies it to the table, the primary key and each column, then requires the sort column to be a
 * declared Date column.
 */
#include "kit/store/RecordType.h"

#include <QSet>

namespace kit {

bool RecordType::isIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 64) return false;
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit passes only after the first character, so "a1" is accepted and "1a" is not.
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

const Column *RecordType::column(const QString &name) const
{
    for (const Column &c : columns) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

QString RecordType::problem() const
{
    if (!isIdentifier(name)) return QStringLiteral("invalid record type name '%1'").arg(name);
    if (!isIdentifier(primaryKey)) return QStringLiteral("invalid primary key name '%1'").arg(primaryKey);
    // The key is seeded in lower case, so a column spelled like it in another case ("BidId"
    // against "bidId") counts as a duplicate too.
    QSet<QString> seen{primaryKey.toLower()};
    for (const Column &c : columns) {
        if (!isIdentifier(c.name)) return QStringLiteral("invalid column name '%1'").arg(c.name);
        if (seen.contains(c.name.toLower())) return QStringLiteral("duplicate column '%1'").arg(c.name);
        seen.insert(c.name.toLower());
    }
    // column() searches only `columns`, so naming the primary key as the sort column fails here.
    const Column *sort = column(sortColumn);
    if (!sort || sort->type != ColumnType::Date) return QStringLiteral("sort column '%1' is not a date column").arg(sortColumn);
    return {};
}

} // namespace kit
