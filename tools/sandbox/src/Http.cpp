/*
 * Adapts QAbstractHttpServer to the sandbox. Each request becomes an HttpRequest with a decoded
 * path, first-wins query and form values and lower-cased header names. That request goes to the
 * endpoint's handler, and the resulting HttpOutcome is written to the socket as a raw HTTP/1.1
 * response. An outcome can also drop the connection or delay its answer. start() listens only on
 * loopback addresses.
 */
#include "Http.h"

#include "kit/core/Debug.h"
#include "kit/core/Guard.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QLocale>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace sandbox {

// The C locale keeps day and month names in English, as HTTP dates require. The 'GMT' suffix is
// literal, so the caller must pass a UTC time.
QByteArray httpDate(const QDateTime &utc)
{
    return QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
}

namespace {

// A status missing from this list gets a generic phrase; clients read the number.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Content-Length counts body bytes. Keep-alive is announced unless the client asked to close.
QByteArray serialize(const HttpResponse &r, bool close)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reasonPhrase(r.status) + "\r\n";
    out += "Content-Type: " + r.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    // As every server with a clock does: the app takes its incremental marks from it. An answer
    // may carry a date of its own (a front server whose clock runs ahead, as a fault).
    const bool dated = std::any_of(r.headers.cbegin(), r.headers.cend(),
                                   [](const auto &h) { return h.first.toLower() == "date"; });
    // A Date header is added only when no header named date, in any letter case, is set; the
    // handler's own headers then follow unchanged.
    if (!dated) out += "Date: " + httpDate(QDateTime::currentDateTimeUtc()) + "\r\n";
    for (const auto &[name, value] : r.headers) out += name + ": " + value + "\r\n";
    out += "\r\n";
    out += r.body;
    return out;
}

// Methods not listed map to "OTHER".
QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
    }
}

// disconnectFromHost lets the pending write flush before the socket closes, unlike abort().
void send(QTcpSocket *socket, const HttpResponse &response, bool close)
{
    socket->write(serialize(response, close));
    if (close) socket->disconnectFromHost();
}

} // namespace

QString HttpRequest::describe() const
{
    QStringList q;
    for (auto it = query.begin(); it != query.end(); ++it) q << it.key() + QLatin1Char('=') + it.value();
    QString line = QString::fromLatin1(method) + QLatin1Char(' ') + path;
    if (!q.isEmpty()) line += QLatin1Char('?') + q.join(QLatin1Char('&'));
    // The request line goes through kit::redactedText before it reaches the debug log.
    return kit::redactedText(line);
}

HttpResponse HttpResponse::json(const QJsonObject &object, int status)
{
    HttpResponse r;
    r.status = status;
    // The body is compact JSON, so Content-Length matches exactly what is written.
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

HttpResponse HttpResponse::bytes(const QByteArray &body, const QByteArray &contentType, int status)
{
    HttpResponse r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

HttpResponse HttpResponse::text(int status, const QString &text)
{
    return bytes(text.toUtf8(), "text/plain; charset=utf-8", status);
}

// '+' becomes a space before percent-decoding, so an encoded "%2B" still yields '+'. For
// "a=1&a=2&b", a is "1" (the first value wins) and b is empty.
QMap<QString, QString> parseForm(const QByteArray &body)
{
    QMap<QString, QString> out;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        key.replace('+', ' ');
        value.replace('+', ' ');
        const QString k = QString::fromUtf8(QByteArray::fromPercentEncoding(key));
        if (!out.contains(k)) out.insert(k, QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return out;
}

HttpRequest readRequest(const QString &server, const QByteArray &method, const QUrl &url,
                        const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body)
{
    HttpRequest r;
    r.server = server;
    r.method = method;
    // The path is fully decoded, so "/app%2Fx" compares equal to "/app/x" in the routes.
    r.path = url.path(QUrl::FullyDecoded);
    const QUrlQuery query(url);
    for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
        // As in parseForm, a repeated query key keeps its first value.
        if (!r.query.contains(item.first)) r.query.insert(item.first, item.second);
    }
    // Header names are lower-cased so that lookups such as "content-type" match however the client
    // spelled them.
    for (const auto &[name, value] : headers) r.headers.insert(name.toLower(), value);
    r.body = body;
    // The prefix match accepts a charset suffix, but the value itself is compared
    // case-sensitively.
    if (r.headers.value("content-type").startsWith("application/x-www-form-urlencoded")) r.form = parseForm(r.body);
    return r;
}

HttpEndpoint::HttpEndpoint(QString name, Handler handler, QObject *parent)
    : QAbstractHttpServer(parent), name_(std::move(name)), handler_(std::move(handler))
{
}

quint16 HttpEndpoint::start(const QHostAddress &address, quint16 port, const QSslConfiguration *tls)
{
    // A port of 0 means nothing is listening, both for a non-loopback address and for a failed
    // listen.
    if (!address.isLoopback()) return 0;
    // TLS is set up before listen, so the very first connection already uses it.
    if (tls) sslSetup(*tls);
    port_ = listen(address, port);
    return port_;
}

bool HttpEndpoint::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const HttpRequest r = readRequest(name_, methodName(request.method()), request.url(), request.headers(), request.body());
    // The connection stays open unless the client sent "Connection: close".
    const bool close = r.headers.value("connection").toLower() == "close";

    // The handler runs synchronously, and its outcome is logged before any answer leaves.
    const HttpOutcome outcome = handler_(r);
    kit::debugLine(QStringLiteral("sandbox %1: %2 -> %3")
                       .arg(name_, r.describe(),
                            outcome.drop ? QStringLiteral("dropped") : QString::number(outcome.response.status)));

    // A drop aborts the socket without writing anything, so the client sees a reset and no
    // response.
    if (outcome.drop) {
        // Deferred, so that the server finishes with the socket before it goes.
        QTimer::singleShot(0, socket, kit::guard(socket, [socket] { socket->abort(); }));
    } else if (outcome.delayMs > 0) {
        // The response is captured by value for the delay. The state check skips the write when
        // the client has already gone.
        QTimer::singleShot(outcome.delayMs, socket, kit::guard(socket, [socket, response = outcome.response, close] {
            if (socket->state() == QAbstractSocket::ConnectedState) send(socket, response, close);
        }));
    } else {
        send(socket, outcome.response, close);
    }
    // Returning true marks the request as handled, whatever the outcome.
    return true;
}

// A request that no route handles gets a plain-text 404, and the connection is kept open.
void HttpEndpoint::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    send(socket, HttpResponse::text(404, QStringLiteral("not found")), false);
}

} // namespace sandbox
