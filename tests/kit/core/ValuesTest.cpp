/*
 * Checks the loose readers of QVariant values (integers, doubles, bools, text, emptiness,
 * dictionary lookup) and the json::parse/json::write pair, mostly as tables of input and expected
 * result. The JSON reader is held against Qt's QJsonDocument. qtParse and qtValue turn Qt's result
 * into the shape json::parse gives, and same() compares the two by type and bit pattern rather
 * than by QVariant's loose equality. kAbsent and kNull stand for a missing value and an explicit
 * JSON null: most readers treat them alike, but describe() tells them apart.
 */
#include "kit/core/Values.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using namespace kit;

namespace {
// A default QVariant is invalid, which is what lookup gives for a missing key; kNull is what a
// JSON null parses to.
const QVariant kAbsent;
const QVariant kNull = nullValue();
} // namespace

TEST(Values, IntegerValueTable)
{
    // Text is read as leading blanks, one optional sign, then digits up to the first other
    // character, so "35F" gives 35, "3F5" gives 3 and "- 5" gives 0. Text without digits, maps and
    // nulls give 0, doubles drop their fraction toward zero, and text beyond the range clamps to
    // the qint64 limits.
    struct Row { QVariant in; qint64 out; };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so its row shows a qint64 is
    // returned without a trip through double.
    const Row rows[] = {
        {QStringLiteral("0"), 0},      {0, 0},
        {QStringLiteral("35F"), 35},   {QStringLiteral("3F5"), 3},
        {QStringLiteral(" 12"), 12},   {QStringLiteral("\t-7x"), -7},
        {QStringLiteral("+8"), 8},     {QStringLiteral("abc"), 0},
        {QStringLiteral(""), 0},       {QStringLiteral("<null>"), 0},
        {kAbsent, 0},                  {kNull, 0},
        {true, 1},                     {false, 0},
        {3.9, 3},                      {-3.9, -3},
        {QStringLiteral("12.7"), 12},  {QStringLiteral("- 5"), 0},
        {QStringLiteral("99999999999999999999"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("-99999999999999999999"), std::numeric_limits<qint64>::min()},
        {qint64(9007199254740993LL), 9007199254740993LL},
        {QVariantMap{{"a", 1}}, 0},
    };
    // describe() in the message names the failing row, since rows carry no labels.
    for (const Row &r : rows) EXPECT_EQ(integerValue(r.in), r.out) << describe(r.in).toStdString();
}

TEST(Values, DoubleAndBoolValueTable)
{
    // doubleValue takes the longest numeric prefix: "1e" has no exponent digits, so only "1" is
    // read; ".5" needs no leading digit; "-1e3z" stops at z, giving -1000.
    EXPECT_DOUBLE_EQ(doubleValue(QStringLiteral(" 3.5x")), 3.5);
    EXPECT_DOUBLE_EQ(doubleValue(QStringLiteral("-1e3z")), -1000.0);
    EXPECT_DOUBLE_EQ(doubleValue(QStringLiteral("1e")), 1.0);
    EXPECT_DOUBLE_EQ(doubleValue(QStringLiteral(".5")), 0.5);
    EXPECT_DOUBLE_EQ(doubleValue(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(doubleValue(kNull), 0.0);
    EXPECT_DOUBLE_EQ(doubleValue(7), 7.0);

    // "YES" and "true" count as true and "no" as false. A numeric string is true when its number
    // is non-zero, so "  -0003" (-3) is true and "000" false. Doubles are judged as doubles: 0.1
    // is true, though integerValue would make it 0.
    struct Row { QVariant in; bool out; };
    const Row rows[] = {
        {QStringLiteral("1"), true},  {QStringLiteral("0"), false}, {QStringLiteral("YES"), true},
        {QStringLiteral("true"), true}, {QStringLiteral("no"), false}, {QStringLiteral("  -0003"), true},
        {QStringLiteral("000"), false}, {QStringLiteral(""), false}, {kAbsent, false}, {kNull, false},
        {0, false}, {2, true}, {0.0, false}, {0.1, true}, {true, true},
    };
    for (const Row &r : rows) EXPECT_EQ(boolValue(r.in), r.out) << describe(r.in).toStdString();
}

TEST(Values, DescribeAndEmptyTable)
{
    // describe() gives "(null)" for an absent value and "<null>" for a null one. isEmptyValue also
    // takes the literal text "<null>" as empty, but not "null". Doubles print in shortest form
    // (35.0 as "35", 0.1 as "0.1"), bools as 1/0, dates with a numeric offset and lists as compact
    // JSON.
    struct Row { QVariant in; QString text; bool empty; };
    const Row rows[] = {
        {kAbsent, "(null)", true},
        {kNull, "<null>", true},
        {QStringLiteral(""), "", true},
        {QStringLiteral("<null>"), "<null>", true},
        {QStringLiteral("null"), "null", false},
        {QStringLiteral("0"), "0", false},
        {0, "0", false},
        {true, "1", false},
        {false, "0", false},
        {3.5, "3.5", false},
        {35.0, "35", false},
        {0.1, "0.1", false},
        {qint64(1234567890123LL), "1234567890123", false},
        {QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC), "2026-03-04 05:06:07 +0000", false},
        {QVariantList{1, "a"}, "[1,\"a\"]", false},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(describe(r.in), r.text);
        EXPECT_EQ(isEmptyValue(r.in), r.empty) << r.text.toStdString();
    }
}

TEST(Values, LookupGivesAbsentOnNonDictionaries)
{
    // inner holds a null under "n", so a null found by lookupPath can be told apart from the
    // invalid value a missing key gives.
    const QVariantMap inner{{"status", "0"}, {"n", kNull}};
    const QVariant dict = QVariantMap{{"result", inner}, {"list", QVariantList{1}}};
    EXPECT_EQ(lookup(dict, "result").toMap(), inner);
    EXPECT_EQ(lookupPath(dict, {"result", "status"}).toString(), "0");
    EXPECT_TRUE(isNull(lookupPath(dict, {"result", "n"})));
    // lookup only looks into maps: absent, null, text, a number and a list all give an invalid
    // value, not an error.
    for (const QVariant &notDict : {kAbsent, kNull, QVariant("text"), QVariant(3), QVariant(QVariantList{1})})
        EXPECT_FALSE(lookup(notDict, "status").isValid());
    // A path ends invalid as soon as a step lands on a non-map ("list") or a missing key, however
    // many steps remain.
    EXPECT_FALSE(lookupPath(dict, {"list", "x"}).isValid());
    EXPECT_FALSE(lookupPath(dict, {"result", "missing", "deeper"}).isValid());
}

TEST(Values, JsonRoundTripKeepsNullAndExactIntegers)
{
    Error err;
    // "big" is 2^53 + 1, which a double would round, and "status" is a string holding a digit;
    // both must keep their types through parsing.
    const QVariant v = json::parse(R"({"status":"0","n":null,"big":9007199254740993,"f":1.5,"a":[true,{}]})", &err);
    ASSERT_FALSE(err) << err.localizedDescription.toStdString();
    const QVariantMap m = v.toMap();
    EXPECT_TRUE(isNull(m["n"]));
    EXPECT_EQ(m["big"].typeId(), QMetaType::LongLong);
    EXPECT_EQ(m["big"].toLongLong(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(m["f"].toDouble(), 1.5);
    EXPECT_EQ(m["status"].typeId(), QMetaType::QString);

    // Written back compactly, the text parses to an equal value and holds the integer and the null
    // verbatim; write(v, true) is the indented form.
    const QByteArray compact = json::write(v);
    EXPECT_EQ(json::parse(compact), v);
    EXPECT_TRUE(compact.contains("\"big\":9007199254740993"));
    EXPECT_TRUE(compact.contains("\"n\":null"));
    EXPECT_TRUE(json::write(v, true).contains('\n'));
}

namespace {

// What Qt's own parser gives for a text, read as the app reads it (null as nullValue(), integers
// that fit 64 bits exact, nothing deeper than kMaxNestingDepth): the reference for parse().
bool qtValue(const QJsonValue &j, int depth, QVariant &out)
{
    // depth counts the containers above j. With the top value at 0, kMaxNestingDepth nested arrays
    // put the innermost at kMaxNestingDepth - 1, which passes; one level more reaches the limit
    // and the whole conversion fails.
    switch (j.type()) {
    case QJsonValue::Null: out = nullValue(); return true;
    case QJsonValue::Array: {
        if (depth >= kMaxNestingDepth) return false;
        QVariantList l;
        for (const QJsonValue &e : j.toArray()) {
            QVariant item;
            if (!qtValue(e, depth + 1, item)) return false;
            l.append(item);
        }
        out = l;
        return true;
    }
    case QJsonValue::Object: {
        if (depth >= kMaxNestingDepth) return false;
        QVariantMap m;
        const QJsonObject o = j.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            QVariant item;
            if (!qtValue(it.value(), depth + 1, item)) return false;
            m.insert(it.key(), item);
        }
        out = m;
        return true;
    }
    // Numbers Qt read as 64-bit integers stay LongLong; anything else, such as a number beyond 64
    // bits, becomes a double.
    case QJsonValue::Double: {
        const QVariant raw = j.toVariant();
        out = raw.typeId() == QMetaType::LongLong ? raw : QVariant(j.toDouble());
        return true;
    }
    // Bools and strings come through as Qt's own variants.
    default: out = j.toVariant(); return true;
    }
}

std::optional<QVariant> qtParse(const QByteArray &text)
{
    // When the text does not parse as a document, it is tried again as the only element of an
    // array, which lets bare fragments such as "true", "-1.25" or "\"x\"" through.
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &pe);
    QJsonValue top;
    if (pe.error == QJsonParseError::NoError) {
        top = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    } else {
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + text + "]", &pe);
        // The wrapper must hold exactly one value: "" becomes "[]" (none) and "1,2" becomes
        // "[1,2]" (two), and both fail. A text already starting with '[' was an array Qt refused,
        // so wrapping may not rescue it.
        if (pe.error != QJsonParseError::NoError || wrapped.array().size() != 1 || text.trimmed().startsWith('['))
            return std::nullopt;
        top = wrapped.array().at(0);
    }
    QVariant out;
    if (!qtValue(top, 0, out)) return std::nullopt;
    return out;
}

// Equal values of the same types, all the way down (QVariant's == takes 1 and 1.0 as equal).
bool same(const QVariant &a, const QVariant &b)
{
    // Types are compared first, so a LongLong 1 and a Double 1.0 differ, although QVariant's ==
    // matches them.
    if (a.typeId() != b.typeId()) return false;
    switch (a.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // QVariantMap keeps its keys sorted, so equal key lists mean the same key set.
        if (x.keys() != y.keys()) return false;
        for (auto it = x.begin(); it != x.end(); ++it)
            if (!same(it.value(), y.value(it.key()))) return false;
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size()) return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i])) return false;
        return true;
    }
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        // Comparing bytes tells -0.0 from 0.0, which == takes as equal.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: return a == b;
    }
}

} // namespace

TEST(Values, JsonParseGivesWhatQtsParserGives)
{
    // deep sits exactly at the nesting limit and must parse; tooDeep has one level more and must
    // fail for both parsers.
    const QByteArray deep = QByteArray(kMaxNestingDepth, '[') + QByteArray(kMaxNestingDepth, ']');
    const QByteArray tooDeep = QByteArray(kMaxNestingDepth + 1, '[') + QByteArray(kMaxNestingDepth + 1, ']');
    const QByteArray texts[] = {
        R"({"status":"0","msg":"","result":{"data":[{"bidId":"b-1","fee":"12.5","displayType":3,"attriArray":[]}],"other":{"pageCount":2}}})",
        R"({"a":1,"b":-0,"c":1.0,"d":-0.0,"e":1e2,"f":1.5E-3,"g":9007199254740993,"h":18446744073709551616,)"
        R"("i":-9223372036854775808,"j":9223372036854775807,"k":9223372036854775808,"l":0.1,"m":123456789012345678901234567890,)"
        R"("n":1.5e3,"o":9007199254740993.0,"p":-9223372036854775809,"q":9223372036854775807.0,"r":1e19,"s":-1.5})",
        R"(["plain","中文，北京市","a\"b\\c\/d\b\f\n\r\t","\u00e9\u4e2d\u0000","\ud83d\ude00","😀",""])",
        R"({"dup":1,"dup":"two"})",
        // Rows repeating their keys (read once, then shared), keys of one length that differ
        // in a byte, a key spelled with an escape, a repeated key inside a row.
        R"({"data":[{"bidId":"b-1","fee":"1","fed":2,"a\u0062":3,"ab":4},{"fee":"2","bidId":"b-2","fed":[],"ab":5,"a\u0062":6},)"
        R"({"fee":{"fee":"x","fed":"y"},"bidId":null,"bidId":"b-3","":7},{"":8,"fex":9,"中":10,"fee":"3"}]})",
        " \t\r\n{ \"a\" : [ true , false , null ] , \"b\" : { } , \"c\" : [ [ ] ] } \n",
        "true", "false", "null", "\"x\"", "-1.25", "0", "  7  ",
        deep, tooDeep,
        // Not plain JSON: Qt's parser decides.
        "[01]", "{\"a\":1,}", "[1,]", R"(["\ud800"])", R"(["\udc00x"])", "[\"\xff\"]", "[\"\xc0\xaf\"]", "[\"\xed\xa0\x80\"]",
        "\xef\xbb\xbf{}", "[1e400]", "[-1e-400]", "[.5]", "[1.]", "[+1]", "[\"a\tb\"]", R"(["\x"])", "[tru]", "{\"a\" 1}",
        "", "{", "<html>", "1,2", "[1]]", "[1] [2]", "nul", "\"open",
    };
    for (const QByteArray &text : texts) {
        SCOPED_TRACE(text.left(80).toStdString());
        Error error;
        const QVariant ours = json::parse(text, &error);
        const std::optional<QVariant> qt = qtParse(text);
        // The parsers must agree on failure: an error is set exactly when Qt gives nothing, and a
        // value comes back exactly when Qt has one.
        EXPECT_EQ(error.isSet(), !qt.has_value());
        EXPECT_EQ(ours.isValid(), qt.has_value());
        if (qt) {
            EXPECT_TRUE(same(ours, *qt));
        }
    }
}

TEST(Values, JsonFragmentsAndErrors)
{
    // A bare number becomes a qint64 and a bare string a QString; fragments need no enclosing
    // object.
    EXPECT_EQ(json::parse("42"), QVariant(qint64(42)));
    EXPECT_EQ(json::parse("\"hi\""), QVariant("hi"));
    EXPECT_TRUE(isNull(json::parse("null")));
    EXPECT_EQ(json::write(QVariant("a\"b")), QByteArray(R"("a\"b")"));
    EXPECT_EQ(json::write(kNull), QByteArray("null"));
    EXPECT_EQ(json::write(QVariant(7)), QByteArray("7"));

    // Each is refused with an invalid value and a set error: no input, an unclosed object, markup,
    // two values, and text left over after an array.
    for (const QByteArray &bad : {QByteArray(""), QByteArray("{"), QByteArray("<html>"), QByteArray("1,2"), QByteArray("[1]]")}) {
        Error err;
        EXPECT_FALSE(json::parse(bad, &err).isValid()) << bad.constData();
        EXPECT_TRUE(err) << bad.constData();
    }
}
