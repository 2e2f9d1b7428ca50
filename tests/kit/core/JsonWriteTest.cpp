#include "kit/core/Values.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

// Compact JSON is written directly; it must be the text QJsonDocument writes.
TEST(JsonWrite, CompactTextIsWhatQJsonDocumentWrites)
{
    const struct {
        const char *name;
        QVariant value;
        QByteArray expected;
    } cases[] = {
        {"escapes", QString::fromUtf16(u"q\"b\\s/\b\f\n\r\t\x01\x1f\x7f"), R"("q\"b\\s/\b\f\n\r\t\u0001\u001f)" "\x7f\""},
        {"non-ASCII as UTF-8", QString::fromUtf16(u"装修é😀"), "\"" + QString::fromUtf16(u"装修é😀").toUtf8() + "\""},
        {"a lone surrogate", QString(QChar(0xd800)) + "x", R"("\ud800x")"},
        {"integers", QVariantList{0, -7, qint64(1) << 60, std::numeric_limits<qint64>::min(), 3u}, "[0,-7,1152921504606846976,-9223372036854775808,3]"},
        {"reals", QVariantList{2.0, 0.1, -1e21, 1.0 / 3, std::numeric_limits<double>::infinity()},
         "[2,0.1,-1e+21,0.3333333333333333,null]"},
        {"null, absent, booleans", QVariantList{kit::nullValue(), QVariant(), true, false}, "[null,null,true,false]"},
        {"keys in order", QVariantHash{{"b", 1}, {"a", QVariantMap{{"é", "x"}, {"Z", QStringList{"s"}}}}}, R"({"a":{"Z":["s"],"é":"x"},"b":1})"},
        {"bytes and dates as texts", QVariantList{QByteArray("by"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)},
         "[\"by\",\"" + kit::describe(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)).toUtf8() + "\"]"},
        {"a fragment", QStringLiteral("t"), "\"t\""},
        {"empty", QVariantMap(), "{}"},
    };
    for (const auto &c : cases) EXPECT_EQ(kit::json::write(c.value), c.expected) << c.name;

    // A server row of every plain kind, against QJsonDocument itself, and read back unchanged.
    const QVariantMap row{{"bidId", "b-1"},
                          {"title", QString::fromUtf16(u"北京 \"家庭\" 保洁\n")},
                          {"count", 12},
                          {"fee", 25.5},
                          {"open", true},
                          {"rows", QVariantList{QVariantMap{{"k", "v"}}, 1, "two"}},
                          {"none", QVariantMap()}};
    EXPECT_EQ(kit::json::write(row), QJsonDocument(QJsonObject::fromVariantMap(row)).toJson(QJsonDocument::Compact));
    EXPECT_EQ(kit::json::parse(kit::json::write(row)), QVariant(row));
}
