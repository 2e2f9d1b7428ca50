#pragma once

#include "kit/core/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <utility>

namespace kit {

// The outcome of one HTTP call. A failed call whose answer arrived (an HTTP status outside the
// accepted range, a refused content type, an unparsable body) still carries its status, headers
// and bytes; a transport failure (no answer) has status -1.
struct HttpResponse {
    Error error;             // unset on success
    int statusCode = -1;     // the HTTP status, or -1 when no HTTP answer arrived
    QList<std::pair<QString, QString>> headerList; // as received, in order
    QVariantMap headers;     // name as received -> text; repeated fields joined with ", "
    QString contentType;     // lower case, without parameters ("application/json")
    QByteArray data;         // the body's bytes
    QVariant body;           // parsed JSON, the bytes for raw answers, or absent when empty
    QUrl url;                // the address that answered (after redirects)

    bool ok() const { return !error.isSet(); }
    bool cancelled() const; // kit::isCancel(error)
    // A header field by case-insensitive name; repeated fields joined with ", ".
    QString header(const QString &name) const;
    // The answer's "Date": when the server made it, by the server's clock (UTC, whole seconds).
    // Invalid when there is none or it is not an HTTP date.
    QDateTime date() const { return httpDate(header(QStringLiteral("Date"))); }

    // An HTTP date in any of its three forms ("Sun, 06 Nov 1994 08:49:37 GMT", the obsolete
    // "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994"), read the same whatever
    // the locale; invalid for anything else.
    static QDateTime httpDate(const QString &text);
};

} // namespace kit
