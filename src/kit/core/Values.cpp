#include "kit/core/Values.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>

namespace kit {

QVariant nullValue() { return QVariant::fromValue(nullptr); }

bool isNull(const QVariant &v) { return v.isValid() && v.typeId() == QMetaType::Nullptr; }

bool isString(const QVariant &v) { return v.typeId() == QMetaType::QString; }

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isDictionary(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantHash;
}

bool isList(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }

qint64 integerOfText(const QString &s)
{
    int i = 0;
    const int n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // Accumulate as a negative number so that the minimum value is reachable.
    qint64 acc = 0;
    const qint64 min = std::numeric_limits<qint64>::min();
    bool overflow = false;
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        const int d = s[i].unicode() - u'0';
        if (!overflow) {
            if (acc < (min + d) / 10) overflow = true;
            else acc = acc * 10 - d;
        }
    }
    if (overflow) return negative ? min : std::numeric_limits<qint64>::max();
    if (negative) return acc;
    return acc == min ? std::numeric_limits<qint64>::max() : -acc;
}

double doubleOfText(const QString &s)
{
    // Longest prefix that is a decimal number: [blanks][sign]digits[.digits][e[sign]digits]
    int i = 0;
    const int n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    const int start = i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    int digits = 0;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) { ++i; ++digits; }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9') { ++i; ++digits; }
    }
    if (digits == 0) return 0.0;
    int end = i;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        int expDigits = 0;
        while (j < n && s[j].unicode() >= '0' && s[j].unicode() <= '9') { ++j; ++expDigits; }
        if (expDigits > 0) end = j;
    }
    bool ok = false;
    const double d = QStringView(s).mid(start, end - start).toDouble(&ok);
    return ok ? d : 0.0;
}

bool boolOfText(const QString &s)
{
    int i = 0;
    const int n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    while (i < n && s[i] == u'0') ++i;
    if (i >= n) return false;
    const QChar c = s[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

QString shortestNumber(double d)
{
    if (std::isnan(d)) return QStringLiteral("nan");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

} // namespace

qint64 integerValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString: return integerOfText(v.toString());
    case QMetaType::QByteArray: return integerOfText(QString::fromUtf8(v.toByteArray()));
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d)) return 0;
        if (d >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(d);
    }
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        return u > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(u);
    }
    default:
        return isNumber(v) ? v.toLongLong() : 0;
    }
}

double doubleValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) return doubleOfText(v.toString());
    if (v.typeId() == QMetaType::QByteArray) return doubleOfText(QString::fromUtf8(v.toByteArray()));
    return isNumber(v) ? v.toDouble() : 0.0;
}

bool boolValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) return boolOfText(v.toString());
    if (v.typeId() == QMetaType::QByteArray) return boolOfText(QString::fromUtf8(v.toByteArray()));
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return v.toDouble() != 0.0;
    return isNumber(v) ? v.toLongLong() != 0 : false;
}

QString describe(const QVariant &v)
{
    if (!v.isValid()) return QStringLiteral("(null)");
    if (isNull(v)) return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double: case QMetaType::Float: return shortestNumber(v.toDouble());
    case QMetaType::QDateTime:
        return v.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    default:
        break;
    }
    if (isNumber(v)) return v.toString();
    if (isDictionary(v) || isList(v)) return QString::fromUtf8(json::write(v, false));
    return v.toString();
}

bool isEmptyString(const QString &s) { return s.isEmpty() || s == QLatin1String("<null>"); }

bool isEmptyValue(const QVariant &v)
{
    if (!v.isValid() || isNull(v)) return true;
    if (v.typeId() == QMetaType::QString) return isEmptyString(v.toString());
    return false;
}

QVariant lookup(const QVariant &dict, const QString &key)
{
    if (dict.typeId() == QMetaType::QVariantMap) {
        const QVariantMap &m = *static_cast<const QVariantMap *>(dict.constData());
        auto it = m.constFind(key);
        return it == m.constEnd() ? QVariant() : *it;
    }
    if (dict.typeId() == QMetaType::QVariantHash) {
        const QVariantHash &m = *static_cast<const QVariantHash *>(dict.constData());
        auto it = m.constFind(key);
        return it == m.constEnd() ? QVariant() : *it;
    }
    return {};
}

QVariant lookupPath(const QVariant &dict, const QStringList &keys)
{
    QVariant cur = dict;
    for (const QString &k : keys) {
        cur = lookup(cur, k);
        if (!cur.isValid()) return {};
    }
    return cur;
}

QVariantMap toMap(const QVariant &v)
{
    if (v.typeId() == QMetaType::QVariantMap) return v.toMap();
    if (v.typeId() == QMetaType::QVariantHash) {
        QVariantMap m;
        const QVariantHash h = v.toHash();
        for (auto it = h.begin(); it != h.end(); ++it) m.insert(it.key(), it.value());
        return m;
    }
    return {};
}

QVariantList toList(const QVariant &v) { return isList(v) ? v.toList() : QVariantList(); }

namespace json {

namespace {

// False when the value nests deeper than kMaxNestingDepth.
bool toJson(const QVariant &v, int depth, QJsonValue &out)
{
    if (!v.isValid() || isNull(v)) {
        out = QJsonValue(QJsonValue::Null);
        return true;
    }
    if ((isDictionary(v) || isList(v)) && depth >= kMaxNestingDepth) return false;
    if (isDictionary(v)) {
        QJsonObject o;
        const QVariantMap m = toMap(v);
        for (auto it = m.begin(); it != m.end(); ++it) {
            QJsonValue e;
            if (!toJson(it.value(), depth + 1, e)) return false;
            o.insert(it.key(), e);
        }
        out = o;
        return true;
    }
    if (isList(v)) {
        QJsonArray a;
        for (const QVariant &item : v.toList()) {
            QJsonValue e;
            if (!toJson(item, depth + 1, e)) return false;
            a.append(e);
        }
        out = a;
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: out = QJsonValue(v.toBool()); return true;
    case QMetaType::Double: case QMetaType::Float: out = QJsonValue(v.toDouble()); return true;
    case QMetaType::QString: out = QJsonValue(v.toString()); return true;
    case QMetaType::QDateTime: out = QJsonValue(describe(v)); return true;
    case QMetaType::QByteArray: out = QJsonValue(QString::fromUtf8(v.toByteArray())); return true;
    default: break;
    }
    out = isNumber(v) ? QJsonValue(integerValue(v)) : QJsonValue(v.toString());
    return true;
}

// Compact JSON text written directly, without building a QJsonDocument first (several times
// faster for rows of a few fields): the same text QJsonDocument::Compact writes for toJson(v).
void escapeString(QByteArray &out, QStringView s)
{
    static const char hex[] = "0123456789abcdef";
    const auto escapeUnit = [&out](char16_t u) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 0xf];
    };
    out += '"';
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80) {
            switch (u) {
            case u'"': out += "\\\""; break;
            case u'\\': out += "\\\\"; break;
            case u'\b': out += "\\b"; break;
            case u'\f': out += "\\f"; break;
            case u'\n': out += "\\n"; break;
            case u'\r': out += "\\r"; break;
            case u'\t': out += "\\t"; break;
            default:
                if (u < 0x20) escapeUnit(u);
                else out += char(u);
            }
        } else if (u < 0x800) {
            out += char(0xc0 | (u >> 6));
            out += char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            const char32_t c = QChar::surrogateToUcs4(u, s[++i].unicode());
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else if (QChar::isSurrogate(u)) {
            escapeUnit(u); // a lone half of a pair has no UTF-8 form
        } else {
            out += char(0xe0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3f));
            out += char(0x80 | (u & 0x3f));
        }
    }
    out += '"';
}

// False when the value nests deeper than kMaxNestingDepth.
bool writeCompact(QByteArray &out, const QVariant &v, int depth)
{
    if (!v.isValid() || isNull(v)) {
        out += "null";
        return true;
    }
    if ((isDictionary(v) || isList(v)) && depth >= kMaxNestingDepth) return false;
    if (isDictionary(v)) {
        const QVariantMap m = toMap(v); // in key order, as a JSON object keeps its keys
        out += '{';
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            if (it != m.cbegin()) out += ',';
            escapeString(out, it.key());
            out += ':';
            if (!writeCompact(out, it.value(), depth + 1)) return false;
        }
        out += '}';
        return true;
    }
    if (isList(v)) {
        out += '[';
        bool first = true;
        for (const QVariant &e : v.toList()) {
            if (!first) out += ',';
            first = false;
            if (!writeCompact(out, e, depth + 1)) return false;
        }
        out += ']';
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: out += v.toBool() ? "true" : "false"; return true;
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isfinite(d)) out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        else out += "null";
        return true;
    }
    case QMetaType::QString: escapeString(out, v.toString()); return true;
    case QMetaType::QDateTime: escapeString(out, describe(v)); return true;
    case QMetaType::QByteArray: escapeString(out, QString::fromUtf8(v.toByteArray())); return true;
    default: break;
    }
    if (isNumber(v)) out += QByteArray::number(integerValue(v));
    else escapeString(out, v.toString());
    return true;
}

// False when the value nests deeper than kMaxNestingDepth.
bool fromJson(const QJsonValue &j, int depth, QVariant &out)
{
    switch (j.type()) {
    case QJsonValue::Null: out = nullValue(); return true;
    case QJsonValue::Bool: out = j.toBool(); return true;
    case QJsonValue::Double: {
        // Qt keeps integers that fit 64 bits exact inside QJsonValue; hand them out as such.
        const QVariant raw = j.toVariant();
        out = raw.typeId() == QMetaType::LongLong ? raw : QVariant(j.toDouble());
        return true;
    }
    case QJsonValue::String: out = j.toString(); return true;
    case QJsonValue::Array: {
        if (depth >= kMaxNestingDepth) return false;
        QVariantList l;
        const QJsonArray a = j.toArray();
        l.reserve(a.size());
        for (const QJsonValue &e : a) {
            QVariant item;
            if (!fromJson(e, depth + 1, item)) return false;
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
            if (!fromJson(it.value(), depth + 1, item)) return false;
            m.insert(it.key(), item);
        }
        out = m;
        return true;
    }
    default: out = QVariant(); return true;
    }
}

Error tooDeep()
{
    return Error{QStringLiteral("kit.json"), QJsonParseError::DeepNesting,
                 QStringLiteral("nested deeper than %1 levels").arg(kMaxNestingDepth), {}};
}

// Converts a parsed document, or reports that it nests too deeply.
QVariant converted(const QJsonValue &j, Error *error)
{
    QVariant out;
    if (fromJson(j, 0, out)) return out;
    if (error) *error = tooDeep();
    return {};
}

// A reader of strict JSON straight into the values parse() gives, without the document Qt's
// parser builds first (which costs as much again to convert). It takes the common case only:
// anything it is unsure of (a syntax error, invalid UTF-8, a lone surrogate, a byte order
// mark, deep nesting) makes it give up, and Qt's parser decides, with its error.
class FastReader {
public:
    explicit FastReader(const QByteArray &text) : p_(text.constData()), end_(text.constData() + text.size()) {}

    bool read(QVariant &out)
    {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    void skipSpace()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool literal(const char *word, size_t n)
    {
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }

    bool value(QVariant &out, int depth)
    {
        if (p_ == end_) return false;
        switch (*p_) {
        case '{': return object(out, depth);
        case '[': return array(out, depth);
        case '"': {
            QString text;
            if (!string(text)) return false;
            out = std::move(text);
            return true;
        }
        case 't': out = true; return literal("true", 4);
        case 'f': out = false; return literal("false", 5);
        case 'n': out = nullValue(); return literal("null", 4);
        default: return number(out);
        }
    }

    bool object(QVariant &out, int depth)
    {
        if (depth >= kMaxNestingDepth) return false;
        ++p_;
        // Filled as the standard map it wraps, so that keys and values move in rather than
        // being copied, and handed to the QVariantMap whole.
        std::map<QString, QVariant> map;
        skipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            out = QVariantMap();
            return true;
        }
        for (;;) {
            skipSpace();
            QString key;
            if (p_ == end_ || *p_ != '"' || !this->key(key)) return false;
            skipSpace();
            if (p_ == end_ || *p_++ != ':') return false;
            skipSpace();
            QVariant item;
            if (!value(item, depth + 1)) return false;
            map.insert_or_assign(std::move(key), std::move(item)); // a repeated key: the last one counts
            skipSpace();
            if (p_ == end_) return false;
            const char c = *p_++;
            if (c == '}') break;
            if (c != ',') return false;
        }
        out = QVariantMap(std::move(map));
        return true;
    }

    // A key between quotes (p_ at the opening one). The rows of a list repeat the same keys:
    // a plain key read before is shared rather than made again.
    bool key(QString &out)
    {
        const char *start = p_ + 1;
        const char *close = start;
        while (close < end_ && *close != '"' && *close != '\\' && static_cast<unsigned char>(*close) >= 0x20
               && static_cast<unsigned char>(*close) < 0x80)
            ++close;
        if (close == end_ || *close != '"') return string(out); // escapes, UTF-8, or an error
        const auto length = size_t(close - start);
        quint32 hash = 2166136261u; // FNV-1a
        for (const char *c = start; c < close; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
        KnownKey &known = keys_[hash % std::size(keys_)];
        if (known.length == length && known.text && std::memcmp(known.text, start, length) == 0) {
            out = known.key;
        } else {
            out = QString::fromLatin1(start, qsizetype(length));
            known = {start, length, out};
        }
        p_ = close + 1;
        return true;
    }

    bool array(QVariant &out, int depth)
    {
        if (depth >= kMaxNestingDepth) return false;
        ++p_;
        QVariantList list;
        skipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            out = std::move(list);
            return true;
        }
        for (;;) {
            skipSpace();
            QVariant item;
            if (!value(item, depth + 1)) return false;
            list.append(std::move(item));
            skipSpace();
            if (p_ == end_) return false;
            const char c = *p_++;
            if (c == ']') break;
            if (c != ',') return false;
        }
        out = std::move(list);
        return true;
    }

    // RFC 8259 numbers only; integers that fit 64 bits stay exact.
    bool number(QVariant &out)
    {
        const char *start = p_;
        if (p_ < end_ && *p_ == '-') ++p_;
        if (p_ == end_ || !isDigit(*p_)) return false;
        if (*p_ == '0') ++p_;
        else while (p_ < end_ && isDigit(*p_)) ++p_;
        bool integral = true;
        if (p_ < end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ < end_ && isDigit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ < end_ && isDigit(*p_)) ++p_;
        }
        if (integral) {
            qint64 n = 0;
            const auto [at, ec] = std::from_chars(start, p_, n);
            if (ec == std::errc() && at == p_) {
                out = qlonglong(n);
                return true;
            }
        }
        double d = 0;
        const auto [at, ec] = std::from_chars(start, p_, d);
        if (ec != std::errc() || at != p_ || !std::isfinite(d)) return false;
        // As Qt's parser: a whole number within 64 bits is an integer, however it is written
        // ("1.0", "1e2", "-0.0").
        if (std::trunc(d) == d && d >= -0x1p63 && d < 0x1p63) out = qlonglong(d);
        else out = d;
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The text between quotes; p_ is at the opening one.
    bool string(QString &out)
    {
        const char *start = ++p_;
        bool plain = true; // ASCII without escapes: taken as it is
        while (p_ < end_ && *p_ != '"') {
            const auto c = static_cast<unsigned char>(*p_);
            if (c < 0x20) return false;
            if (c == '\\' || c >= 0x80) {
                plain = false;
                break;
            }
            ++p_;
        }
        if (plain) {
            if (p_ == end_) return false;
            out = QString::fromLatin1(start, p_ - start);
            ++p_;
            return true;
        }
        // The general case: UTF-8 runs checked, escapes decoded.
        p_ = start;
        QString text;
        const char *run = p_;
        const auto flush = [&] {
            if (p_ > run) text += QString::fromUtf8(run, p_ - run);
        };
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                flush();
                ++p_;
                out = std::move(text);
                return true;
            }
            if (c < 0x20) return false;
            if (c < 0x80) {
                if (c != '\\') {
                    ++p_;
                    continue;
                }
                flush();
                if (!escape(text)) return false;
                run = p_;
                continue;
            }
            const int length = utf8Length(p_);
            if (length == 0) return false;
            p_ += length;
        }
        return false;
    }

    // The length of the valid UTF-8 sequence at p (not ASCII), or 0.
    int utf8Length(const char *p) const
    {
        const auto byte = [&](int i) { return static_cast<unsigned char>(p[i]); };
        const auto more = [&](int i) { return p + i < end_ && (byte(i) & 0xC0) == 0x80; };
        const unsigned char c = byte(0);
        if (c >= 0xC2 && c <= 0xDF) return more(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            if (!more(1) || !more(2)) return 0;
            if (c == 0xE0 && byte(1) < 0xA0) return 0; // overlong
            if (c == 0xED && byte(1) >= 0xA0) return 0; // a surrogate
            return 3;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            if (!more(1) || !more(2) || !more(3)) return 0;
            if (c == 0xF0 && byte(1) < 0x90) return 0; // overlong
            if (c == 0xF4 && byte(1) >= 0x90) return 0; // beyond U+10FFFF
            return 4;
        }
        return 0;
    }

    // One escape after a backslash (p_ at the backslash), appended to text.
    bool escape(QString &text)
    {
        if (end_ - p_ < 2) return false;
        ++p_;
        switch (*p_++) {
        case '"': text += QLatin1Char('"'); return true;
        case '\\': text += QLatin1Char('\\'); return true;
        case '/': text += QLatin1Char('/'); return true;
        case 'b': text += QLatin1Char('\b'); return true;
        case 'f': text += QLatin1Char('\f'); return true;
        case 'n': text += QLatin1Char('\n'); return true;
        case 'r': text += QLatin1Char('\r'); return true;
        case 't': text += QLatin1Char('\t'); return true;
        case 'u': {
            const int unit = hex4();
            if (unit < 0) return false;
            if (QChar::isHighSurrogate(char16_t(unit))) {
                // Only a pair stands for a character; a lone half is left to Qt's parser.
                if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                p_ += 2;
                const int low = hex4();
                if (low < 0 || !QChar::isLowSurrogate(char16_t(low))) return false;
                text += QChar(char16_t(unit));
                text += QChar(char16_t(low));
                return true;
            }
            if (QChar::isLowSurrogate(char16_t(unit))) return false;
            text += QChar(char16_t(unit));
            return true;
        }
        default: return false;
        }
    }

    int hex4()
    {
        if (end_ - p_ < 4) return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(*p_++);
            if (d < 0) return -1;
            unit = unit * 16 + d;
        }
        return unit;
    }

    const char *p_;
    const char *end_;
    // Plain keys read so far, by the hash of their bytes (a later key of the same hash takes
    // the place): where in the text each stands, and its text.
    struct KnownKey {
        const char *text = nullptr;
        size_t length = 0;
        QString key;
    };
    KnownKey keys_[64];
};

} // namespace

QVariant parse(const QByteArray &text, Error *error)
{
    // Almost every answer is plain JSON: read it in one pass. Qt's parser has the last word
    // on anything else, with the same values for what both read.
    if (QVariant out; FastReader(text).read(out)) return out;
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(text, &pe);
    if (pe.error != QJsonParseError::NoError) {
        // A fragment (bare scalar) is read by wrapping it in an array.
        QJsonParseError pe2;
        QJsonDocument wrapped = QJsonDocument::fromJson("[" + text + "]", &pe2);
        if (pe2.error == QJsonParseError::NoError && wrapped.isArray() && wrapped.array().size() == 1
            && !text.trimmed().startsWith('[')) {
            return converted(wrapped.array().at(0), error);
        }
        if (error) {
            *error = Error{QStringLiteral("kit.json"), pe.error, pe.errorString(),
                           {{QStringLiteral("offset"), pe.offset}}};
        }
        return {};
    }
    if (doc.isObject()) return converted(doc.object(), error);
    return converted(doc.array(), error);
}

QByteArray write(const QVariant &value, bool pretty)
{
    if (!pretty) {
        QByteArray out;
        out.reserve(256);
        return writeCompact(out, value, 0) ? out : QByteArray();
    }
    QJsonValue j;
    if (!toJson(value, 0, j)) return QByteArray();
    const auto format = pretty ? QJsonDocument::Indented : QJsonDocument::Compact;
    if (j.isObject()) return QJsonDocument(j.toObject()).toJson(format).trimmed();
    if (j.isArray()) return QJsonDocument(j.toArray()).toJson(format).trimmed();
    QByteArray wrapped = QJsonDocument(QJsonArray{j}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace json
} // namespace kit
