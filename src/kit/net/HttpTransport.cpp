#include "kit/net/HttpTransport.h"

#include "kit/core/Clock.h"
#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Values.h"
#include "kit/net/HttpCallState.h"
#include "kit/net/HttpTransportPrivate.h"
#include "kit/net/NetError.h"
#include "kit/net/Reachability.h"
#include "kit/net/SystemReachability.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QMutex>
#include <QNetworkReply>
#include <QSslCertificate>

#include <vector>

namespace kit {

namespace {

QMutex g_sharedMutex;
std::shared_ptr<HttpTransport> g_shared;

// RFC 9110 token characters.
bool isHeaderName(const QString &name)
{
    if (name.isEmpty()) return false;
    for (QChar c : name) {
        const ushort u = c.unicode();
        if (u > 126 || u <= 32) return false;
        if (QStringLiteral("\"(),/:;<=>?@[\\]{}").contains(c)) return false;
    }
    return true;
}

bool isHeaderValue(const QString &value)
{
    return !value.contains('\r') && !value.contains('\n') && !value.contains(QChar(0));
}

// Quoted names in a part's Content-Disposition, escaped the way browsers do, so that a name can
// neither end the quotes nor start another header line.
QByteArray quotedPartName(const QString &name)
{
    QByteArray out = name.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

QString mediaType(const QString &contentTypeHeader)
{
    return contentTypeHeader.section(';', 0, 0).trimmed().toLower();
}

qint64 codeForQtError(int error)
{
    switch (QNetworkReply::NetworkError(error)) {
    case QNetworkReply::OperationCanceledError: return NetError::Cancelled;
    case QNetworkReply::TimeoutError: return NetError::TimedOut;
    case QNetworkReply::HostNotFoundError: return NetError::CannotFindHost;
    case QNetworkReply::ConnectionRefusedError: return NetError::CannotConnect;
    case QNetworkReply::RemoteHostClosedError: return NetError::ConnectionLost;
    case QNetworkReply::SslHandshakeFailedError: return NetError::SecureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return NetError::NotConnected;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::UnknownNetworkError: return NetError::CannotConnect;
    case QNetworkReply::ProtocolUnknownError: return NetError::UnsupportedUrl;
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError: return NetError::BadServerResponse;
    default: return NetError::Unknown;
    }
}

// Errors that mean "no answer arrived"; the others come with an HTTP status.
bool isTransportError(int error)
{
    return (error >= 1 && error < 200) || (error >= 300 && error < 400);
}

} // namespace

// ---------------------------------------------------------------------------------------------

HttpTransport::HttpTransport() : d(std::make_unique<HttpTransportPrivate>()) {}
HttpTransport::~HttpTransport() = default;

std::shared_ptr<HttpTransport> HttpTransport::shared()
{
    QMutexLocker lock(&g_sharedMutex);
    if (!g_shared) {
        g_shared = std::make_shared<HttpTransport>();
        auto internet = Reachability::forInternet();
        internet->start();
        g_shared->setReachability(internet);
    }
    return g_shared;
}

void HttpTransport::setShared(std::shared_ptr<HttpTransport> transport)
{
    QMutexLocker lock(&g_sharedMutex);
    g_shared = std::move(transport);
}

HttpCallPtr HttpTransport::send(HttpRequest request, HttpHandlers handlers, Guard guard)
{
    HttpCallPtr call(new HttpCall);
    HttpCall::State &s = *call->d;
    s.request = std::move(request);
    s.handlers = std::move(handlers);
    s.guard = std::move(guard);
    s.running = true;
    s.transport = d.get();
    d->running.emplace(call.get(), call);
    d->start(call);
    return call;
}

Error HttpTransport::setExtraCertificateAuthorities(const QStringList &files)
{
    QList<QSslCertificate> extra;
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            return Error{kNetworkErrorDomain, NetError::FileNotReadable,
                         QStringLiteral("无法读取证书文件。"), {{kNetErrorDetailKey, path}}};
        }
        const QByteArray bytes = f.readAll();
        QList<QSslCertificate> certs = QSslCertificate::fromData(bytes, QSsl::Pem);
        if (certs.isEmpty()) certs = QSslCertificate::fromData(bytes, QSsl::Der);
        if (certs.isEmpty()) {
            return Error{kNetworkErrorDomain, NetError::SecureConnectionFailed,
                         QStringLiteral("证书文件无效。"), {{kNetErrorDetailKey, path}}};
        }
        extra += certs;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!extra.isEmpty()) tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    d->tls = tls;
    return {};
}

QSslConfiguration HttpTransport::sslConfiguration() const { return d->tls; }

void HttpTransport::setReachability(std::shared_ptr<Reachability> internet) { d->reachability = std::move(internet); }

int HttpTransport::runningCount() const { return int(d->running.size()); }

// ---------------------------------------------------------------------------------------------

void HttpTransportPrivate::failLater(const HttpCallPtr &call, Error error)
{
    // Never from inside send(): the caller may not have stored its handle yet.
    HttpResponse failed;
    failed.error = std::move(error);
    dispatchMain([call, failed]() mutable { HttpCall::State::finish(call, std::move(failed)); });
}

HttpTransportPrivate::HttpTransportPrivate() : tls(QSslConfiguration::defaultConfiguration())
{
    // Redirects are followed, but never from https to http.
    nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpTransportPrivate::~HttpTransportPrivate()
{
    // Calls still running end here without an answer: their handlers are dropped.
    auto calls = std::move(running);
    for (auto &[raw, weak] : calls) {
        if (HttpCallPtr call = weak.lock()) {
            HttpCall::State &s = *call->d;
            s.transport = nullptr;
            s.running = false;
            s.handlers = HttpHandlers{};
            if (s.reply) {
                QObject::disconnect(s.reply, nullptr, s.context.get(), nullptr);
                s.reply->abort();
            }
        }
    }
}

void HttpTransportPrivate::start(const HttpCallPtr &call)
{
    HttpCall::State &s = *call->d;
    const HttpRequest &r = s.request;
    const bool post = r.method == HttpRequest::Method::Post;

    const QUrl url = QUrl::fromEncoded(post ? r.url.toUtf8() : r.encodedUrl(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()) {
        failLater(call, networkError(NetError::BadUrl, r.url));
        return;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        failLater(call, networkError(NetError::UnsupportedUrl, r.url));
        return;
    }

    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    for (const auto &[name, value] : r.headers) {
        if (!isHeaderName(name) || !isHeaderValue(value)) {
            debugLine(QStringLiteral("header field skipped: %1").arg(redactedText(name)));
            continue;
        }
        // A null value would remove the field; an empty one is still sent ("ppu:" before sign-in).
        QByteArray raw = value.toUtf8();
        if (raw.isNull()) raw = QByteArray("", 0);
        request.setRawHeader(name.toUtf8(), raw);
    }

    QNetworkReply *reply = nullptr;
    if (!post) {
        reply = nam.get(request);
    } else if (r.multipart) {
        Error error;
        reply = this->post(call, request, &error);
        if (!reply) {
            failLater(call, error);
            return;
        }
    } else {
        if (!request.hasRawHeader("Content-Type"))
            request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
        reply = nam.post(request, HttpRequest::encodeForm(r.arguments));
    }

    s.reply = reply;
    s.context = std::make_unique<QObject>();
    QObject *ctx = s.context.get();
    QObject::connect(reply, &QNetworkReply::finished, ctx, [this, call] { onFinished(call); });
    QObject::connect(reply, &QNetworkReply::sslErrors, ctx, [call](const QList<QSslError> &errors) {
        // Recorded for the failure's detail; never ignored, so the handshake fails.
        for (const QSslError &e : errors) call->d->tlsErrors << e.errorString();
    });
    std::weak_ptr<HttpCall> weak = call;
    QObject::connect(reply, &QNetworkReply::uploadProgress, ctx, [weak, post](qint64 sent, qint64 total) {
        HttpCallPtr c = weak.lock();
        if (!c || !c->d->running) return;
        c->d->noteActivity();
        if (post && total > 0 && c->d->handlers.uploadProgress && c->d->guard.alive())
            c->d->handlers.uploadProgress(double(sent) / double(total));
    });
    // Qt throttles its own download progress signal (none at all for a trickle that arrives
    // soon after the start), so progress and activity follow the arriving bytes themselves:
    // nothing is read before the end, so what is available is what has arrived.
    QObject::connect(reply, &QNetworkReply::readyRead, ctx, [weak] {
        HttpCallPtr c = weak.lock();
        if (!c || !c->d->running || !c->d->reply) return;
        c->d->noteActivity();
        if (c->d->handlers.downloadProgress && c->d->guard.alive()) {
            const QVariant length = c->d->reply->header(QNetworkRequest::ContentLengthHeader);
            c->d->handlers.downloadProgress(c->d->reply->bytesAvailable(), length.isValid() ? length.toLongLong() : -1);
        }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, ctx, [weak] {
        if (HttpCallPtr c = weak.lock(); c && c->d->running) c->d->noteActivity();
    });

    s.noteActivity();
    if (r.timeoutSeconds > 0) armWatchdog(s.lastActivity + r.timeoutSeconds);
}

QNetworkReply *HttpTransportPrivate::post(const HttpCallPtr &call, QNetworkRequest &request, Error *error)
{
    const HttpRequest &r = call->d->request;
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    auto addText = [&](const QString &name, const QByteArray &value) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + quotedPartName(name));
        part.setBody(value);
        multipart->append(part);
    };
    for (auto it = r.arguments.cbegin(); it != r.arguments.cend(); ++it) addText(it.key(), describe(it.value()).toUtf8());
    for (const MultipartBody::Part &p : r.multipart->parts()) {
        if (!p.isFile()) {
            addText(p.name, p.data);
            continue;
        }
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
                          "form-data; name=" + quotedPartName(p.name) + "; filename=" + quotedPartName(p.fileName));
        part.setRawHeader("Content-Type", p.contentType.toUtf8());
        if (!p.filePath.isEmpty()) {
            auto *file = new QFile(p.filePath, multipart.get());
            if (!file->open(QIODevice::ReadOnly)) {
                *error = networkError(NetError::FileNotReadable, p.filePath);
                return nullptr;
            }
            part.setBodyDevice(file);
        } else {
            part.setBody(p.data);
        }
        multipart->append(part);
    }
    // The multipart's own Content-Type carries its boundary; a caller's one would hide it.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
    QNetworkReply *reply = nam.post(request, multipart.get());
    multipart.release()->setParent(reply);
    return reply;
}

void HttpTransportPrivate::armWatchdog(double due)
{
    std::shared_ptr<Scheduler> scheduler = Scheduler::main();
    if (watchdog_.isActive() && scheduler == watchScheduler_ && watchDue_ <= due) return;
    watchScheduler_ = scheduler;
    watchDue_ = due;
    const double delay = std::max(0.0, due - Clock::shared()->monotonicSeconds());
    watchdog_ = ScopedTimer(scheduler, scheduler->after(delay, [this] { onWatchdog(); }));
}

void HttpTransportPrivate::onWatchdog()
{
    watchdog_ = ScopedTimer();
    const double now = Clock::shared()->monotonicSeconds();
    double next = -1;
    std::vector<HttpCallPtr> expired;
    for (const auto &[raw, weak] : running) {
        HttpCallPtr call = weak.lock();
        if (!call || !call->d->running || call->d->request.timeoutSeconds <= 0) continue;
        // Idle time: progress since the start moves the deadline on.
        const double due = call->d->lastActivity + call->d->request.timeoutSeconds;
        if (due <= now + 1e-6) expired.push_back(std::move(call));
        else if (next < 0 || due < next) next = due;
    }
    for (const HttpCallPtr &call : expired) {
        HttpResponse timedOut;
        timedOut.error = networkError(NetError::TimedOut);
        HttpCall::State::finish(call, std::move(timedOut));
    }
    if (next >= 0) armWatchdog(next);
}

Error HttpTransportPrivate::transportError(const HttpCallPtr &call, int qtError, const QString &detail) const
{
    qint64 code = codeForQtError(qtError);
    const HttpCall::State &s = *call->d;
    // Without a network, failing to find or reach a host is "no network".
    if (reachability && !reachability->isReachable()
        && (code == NetError::CannotFindHost || code == NetError::CannotConnect || code == NetError::TimedOut
            || code == NetError::ConnectionLost)) {
        code = NetError::NotConnected;
    }
    QString text = detail;
    if (!s.tlsErrors.isEmpty()) text += QStringLiteral(" (") + s.tlsErrors.join(QStringLiteral("; ")) + ')';
    return networkError(code, text);
}

void HttpTransportPrivate::onFinished(const HttpCallPtr &call)
{
    HttpCall::State &s = *call->d;
    QNetworkReply *reply = s.reply;
    if (!s.running || !reply) return;
    const HttpRequest &r = s.request;

    HttpResponse out;
    out.url = reply->url();
    const int qtError = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) out.statusCode = status.toInt();
    for (const auto &[name, value] : reply->rawHeaderPairs()) {
        const QString key = QString::fromUtf8(name);
        const QString text = QString::fromUtf8(value);
        out.headerList.append({key, text});
        out.headers.insert(key, text);
    }
    out.contentType = mediaType(QString::fromUtf8(reply->rawHeader("Content-Type")));
    out.data = reply->readAll();

    if (qtError != QNetworkReply::NoError && (isTransportError(qtError) || !status.isValid())) {
        out.statusCode = status.isValid() ? out.statusCode : -1;
        out.error = transportError(call, qtError, reply->errorString());
        debugLine(QStringLiteral("HTTP failed %1: %2").arg(out.error.code).arg(redactedText(r.url)));
        HttpCall::State::finish(call, std::move(out));
        return;
    }

    const bool hasBody = !out.data.trimmed().isEmpty();
    const bool keepBytes = r.responseBody == ResponseBody::Raw
        || (r.responseBody == ResponseBody::JsonUnlessImage && out.contentType.startsWith(QLatin1String("image/")));
    Error parseError;
    if (hasBody) {
        if (keepBytes) out.body = out.data;
        else out.body = json::parse(out.data, &parseError);
    }

    if (out.statusCode < r.minStatus || out.statusCode > r.maxStatus) {
        out.error = networkError(NetError::BadServerResponse, reply->errorString());
        out.error.userInfo.insert(kNetErrorStatusKey, out.statusCode);
    } else if (hasBody && !r.acceptedContentTypes.isEmpty()
               && !r.acceptedContentTypes.contains(out.contentType, Qt::CaseInsensitive)) {
        out.body = QVariant();
        out.error = networkError(NetError::UnacceptableContentType, out.contentType);
        out.error.userInfo.insert(kNetErrorContentTypeKey, out.contentType);
        out.error.userInfo.insert(kNetErrorStatusKey, out.statusCode);
    } else if (parseError.isSet()) {
        out.error = networkError(NetError::CannotParseResponse, parseError.localizedDescription);
        out.error.userInfo.insert(kNetErrorStatusKey, out.statusCode);
    }
    if (out.error.isSet())
        debugLine(QStringLiteral("HTTP failed %1 (status %2): %3").arg(out.error.code).arg(out.statusCode).arg(redactedText(r.url)));
    HttpCall::State::finish(call, std::move(out));
}

} // namespace kit
