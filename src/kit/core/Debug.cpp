#include "kit/core/Debug.h"

#include "kit/core/Values.h"

#include <QMutex>
#include <QRegularExpression>

#include <atomic>
#include <cstdio>

namespace kit {

namespace {
QMutex g_debugMutex;
std::function<void(const QString &)> g_sink;
std::atomic<bool> g_enabled{true};

const QString kMask = QStringLiteral("<redacted>");

bool isOneOf(const QString &lowerKey, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        if (lowerKey == QLatin1String(k)) return true;
    }
    return false;
}

bool containsOneOf(const QString &lowerKey, std::initializer_list<const char *> parts)
{
    for (const char *p : parts) {
        if (lowerKey.contains(QLatin1String(p))) return true;
    }
    return false;
}

bool isMaskedKey(const QString &key) { return isSecretKey(key) || isPersonalKey(key); }

bool isLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }

qsizetype lineEnd(const QString &text, qsizetype from)
{
    while (from < text.size() && !isLineEnd(text[from])) ++from;
    return from;
}

// The closing quote of a quoted value that starts after the opening one; an unclosed value
// runs to the end of its line.
qsizetype closingQuote(const QString &text, qsizetype from, QChar quote)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'\\') ++i;
        else if (text[i] == quote) return i;
        else if (isLineEnd(text[i])) return i;
    }
    return text.size();
}

// The end of an unquoted "key=value" value: the next "&" ends a plain value; a value that
// itself holds "=" is a list of pairs (a sign-in value "UID=…&TT=…") whose end cannot be told
// from the pairs around it, so it runs to the end of the line or an enclosing quote.
qsizetype pairValueEnd(const QString &text, qsizetype from)
{
    bool compound = false;
    qsizetype i = from;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isLineEnd(c) || c == u'"' || c == u'\'') break;
        if (c == u'=') compound = true;
        else if (c == u'&' && !compound) break;
    }
    return i;
}

// The end of a percent-encoded "key%3Dvalue" value, inside an address that is itself a query
// value: a literal "&", a blank, a quote or the line's end always ends it; an encoded "&" (%26)
// ends a plain value, while one that itself holds an encoded "=" is a list of pairs that runs on
// (as pairValueEnd()).
qsizetype encodedPairValueEnd(const QString &text, qsizetype from)
{
    bool compound = false;
    qsizetype i = from;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isLineEnd(c) || c == u'"' || c == u'\'' || c == u'&' || c.isSpace()) break;
        if (c != u'%' || i + 2 >= text.size()) continue;
        const QStringView escape = QStringView(text).mid(i, 3);
        if (escape.compare(QLatin1String("%3D"), Qt::CaseInsensitive) == 0) compound = true;
        else if (!compound && escape.compare(QLatin1String("%26"), Qt::CaseInsensitive) == 0) break;
    }
    return i;
}

// The end of an unquoted JSON value (a number or literal).
qsizetype jsonValueEnd(const QString &text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && !isLineEnd(text[i]) && text[i] != u',' && text[i] != u'}' && text[i] != u']') ++i;
    return i;
}

QVariant redactValue(const QVariant &v, int depth)
{
    if (!isDictionary(v) && !isList(v)) return v;
    if (depth >= kMaxNestingDepth) return kMask;
    if (isList(v)) {
        QVariantList l = v.toList();
        for (QVariant &e : l) e = redactValue(e, depth + 1);
        return l;
    }
    QVariantMap out;
    const QVariantMap in = toMap(v);
    for (auto it = in.begin(); it != in.end(); ++it)
        out.insert(it.key(), isMaskedKey(it.key()) ? QVariant(kMask) : redactValue(it.value(), depth + 1));
    return out;
}

// A key as the lists below spell it: lower case, without the "_" and "-" that some spellings
// put between words ("device_id", "X-Device-Id").
QString normalizedKey(const QString &key)
{
    QString k = key.toLower();
    k.remove(u'_').remove(u'-');
    return k;
}
} // namespace

bool isSecretKey(const QString &key)
{
    const QString k = normalizedKey(key);
    return isOneOf(k, {"passwd", "pwd", "ppu", "cipher", "vcode", "code", "smscode", "validatecode", "verifycode",
                       "checkcode", "authcode", "vcodekey", "validcode", "p3", "appkey"})
        || containsOneOf(k, {"password", "token", "cookie", "captcha", "cipher", "secret", "authorization"});
}

bool isPersonalKey(const QString &key)
{
    const QString k = normalizedKey(key);
    return isOneOf(k, {"uuid", "udid", "mid", "machineid", "imei", "tel"}) || containsOneOf(k, {"phone", "mobile", "deviceid"});
}

QVariantMap redacted(const QVariantMap &values) { return redactValue(values, 0).toMap(); }

namespace {

// A key, an optional closing quote (JSON), then "=", ":" or a percent-encoded "=". The value of a
// key that is not masked is searched for further pairs (the query after "requestURL:http:").
const QRegularExpression &pairPattern()
{
    static const QRegularExpression pair(QStringLiteral(R"(([A-Za-z0-9_\-]+)(["']?)[ \t]*(=|:|%3[Dd])[ \t]*)"));
    return pair;
}

// Phone numbers wherever they stand: mobile numbers (with or without the country code, in groups
// or not) and fixed lines with their area code. Longer runs of digits (time stamps, ids) are no
// phone numbers.
const QRegularExpression &phonePattern()
{
    static const QRegularExpression phone(QStringLiteral(
        R"((?<![A-Za-z0-9_+])(?:(?:\+|00)?86[ -]?)?1[3-9][0-9](?:[ -]?[0-9]{4}){2}(?![A-Za-z0-9_]))"
        R"(|(?<![A-Za-z0-9_])0[1-9][0-9]{1,2}-[2-9][0-9]{6,7}(?![A-Za-z0-9_]))"));
    return phone;
}

} // namespace

void prepareRedaction()
{
    pairPattern().optimize();
    phonePattern().optimize();
}

QString redactedText(const QString &text)
{
    const QRegularExpression &pair = pairPattern();
    const auto isHex = [](QChar c) { return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'); };
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    qsizetype from = 0;
    for (;;) {
        const auto m = pair.match(text, from);
        if (!m.hasMatch()) break;
        from = m.capturedEnd(0);
        QString key = m.captured(1);
        // Right behind a percent escape ("…%3Fppu%3D…") the key starts after the escape's digits.
        const qsizetype keyStart = m.capturedStart(1);
        if (keyStart > 0 && text[keyStart - 1] == u'%' && key.size() > 2 && isHex(key[0]) && isHex(key[1])) key = key.mid(2);
        if (!isMaskedKey(key)) continue;
        const QString separator = m.captured(3);
        qsizetype start = from;
        qsizetype end = start;
        if (start < text.size() && (text[start] == u'"' || text[start] == u'\'')) {
            ++start;
            end = closingQuote(text, start, text[start - 1]);
        } else if (separator == u"=") {
            end = pairValueEnd(text, start);
        } else if (separator.size() == 3) {
            end = encodedPairValueEnd(text, start);
        } else if (m.captured(2).isEmpty()) {
            end = lineEnd(text, start); // a header line: "Cookie: a=1; b=2", "password: a b"
        } else {
            end = jsonValueEnd(text, start);
        }
        if (end == start) continue;
        out += QStringView(text).mid(last, start - last);
        out += kMask;
        last = from = end;
    }
    out += QStringView(text).mid(last);

    out.replace(phonePattern(), kMask);
    return out;
}

void setDebugSink(std::function<void(const QString &)> sink)
{
    QMutexLocker lock(&g_debugMutex);
    g_sink = std::move(sink);
}

void setDebugEnabled(bool enabled)
{
    QMutexLocker lock(&g_debugMutex);
    g_enabled = enabled;
}

bool isDebugEnabled() { return g_enabled.load(std::memory_order_relaxed); }

void debugLine(const QString &line)
{
    // Lines nobody reads are not masked either: the masking is the costly part of a line.
    if (!isDebugEnabled()) return;
    const QString safe = redactedText(line);
    QMutexLocker lock(&g_debugMutex);
    if (!g_enabled) return;
    if (g_sink) {
        g_sink(safe);
        return;
    }
    std::fprintf(stderr, "%s\n", safe.toUtf8().constData());
}

} // namespace kit
