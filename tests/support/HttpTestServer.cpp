/*
 * A local HTTP test server that speaks HTTPS when tls_ is set. Each accepted connection gets a
 * socket whose bytes gather in a per-socket buffer. takeRequest cuts whole requests off the front
 * of that buffer, and each request is numbered and recorded in requests_, then handed to the
 * handler. The handler's TestHttpResponse is then written at once, parked under the request's
 * index for respond() or writeRaw(), turned into a hang-up, or streamed in pieces that
 * bytesWritten paces. Counters record connections, TLS failures, held requests lost to a
 * disconnect, cut streams and streamed bytes.
 */
#include "support/HttpTestServer.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>

namespace kit::test {

namespace {

// The reason phrase for the status line; any status not listed still goes out with its own number,
// followed by the phrase "Status".
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// '+' becomes a space before percent-decoding, so a literal plus must arrive as %2B: "a+b%2Bc"
// gives "a b+c".
QString formDecode(QByteArray bytes)
{
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// The value of `key="…"` (or key=…) in a header such as Content-Disposition.
QByteArray headerParameter(const QByteArray &header, const QByteArray &key)
{
    const QList<QByteArray> items = header.split(';');
    for (QByteArray item : items) {
        item = item.trimmed();
        const qsizetype eq = item.indexOf('=');
        // Only the item's key is lower-cased, so `key` must be passed in lower case; items without
        // '=' are skipped and the first match wins.
        if (eq < 0 || item.left(eq).trimmed().toLower() != key) continue;
        QByteArray value = item.mid(eq + 1).trimmed();
        // Quotes are stripped only when they enclose the whole value, and nothing inside is
        // unescaped: filename="a.txt" gives a.txt.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// Reads one request from the front of `buffer`; false while it is incomplete.
bool takeRequest(QByteArray &buffer, TestHttpRequest &out)
{
    // Without the blank line that ends the head, nothing is consumed and the buffer waits for more
    // bytes.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    // Lines are split on '\n' alone; trimming each line drops its '\r'.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    TestHttpRequest r;
    r.method = first.value(0);
    r.target = first.value(1);
    // The path and query are split at the first '?', and the query is kept raw, undecoded.
    const qsizetype q = r.target.indexOf('?');
    r.path = q < 0 ? r.target : r.target.left(q);
    r.query = q < 0 ? QByteArray() : r.target.mid(q + 1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or starting with one, are dropped; repeated headers are all kept
        // in order.
        if (colon > 0) r.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    qsizetype pos = headEnd + 4;
    // Chunked body: a hex size line, with any ';' extensions ignored, then that many bytes and a
    // CRLF. "5\r\nhello\r\n0\r\n\r\n" gives "hello". Returning false consumes nothing, so the next
    // readyRead parses again from the start.
    if (r.header("Transfer-Encoding").toLower().contains("chunked")) {
        QByteArray body;
        for (;;) {
            const qsizetype lineEnd = buffer.indexOf("\r\n", pos);
            if (lineEnd < 0) return false;
            bool ok = false;
            const qsizetype size = buffer.mid(pos, lineEnd - pos).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok) return false;
            pos = lineEnd + 2;
            if (size == 0) {
                const qsizetype trailerEnd = buffer.indexOf("\r\n", pos);
                if (trailerEnd < 0) return false;
                pos = trailerEnd + 2;
                break;
            }
            // The chunk's data and the CRLF after it must both have arrived.
            if (buffer.size() < pos + size + 2) return false;
            body += buffer.mid(pos, size);
            pos += size + 2;
        }
        r.body = body;
    } else {
        // A missing or unparsable Content-Length reads as 0, giving an empty body.
        const qsizetype length = r.header("Content-Length").toLongLong();
        if (buffer.size() < pos + length) return false;
        r.body = buffer.mid(pos, length);
        pos += length;
    }
    // Only this request's bytes are removed, so pipelined requests behind it stay for the next
    // loop.
    buffer.remove(0, pos);
    out = r;
    return true;
}

} // namespace

// Case-insensitive and first match; an absent header and an empty one both give an empty array.
QByteArray TestHttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

// GET reads the query and every other method reads the body, whatever the Content-Type. Empty
// pairs are skipped and a pair without '=' has an empty value: "a=1&&b" gives (a, 1) and (b, "").
QList<std::pair<QString, QString>> TestHttpRequest::formFields() const
{
    const QByteArray source = method == "GET" ? query : body;
    QList<std::pair<QString, QString>> out;
    for (const QByteArray &pair : source.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype eq = pair.indexOf('=');
        out.append({formDecode(eq < 0 ? pair : pair.left(eq)), eq < 0 ? QString() : formDecode(pair.mid(eq + 1))});
    }
    return out;
}

// The first field with that name; the source is parsed again on every call.
QString TestHttpRequest::formField(const QString &name) const
{
    for (const auto &[key, value] : formFields()) {
        if (key == name) return value;
    }
    return {};
}

QList<TestHttpRequest::Part> TestHttpRequest::parts() const
{
    // The boundary comes from Content-Type; without one there are no parts.
    const QByteArray boundary = headerParameter(header("Content-Type"), "boundary");
    QList<Part> out;
    if (boundary.isEmpty()) return out;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--") break; // the closing delimiter
        pos += 2;                             // CRLF after the delimiter
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        // A part lacking its blank line or a following delimiter ends the parse, and the parts
        // found so far are returned.
        if (headEnd < 0 || next < 0) break;
        Part part;
        for (const QByteArray &line : body.mid(pos, headEnd - pos).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0) continue;
            const QByteArray key = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                part.name = headerParameter(value, "name");
                part.fileName = headerParameter(value, "filename");
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        // The data runs from after the blank line up to the CRLF that precedes the next delimiter.
        part.data = body.mid(headEnd + 4, next - headEnd - 4);
        out.append(part);
        // This lands on the next delimiter, so the loop's step past the delimiter and its two-byte
        // check read the right bytes.
        pos = next + 2;
    }
    return out;
}

TestHttpResponse TestHttpResponse::json(const QByteArray &body, int status)
{
    return withType("application/json", body, status);
}

// Only Content-Type is set here; answer() adds Content-Length unless a header already gives one.
TestHttpResponse TestHttpResponse::withType(const QByteArray &contentType, const QByteArray &body, int status)
{
    TestHttpResponse r;
    r.status = status;
    r.headers.append({"Content-Type", contentType});
    r.body = body;
    return r;
}

// No reply is written; the socket stays parked under the request index until respond() or the
// disconnect.
TestHttpResponse TestHttpResponse::held()
{
    TestHttpResponse r;
    r.hold = true;
    return r;
}

// The connection closes with no response written.
TestHttpResponse TestHttpResponse::hungUp()
{
    TestHttpResponse r;
    r.hangUp = true;
    return r;
}

// The body is `bytes` spaces made on the fly, sent with Content-Length or in chunks depending on
// announceLength.
TestHttpResponse TestHttpResponse::streamed(qint64 bytes, bool announceLength)
{
    TestHttpResponse r;
    r.addHeader("Content-Type", "application/json");
    r.streamBytes = bytes;
    r.announceLength = announceLength;
    return r;
}

// ---------------------------------------------------------------------------------------------

HttpTestServer::HttpTestServer(Handler handler) : handler_(std::move(handler)) {}

HttpTestServer::~HttpTestServer() { close(); }

// Loopback only, and port 0 lets the system choose a free port, which port() then reports.
bool HttpTestServer::start() { return listen(QHostAddress::LocalHost, 0); }

QString HttpTestServer::url(const QString &pathAndQuery, const QString &host) const
{
    return QStringLiteral("%1://%2:%3%4").arg(tls_ ? "https" : "http", host).arg(port()).arg(pathAndQuery);
}

void HttpTestServer::incomingConnection(qintptr descriptor)
{
    // This counts every accepted connection, including one whose descriptor cannot be taken.
    ++connections_;
    QTcpSocket *socket = nullptr;
    if (tls_) {
        auto *ssl = new QSslSocket(this);
        if (!ssl->setSocketDescriptor(descriptor)) {
            delete ssl;
            return;
        }
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(tls_->certificate());
        config.setPrivateKey(tls_->key());
        // No client certificate is asked for, and only TLS 1.2 or later is accepted.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        config.setProtocol(QSsl::TlsV1_2OrLater);
        ssl->setSslConfiguration(config);
        // Only errors before encryption is up count as TLS failures; later socket errors do not.
        connect(ssl, &QSslSocket::errorOccurred, this, [this, ssl](QAbstractSocket::SocketError) {
            if (!ssl->isEncrypted()) ++tlsFailures_;
        });
        ssl->startServerEncryption();
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // Requests held on a closing socket can no longer be answered and are counted; a stream
        // with bytes still unsent counts as cut. deleteLater is used because this runs inside the
        // socket's own signal.
        for (auto it = held_.begin(); it != held_.end();) {
            if (it.value() == socket) {
                ++heldGone_;
                it = held_.erase(it);
            } else {
                ++it;
            }
        }
        buffers_.remove(socket);
        if (streams_.take(socket).left > 0) ++streamsCut_;
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pumpStream(socket); });
}

void HttpTestServer::onReadable(QTcpSocket *socket)
{
    // The buffer outlives each readyRead, so a request split across reads is completed later.
    QByteArray &buffer = buffers_[socket];
    buffer += socket->readAll();
    TestHttpRequest request;
    while (takeRequest(buffer, request)) {
        // The index is the request's position among all connections' requests, and it is the key
        // that respond() and writeRaw() take.
        request.index = int(requests_.size());
        requests_.append(request);
        const TestHttpResponse response = handler_ ? handler_(request) : TestHttpResponse::json("{}");
        if (response.hold) {
            held_.insert(request.index, socket);
            // Later pipelined requests on the same socket are still handled, so their replies can
            // go out before the held one.
            continue;
        }
        answer(socket, response);
        // The hang-up removed this socket's buffer, so `buffer` must not be read again.
        if (response.hangUp) return;
    }
}

void HttpTestServer::answer(QTcpSocket *socket, const TestHttpResponse &response)
{
    if (response.hangUp) {
        buffers_.remove(socket);
        socket->disconnectFromHost();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    bool hasLength = false;
    for (const auto &[key, value] : response.headers) {
        out += key + ": " + value + "\r\n";
        // A handler-supplied Content-Length is kept as given, not checked against the body.
        hasLength = hasLength || key.compare("Content-Length", Qt::CaseInsensitive) == 0;
    }
    // For a stream, the response body is ignored: the headers go out first, then pumpStream sends
    // the pieces.
    if (response.streamBytes > 0) {
        out += response.announceLength ? "Content-Length: " + QByteArray::number(response.streamBytes) + "\r\n"
                                       : QByteArray("Transfer-Encoding: chunked\r\n");
        socket->write(out + "\r\n");
        streams_.insert(socket, {response.streamBytes, !response.announceLength});
        pumpStream(socket);
        return;
    }
    if (!hasLength) out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "\r\n" + response.body;
    socket->write(out);
}

void HttpTestServer::pumpStream(QTcpSocket *socket)
{
    constexpr qint64 kPiece = 64 * 1024;
    auto it = streams_.find(socket);
    // Only as much in flight as one piece: the rest waits until the client reads.
    if (it == streams_.end() || socket->bytesToWrite() > 0) return;
    // Erasing the entry once the stream is done means a later disconnect does not count it as cut.
    if (it->left == 0) {
        if (it->chunked) socket->write("0\r\n\r\n");
        streams_.erase(it);
        return;
    }
    // For 150000 bytes the pieces are 65536, 65536 and 18928, so the chunk size lines read 10000,
    // 10000 and 49f0.
    const qint64 n = std::min(kPiece, it->left);
    const QByteArray piece(n, ' ');
    socket->write(it->chunked ? QByteArray::number(n, 16) + "\r\n" + piece + "\r\n" : piece);
    it->left -= n;
    // Counts body bytes only, not chunk framing.
    streamed_ += n;
}

bool HttpTestServer::respond(int index, const TestHttpResponse &response)
{
    // take() means a request is answered at most once; an unknown index, one already answered, or
    // one whose connection closed gives false.
    QPointer<QTcpSocket> socket = held_.take(index);
    if (!socket) return false;
    answer(socket, response);
    return true;
}

bool HttpTestServer::writeRaw(int index, const QByteArray &bytes)
{
    // value(), not take(): raw bytes may be written many times and the request stays held for
    // respond().
    QPointer<QTcpSocket> socket = held_.value(index);
    if (!socket) return false;
    socket->write(bytes);
    return true;
}

} // namespace kit::test
