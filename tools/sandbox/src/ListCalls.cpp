/*
 * Holds the list helpers: page cuts rows into pages of kPageSize and puts the page count into the
 * answer's "other", and timestamp reads the UTC date text of the incremental form.
 */
#include "ListCalls.h"

namespace sandbox::listcalls {

ApiAnswer page(const QJsonArray &rows, const QString &pageNum)
{
    bool ok = false;
    const int number = pageNum.toInt(&ok);
    if (!ok || number < 1) return ApiAnswer::failed(QStringLiteral("pageNum参数错误"));
    QJsonArray out;
    // With 23 rows, pageNum 3 starts at index 20 and takes rows 20 to 22, while pageNum 4 starts
    // past the end and gives an empty page.
    for (qsizetype i = qsizetype(number - 1) * kPageSize; i < rows.size() && out.size() < kPageSize; ++i) out.append(rows.at(i));
    ApiAnswer answer = ApiAnswer::ok(out);
    // This rounds up: 23 rows give (23 + 9) / 10 = 3 pages, and no rows give 0.
    answer.other.insert("pageCount", int((rows.size() + kPageSize - 1) / kPageSize));
    return answer;
}

std::optional<QDateTime> timestamp(const QString &value)
{
    if (!value.endsWith(QLatin1String(" +0000"))) return std::nullopt;
    QDateTime t = QDateTime::fromString(value.chopped(6), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) return std::nullopt;
    // The text is parsed as local time and then relabelled UTC without shifting the clock fields.
    t.setTimeSpec(Qt::UTC);
    return t;
}

} // namespace sandbox::listcalls
