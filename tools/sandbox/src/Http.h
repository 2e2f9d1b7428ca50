#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>

namespace sandbox {

// One request as the handlers see it: names of headers in lower case, query and form values
// percent-decoded.
struct HttpRequest {
    QString server; // which of the sandbox's servers got it ("api", "account", …)
    QByteArray method;
    QString path;
    QMap<QString, QString> query;
    QMap<QString, QString> form; // application/x-www-form-urlencoded bodies
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;

    bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    QString header(const QByteArray &name) const { return QString::fromUtf8(headers.value(name.toLower())); }
    // A parameter from the query or, failing that, the form.
    bool hasParam(const QString &name) const { return query.contains(name) || form.contains(name); }
    QString param(const QString &name) const { return query.contains(name) ? query.value(name) : form.value(name); }
    // "POST /api/login?…" with secret values masked, for log lines.
    QString describe() const;
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static HttpResponse json(const QJsonObject &object, int status = 200);
    static HttpResponse bytes(const QByteArray &body, const QByteArray &contentType, int status = 200);
    static HttpResponse text(int status, const QString &text);
};

// What to do with a request: answer (maybe after a delay), or drop the connection unanswered.
struct HttpOutcome {
    HttpResponse response;
    int delayMs = 0;
    bool drop = false;

    HttpOutcome(HttpResponse r = {}) : response(std::move(r)) {} // NOLINT: answers convert implicitly
    static HttpOutcome dropped()
    {
        HttpOutcome o;
        o.drop = true;
        return o;
    }
};

// An HTTP/1.1 server on one loopback port (TLS when given a configuration); every request
// goes to one handler, which runs on the main thread and returns its outcome at once. The
// parsing is Qt's; the answer is written here, so that it can be delayed or left out.
class HttpEndpoint : public QAbstractHttpServer {
public:
    using Handler = std::function<HttpOutcome(const HttpRequest &)>;

    HttpEndpoint(QString name, Handler handler, QObject *parent = nullptr);

    // Listens on `address` (which must be loopback) and `port` (0: any free one); 0 on failure.
    quint16 start(const QHostAddress &address, quint16 port, const QSslConfiguration *tls = nullptr);
    quint16 port() const { return port_; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    QString name_;
    Handler handler_;
    quint16 port_ = 0;
};

// The request as the handlers see it, from what the HTTP parser read: query values
// percent-decoded (the first of a repeated name counts), header names in lower case, and the
// form of a URL-encoded body.
HttpRequest readRequest(const QString &server, const QByteArray &method, const QUrl &url,
                        const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body);

// `utc` as an HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT", whatever the locale.
QByteArray httpDate(const QDateTime &utc);

// Decodes an application/x-www-form-urlencoded body ("+" is a blank, %XX a byte).
QMap<QString, QString> parseForm(const QByteArray &body);

} // namespace sandbox
