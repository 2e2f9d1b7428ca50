#pragma once

#include "support/TestAuthority.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <optional>
#include <utility>

class QTcpSocket;

namespace kit::test {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request as the server read it off the wire.
struct TestHttpRequest {
    struct Part {
        QByteArray name;
        QByteArray fileName;    // empty for a text part
        QByteArray contentType; // empty when the part named none
        QByteArray data;
    };

    int index = 0;       // 0, 1, 2 … in arrival order
    QByteArray method;   // "GET", "POST"
    QByteArray target;   // path and query exactly as sent
    QByteArray path;
    QByteArray query;    // raw, without "?"
    HeaderList headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when missing
    // Fields of an urlencoded body (or of the query for a GET), decoded, in order.
    QList<std::pair<QString, QString>> formFields() const;
    QString formField(const QString &name) const;
    // The parts of a multipart/form-data body, in order.
    QList<Part> parts() const;
};

// What the server answers. `hold` keeps the request unanswered (for time-outs and cancels)
// until the test calls respond() or the client goes away. A streamed answer sends
// `streamBytes` bytes of filler after the headers, never held whole: the server writes the
// next piece only once the client has taken the last, so what it wrote (bytesStreamed()) is
// all the client can have read.
struct TestHttpResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;
    bool hold = false;
    bool hangUp = false; // close the connection without answering (the request was read whole)
    qint64 streamBytes = 0;
    bool announceLength = false; // streamed with a Content-Length; otherwise chunked

    TestHttpResponse &addHeader(const QByteArray &name, const QByteArray &value)
    {
        headers.append({name, value});
        return *this;
    }

    static TestHttpResponse json(const QByteArray &body, int status = 200);
    static TestHttpResponse withType(const QByteArray &contentType, const QByteArray &body, int status = 200);
    static TestHttpResponse held();
    static TestHttpResponse hungUp();
    static TestHttpResponse streamed(qint64 bytes, bool announceLength);
};

// A small HTTP/1.1 server on 127.0.0.1 with a port of its own (port 0), plain or TLS, for tests
// of anything that talks HTTP. Keep-alive, Content-Length and chunked request bodies.
//
//   kit::test::HttpTestServer server([](const kit::test::TestHttpRequest &r) {
//       if (r.path == "/slow") return kit::test::TestHttpResponse::held();
//       return kit::test::TestHttpResponse::json(R"({"status":"0"})");
//   });
//   ASSERT_TRUE(server.start());
//   send(server.url("/app/x?a=1"));
//   kit::test::waitFor([&] { return server.requestCount() == 1; });
//   EXPECT_EQ(server.requests()[0].header("ppu"), "…");
//
// TLS: server.useTls(authority.issue()) before start(); url() then gives https addresses.
// Lives on the main thread and needs its event loop (waitFor / spinUntil) to make progress.
class HttpTestServer : public QTcpServer {
    Q_OBJECT
public:
    using Handler = std::function<TestHttpResponse(const TestHttpRequest &)>;

    explicit HttpTestServer(Handler handler = {});
    ~HttpTestServer() override;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void useTls(const CertificateAndKey &certificate) { tls_ = certificate; }
    bool start();

    quint16 port() const { return serverPort(); }
    // "http://127.0.0.1:PORT" + pathAndQuery (https when TLS is on); host may be "localhost".
    QString url(const QString &pathAndQuery = QStringLiteral("/"), const QString &host = QStringLiteral("127.0.0.1")) const;

    const QList<TestHttpRequest> &requests() const { return requests_; }
    int requestCount() const { return int(requests_.size()); }
    int connectionCount() const { return connections_; }
    int tlsFailureCount() const { return tlsFailures_; } // handshakes the client broke off
    int disconnectedHeldCount() const { return heldGone_; } // held requests whose client left
    qint64 bytesStreamed() const { return streamed_; }        // body bytes of streamed answers so far
    int streamsCut() const { return streamsCut_; }            // streams whose client left before the end

    // Answers a held request, or hangs up on it (false when its client has gone).
    bool respond(int index, const TestHttpResponse &response);
    // Writes raw bytes on the connection of a held request (a status line and part of a body,
    // for example), leaving it open.
    bool writeRaw(int index, const QByteArray &bytes);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection;
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const TestHttpResponse &response);
    void pumpStream(QTcpSocket *socket);

    Handler handler_;
    std::optional<CertificateAndKey> tls_;
    QList<TestHttpRequest> requests_;
    QHash<int, QPointer<QTcpSocket>> held_;
    QHash<QTcpSocket *, QByteArray> buffers_;
    struct Stream {
        qint64 left = 0;
        bool chunked = false;
    };
    QHash<QTcpSocket *, Stream> streams_;
    qint64 streamed_ = 0;
    int streamsCut_ = 0;
    int connections_ = 0;
    int tlsFailures_ = 0;
    int heldGone_ = 0;
};

} // namespace kit::test
