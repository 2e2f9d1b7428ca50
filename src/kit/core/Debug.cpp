#include "kit/core/Debug.h"

#include <QMutex>
#include <QRegularExpression>

#include <cstdio>

namespace kit {

namespace {
QMutex g_mutex;
std::function<void(const QString &)> g_sink;
bool g_enabled = true;

const QStringList &secretKeys()
{
    static const QStringList keys = {
        QStringLiteral("password"), QStringLiteral("passwd"), QStringLiteral("pwd"),
        QStringLiteral("ppu"), QStringLiteral("token"), QStringLiteral("accesstoken"),
        QStringLiteral("cipher"), QStringLiteral("vcode"), QStringLiteral("code"),
        QStringLiteral("smscode"), QStringLiteral("validatecode"),
        QStringLiteral("verifycode"), QStringLiteral("checkcode"), QStringLiteral("authcode"), QStringLiteral("captcha"),
        QStringLiteral("captchakey"), QStringLiteral("vcodekey"), QStringLiteral("validcode"), QStringLiteral("p3"),
        QStringLiteral("cookie"), QStringLiteral("set-cookie"),
        QStringLiteral("secret"), QStringLiteral("appkey"),
    };
    return keys;
}
} // namespace

bool isSecretKey(const QString &key)
{
    const QString k = key.toLower();
    for (const QString &s : secretKeys()) {
        if (k == s) return true;
    }
    return k.contains(QLatin1String("password")) || k.contains(QLatin1String("token"))
        || k.contains(QLatin1String("cookie")) || k.contains(QLatin1String("captcha"))
        || k.contains(QLatin1String("cipher")) || k.contains(QLatin1String("secret"));
}

static QVariant redactValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QVariantMap) return redacted(v.toMap());
    if (v.typeId() == QMetaType::QVariantList) {
        QVariantList l = v.toList();
        for (QVariant &e : l) e = redactValue(e);
        return l;
    }
    return v;
}

QVariantMap redacted(const QVariantMap &values)
{
    QVariantMap out;
    for (auto it = values.begin(); it != values.end(); ++it)
        out.insert(it.key(), isSecretKey(it.key()) ? QVariant(QStringLiteral("<redacted>")) : redactValue(it.value()));
    return out;
}

QString redactedText(const QString &text)
{
    // key=value (query strings, cookies) and "key": "value" / key: value (JSON, headers). Only
    // a secret key's value is consumed: the value of any other key (the "//host:port/path?…"
    // after "http:") is searched for further pairs.
    static const QRegularExpression pair(QStringLiteral(R"(([A-Za-z0-9_\-]+)("?\s*[=:]\s*"?))"));
    static const QString valueEnd = QStringLiteral("&;,\"}");
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    qsizetype from = 0;
    for (;;) {
        const auto m = pair.match(text, from);
        if (!m.hasMatch()) break;
        from = m.capturedEnd(2);
        if (!isSecretKey(m.captured(1))) continue;
        qsizetype end = from;
        while (end < text.size() && !valueEnd.contains(text[end]) && !text[end].isSpace()) ++end;
        if (end == from) continue;
        out += QStringView(text).mid(last, from - last);
        out += QStringLiteral("<redacted>");
        last = from = end;
    }
    out += QStringView(text).mid(last);
    return out;
}

void setDebugSink(std::function<void(const QString &)> sink)
{
    QMutexLocker lock(&g_mutex);
    g_sink = std::move(sink);
}

void setDebugEnabled(bool enabled)
{
    QMutexLocker lock(&g_mutex);
    g_enabled = enabled;
}

void debugLine(const QString &line)
{
    const QString safe = redactedText(line);
    QMutexLocker lock(&g_mutex);
    if (!g_enabled) return;
    if (g_sink) {
        g_sink(safe);
        return;
    }
    std::fprintf(stderr, "%s\n", safe.toUtf8().constData());
}

} // namespace kit
