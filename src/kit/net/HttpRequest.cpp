/*
 * Reads and edits header fields and builds the form and query encodings. Names are matched
 * case-insensitively: the first match is read or replaced, and a new name is appended. encodeForm
 * joins the arguments as percent-encoded name=value pairs, and encodedUrl puts that query before
 * any fragment.
 */
#include "kit/net/HttpRequest.h"

#include "kit/core/Values.h"

#include <QUrl>

namespace kit {

QString HttpRequest::header(const QString &name) const
{
    for (const auto &h : headers) {
        // Only the first field with this name is returned; later duplicates in headers are never
        // seen here.
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    }
    return QString();
}

void HttpRequest::setHeader(const QString &name, const QString &value)
{
    for (auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    headers.append({name, value});
}

bool HttpRequest::sendsSession() const
{
    if (carriesSession) return true;
    for (const auto &h : headers) {
        // Either of these fields makes the call a session call even when carriesSession is false.
        if (h.first.compare(QLatin1String("Cookie"), Qt::CaseInsensitive) == 0
            || h.first.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray HttpRequest::encodeForm(const QVariantMap &arguments)
{
    QByteArray out;
    // QVariantMap iterates by key, so {"b":2,"a":1} gives "a=1&b=2", and an empty map gives an
    // empty array.
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
        if (!out.isEmpty()) out += '&';
        out += QUrl::toPercentEncoding(it.key());
        out += '=';
        out += QUrl::toPercentEncoding(describe(it.value()));
    }
    return out;
}

QByteArray HttpRequest::encodedUrl() const
{
    QByteArray base = url.toUtf8();
    if (arguments.isEmpty()) return base;
    // A fragment stays at the end, after the query.
    QByteArray fragment;
    if (const qsizetype hash = base.indexOf('#'); hash >= 0) {
        fragment = base.mid(hash);
        base.truncate(hash);
    }
    if (!base.contains('?')) base += '?';
    else if (!base.endsWith('?') && !base.endsWith('&')) base += '&';
    return base + encodeForm(arguments) + fragment;
}

} // namespace kit
