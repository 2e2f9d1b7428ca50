#include "kit/net/HttpTransport.h"

#include "kit/core/Clock.h"
#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Integration.h"
#include "kit/core/ThreadHandOff.h"
#include "kit/core/Values.h"
#include "kit/net/HttpCallState.h"
#include "kit/net/HttpTransportPrivate.h"
#include "kit/net/NetError.h"
#include "kit/net/Reachability.h"
#include "kit/net/SystemReachability.h"
#include "kit/security/OpenSsl.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QUuid>

#include <memory>
#include <utility>
#include <vector>

namespace kit {

namespace {

// Hops an anonymous call may follow.
constexpr int kMaxRedirects = 5;
// Times a call that Qt failed before it left is sent again: each such failure is another
// connection's, and a host whose connections keep breaking fails the call in the end.
constexpr int kUnsentResends = 2;
// How far Qt reads ahead of the body taken so far.
constexpr qint64 kReadWindow = 256 * 1024;

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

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

// Whether `bytes` hold a certificate, PEM or DER, as Qt reads them later with the same library.
// Checked with OpenSSL directly, so that naming an authority at launch does not load Qt's TLS
// back end before the first call needs it. Without OpenSSL no file is usable (nor is TLS).
bool holdsCertificate(const QByteArray &bytes)
{
    const openssl::Functions *ssl = openssl::functions();
    if (!ssl) return false;
    std::unique_ptr<BIO, decltype(ssl->BIO_free)> pem(ssl->BIO_new_mem_buf(bytes.constData(), int(bytes.size())), ssl->BIO_free);
    if (pem) {
        std::unique_ptr<X509, decltype(ssl->X509_free)> first(ssl->PEM_read_bio_X509(pem.get(), nullptr, nullptr, nullptr),
                                                              ssl->X509_free);
        if (first) return true;
    }
    const auto *der = reinterpret_cast<const unsigned char *>(bytes.constData());
    std::unique_ptr<X509, decltype(ssl->X509_free)> cert(ssl->d2i_X509(nullptr, &der, long(bytes.size())), ssl->X509_free);
    ssl->ERR_clear_error(); // the failed reading above leaves its reasons queued
    return bool(cert);
}

// The certificates of the extra authorities' files.
QList<QSslCertificate> extraAuthorities(const QList<QByteArray> &files)
{
    QList<QSslCertificate> all;
    for (const QByteArray &bytes : files) {
        QList<QSslCertificate> certs = QSslCertificate::fromData(bytes, QSsl::Pem);
        if (certs.isEmpty()) certs = QSslCertificate::fromData(bytes, QSsl::Der);
        all += certs;
    }
    return all;
}

// Reads certificate files into *contents (when given); the error of the first file that cannot
// be read or holds no certificate.
Error readAuthorities(const QStringList &files, QList<QByteArray> *contents)
{
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            return Error{kNetworkErrorDomain, NetError::FileNotReadable,
                         phrase(Phrase::CertificateFileUnreadable), {{kNetErrorDetailKey, path}}};
        }
        QByteArray bytes = f.readAll();
        if (!holdsCertificate(bytes)) {
            return Error{kNetworkErrorDomain, NetError::SecureConnectionFailed,
                         phrase(Phrase::CertificateFileInvalid), {{kNetErrorDetailKey, path}}};
        }
        if (contents) *contents << std::move(bytes);
    }
    return {};
}

bool isRedirectStatus(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

} // namespace

// ---------------------------------------------------------------------------------------------

HttpTransport::HttpTransport() : d(std::make_unique<HttpTransportPrivate>()) {}
HttpTransport::~HttpTransport() = default;

HttpCallPtr HttpTransport::send(HttpRequest request, HttpHandlers handlers, Guard guard)
{
    HttpCallPtr call(new HttpCall);
    HttpCall::State &s = *call->d;
    s.request = std::move(request);
    if (s.request.changesState) {
        // One id per call, made before anything is sent, so that each of Qt's repeats carries it.
        const QString id = s.request.header(HttpRequest::kRequestIdHeader);
        if (id.trimmed().isEmpty() || !isHeaderValue(id))
            s.request.setHeader(HttpRequest::kRequestIdHeader, QUuid::createUuid().toString(QUuid::WithoutBraces));
    }
    s.handlers = std::move(handlers);
    s.guard = std::move(guard);
    s.running = true;
    s.transport = d.get();
    d->running.emplace(call.get(), call);
    d->start(call);
    return call;
}

void HttpTransport::setLimits(const Limits &limits) { d->limits = limits; }
const HttpTransport::Limits &HttpTransport::limits() const { return d->limits; }

Error HttpTransport::setExtraCertificateAuthorities(const QStringList &files, const QStringList &hosts)
{
    QList<QByteArray> contents;
    if (Error e = readAuthorities(files, &contents)) return e;
    d->setExtraAuthorities(std::move(contents), hosts);
    return {};
}

Error HttpTransport::checkCertificateAuthorities(const QStringList &files) { return readAuthorities(files, nullptr); }

QSslConfiguration HttpTransport::sslConfiguration(const QString &host) const { return d->trust(host); }

void HttpTransport::setReachability(std::shared_ptr<Reachability> internet)
{
    d->reachability = std::move(internet);
    d->reachabilityStarted = false;
}

int HttpTransport::runningCount() const { return int(d->running.size()); }

// ---------------------------------------------------------------------------------------------

void HttpTransportPrivate::failLater(const HttpCallPtr &call, Error error)
{
    // Never from inside send(): the caller may not have stored its handle yet.
    HttpResponse failed;
    failed.error = std::move(error);
    dispatchMain([call, failed]() mutable { HttpCall::State::finish(call, std::move(failed)); });
}

HttpTransportPrivate::HttpTransportPrivate() = default;

void HttpTransportPrivate::setExtraAuthorities(QList<QByteArray> files, QStringList hosts)
{
    trust_.reset();
    extraFiles_.clear();
    extraHosts_.clear();
    if (files.isEmpty() || hosts.isEmpty()) return;
    extraFiles_ = std::move(files);
    extraHosts_ = std::move(hosts);
}

const QSslConfiguration &HttpTransportPrivate::trust(const QString &host)
{
    if (extraFiles_.isEmpty() || !extraHosts_.contains(host, Qt::CaseInsensitive)) {
        // Qt's default finds the system's authorities itself when a handshake needs them.
        if (!systemTrust_) systemTrust_ = QSslConfiguration::defaultConfiguration();
        return *systemTrust_;
    }
    // Those hosts are servers of the extra authorities' own (a sandbox on this machine): no
    // other authority vouches for them, and the system's whole store is never read for them.
    if (!trust_) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(extraAuthorities(extraFiles_));
        trust_ = std::move(tls);
    }
    return *trust_;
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
    if (!isWebScheme(scheme)) {
        failLater(call, networkError(NetError::UnsupportedUrl, r.url));
        return;
    }
    // Whatever address a caller was handed (one taken from an answer, say), the session stays
    // off the wire in clear.
    if (r.sendsSession() && scheme == QLatin1String("http") && !SystemReachability::isLoopbackTarget(url.host())) {
        debugLine(QStringLiteral("HTTP refused: session over plain http to %1").arg(url.host()));
        failLater(call, networkError(NetError::InsecureConnection, r.url));
        return;
    }

    s.maxBodyBytes = r.maxBodyBytes > 0 ? r.maxBodyBytes : limits.maxBodyBytes;
    s.totalSeconds = r.totalTimeoutSeconds != 0 ? r.totalTimeoutSeconds : limits.totalSeconds;
    if (!open(call, url)) return;

    s.noteActivity();
    s.startedAt = s.lastActivity;
    if (const double due = s.deadline(); due >= 0) armWatchdog(due);
}

bool HttpTransportPrivate::open(const HttpCallPtr &call, const QUrl &url)
{
    HttpCall::State &s = *call->d;
    const HttpRequest &r = s.request;
    const bool post = r.method == HttpRequest::Method::Post && s.redirects == 0;

    QNetworkRequest request(url);
    // Each address is checked against the authorities that apply to its own host.
    if (url.scheme().toLower() == QLatin1String("https")) request.setSslConfiguration(trust(url.host()));
    // Cookies are the caller's business: none stored from answers, none added to calls.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A 3xx is an answer: whether a call goes on, and where, is decided here hop by hop
    // (followRedirect()), so session fields never travel on to where it points.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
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
            return false;
        }
    } else {
        if (!request.hasRawHeader("Content-Type"))
            request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
        reply = nam.post(request, HttpRequest::encodeForm(r.arguments));
    }

    s.currentUrl = url;
    // Qt reads no further ahead than this window, so bytes pile up nowhere but in the body
    // taken so far, which the limit keeps in check.
    reply->setReadBufferSize(kReadWindow);
    s.reply = reply;
    connectReply(call, reply, post);
    return true;
}

void HttpTransportPrivate::connectReply(const HttpCallPtr &call, QNetworkReply *reply, bool post)
{
    HttpCall::State &s = *call->d;
    s.context = std::make_unique<QObject>();
    QObject *ctx = s.context.get();
    HttpCall *raw = call.get();
    const std::weak_ptr<HttpCall> weak = call;
    // The reply and these connections may end on the transport's thread, out of the thread
    // sanitizer's sight: the hand-off tells it that what the handlers hold was made here.
    const ThreadHandOff handOff;
    const ThreadHandOff::Posting posting(handOff);
    // Each handler runs only while the call lives; guard() holds it for the length of the run.
    auto whileRunning = [weak, raw, handOff](auto fn) {
        return handOff.wrap(guard(weak, [raw, fn](auto &&...args) {
            if (raw->d->running && raw->d->reply) fn(std::forward<decltype(args)>(args)...);
        }));
    };

    QObject::connect(reply, &QNetworkReply::finished, ctx, handOff.wrap([this, call] { onFinished(call); }));
    QObject::connect(reply, &QNetworkReply::sslErrors, ctx, handOff.wrap([raw](const QList<QSslError> &errors) {
        // Recorded for the failure's detail; never ignored, so the handshake fails.
        for (const QSslError &e : errors) raw->d->tlsErrors << e.errorString();
    }));
    QObject::connect(reply, &QNetworkReply::requestSent, ctx, whileRunning([raw] { raw->d->left = true; }));
    QObject::connect(reply, &QNetworkReply::uploadProgress, ctx, whileRunning([raw, post](qint64 sent, qint64 total) {
        HttpCall::State &c = *raw->d;
        c.noteActivity();
        if (sent > 0) c.left = true;
        if (post && total > 0 && c.handlers.uploadProgress && c.guard.alive())
            c.handlers.uploadProgress(double(sent) / double(total));
    }));
    // Qt throttles its own download progress signal (none at all for a trickle that arrives
    // soon after the start), so progress, activity and the size limit follow the arriving
    // bytes themselves, taken as they come.
    QObject::connect(reply, &QNetworkReply::readyRead, ctx, whileRunning([this, raw] {
        HttpCall::State &c = *raw->d;
        c.noteActivity();
        c.received += c.reply->readAll();
        if (refuseOversizedBody(raw->shared_from_this())) return;
        if (c.handlers.downloadProgress && c.guard.alive()) {
            const QVariant length = c.reply->header(QNetworkRequest::ContentLengthHeader);
            c.handlers.downloadProgress(c.received.size(), length.isValid() ? length.toLongLong() : -1);
        }
    }));
    QObject::connect(reply, &QNetworkReply::metaDataChanged, ctx, whileRunning([this, raw] {
        raw->d->noteActivity();
        refuseOversizedBody(raw->shared_from_this());
    }));
}

bool HttpTransportPrivate::refuseOversizedBody(const HttpCallPtr &call)
{
    HttpCall::State &s = *call->d;
    if (s.maxBodyBytes <= 0 || !s.reply) return false;
    const QVariant announced = s.reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 length = std::max(announced.isValid() ? announced.toLongLong() : 0, s.received.size() + s.reply->bytesAvailable());
    if (length <= s.maxBodyBytes) return false;
    HttpResponse tooLarge;
    tooLarge.url = s.reply->url();
    const QVariant status = s.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) tooLarge.statusCode = status.toInt();
    tooLarge.error = networkError(NetError::ResponseTooLarge,
                                  QStringLiteral("%1 bytes or more, limit %2").arg(length).arg(s.maxBodyBytes));
    tooLarge.error.userInfo.insert(kNetErrorStatusKey, tooLarge.statusCode);
    debugLine(QStringLiteral("HTTP failed %1: %2").arg(tooLarge.error.code).arg(redactedText(s.request.url)));
    HttpCall::State::finish(call, std::move(tooLarge));
    return true;
}

bool HttpTransportPrivate::followRedirect(const HttpCallPtr &call)
{
    HttpCall::State &s = *call->d;
    const HttpRequest &r = s.request;
    QNetworkReply *reply = s.reply;
    if (!r.followRedirects || r.sendsSession() || r.method != HttpRequest::Method::Get) return false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray location = reply->rawHeader("Location").trimmed();
    if (!isRedirectStatus(status) || location.isEmpty()) return false;

    const QUrl target = s.currentUrl.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
    const QString to = target.scheme().toLower();
    qint64 code = NetError::BadServerResponse;
    QString refusal;
    if (!isWebScheme(to)) {
        code = NetError::UnsupportedUrl;
        refusal = QStringLiteral("redirect to a %1 address refused").arg(to);
    } else if (!target.isValid() || target.host().isEmpty()) {
        refusal = QStringLiteral("redirect to an invalid address refused");
    } else if (s.currentUrl.scheme().toLower() == QLatin1String("https") && to == QLatin1String("http")) {
        refusal = QStringLiteral("redirect from https to http refused");
    } else if (s.redirects >= kMaxRedirects) {
        refusal = QStringLiteral("more than %1 redirects").arg(kMaxRedirects);
    }
    if (!refusal.isEmpty()) {
        HttpResponse refused;
        refused.url = s.currentUrl;
        refused.statusCode = status;
        refused.error = networkError(code, refusal);
        refused.error.userInfo.insert(kNetErrorStatusKey, status);
        debugLine(QStringLiteral("HTTP %1: %2").arg(refusal, redactedText(s.request.url)));
        HttpCall::State::finish(call, std::move(refused));
        return true;
    }

    ++s.redirects;
    reopen(call, target);
    return true;
}

bool HttpTransportPrivate::resendUnsent(const HttpCallPtr &call, int qtError)
{
    HttpCall::State &s = *call->d;
    const HttpRequest &r = s.request;
    // Qt does not say of every request that it left (not of a POST without a body, say): only a
    // call that a repeat cannot harm is sent again, a GET or one that carries its request id.
    const bool harmless = r.method == HttpRequest::Method::Get || s.redirects > 0 || r.changesState;
    if (qtError != QNetworkReply::RemoteHostClosedError || s.left || !harmless || s.resends >= kUnsentResends)
        return false;
    ++s.resends;
    debugLine(QStringLiteral("HTTP sent again, failed before it left: %1").arg(redactedText(r.url)));
    reopen(call, s.currentUrl);
    return true;
}

void HttpTransportPrivate::reopen(const HttpCallPtr &call, const QUrl &url)
{
    // This reply is done with: its connections and its bytes go.
    HttpCall::State &s = *call->d;
    QObject::disconnect(s.reply, nullptr, s.context.get(), nullptr);
    s.reply->deleteLater();
    s.reply = nullptr;
    s.context.release()->deleteLater(); // the slot running now belongs to it
    s.received.clear();
    s.tlsErrors.clear();
    s.left = false;
    if (open(call, url)) s.noteActivity();
}

QNetworkReply *HttpTransportPrivate::post(const HttpCallPtr &call, QNetworkRequest &request, Error *error)
{
    const HttpRequest &r = call->d->request;
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    auto addText = [&](const QString &name, const QByteArray &value) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", MultipartBody::contentDisposition(MultipartBody::Part{name, {}, {}, {}, {}}));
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
        part.setRawHeader("Content-Disposition", MultipartBody::contentDisposition(p));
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
    if (watchdog_.isActive() && scheduler == watchScheduler_.lock() && watchDue_ <= due) return;
    watchScheduler_ = scheduler;
    watchDue_ = due;
    watchdog_.start(std::max(0.0, due - Clock::shared()->monotonicSeconds()), [this] { onWatchdog(); });
}

void HttpTransportPrivate::onWatchdog()
{
    const double now = Clock::shared()->monotonicSeconds();
    double next = -1;
    std::vector<HttpCallPtr> expired;
    for (const auto &[raw, weak] : running) {
        HttpCallPtr call = weak.lock();
        if (!call || !call->d->running) continue;
        const double due = call->d->deadline();
        if (due < 0) continue;
        if (due <= now + 1e-6) expired.push_back(std::move(call));
        else if (next < 0 || due < next) next = due;
    }
    for (const HttpCallPtr &call : expired) {
        const HttpCall::State &s = *call->d;
        const bool total = s.totalSeconds > 0 && s.startedAt + s.totalSeconds <= now + 1e-6;
        HttpResponse timedOut;
        timedOut.error = networkError(NetError::TimedOut, total ? QStringLiteral("total time limit of %1 s").arg(s.totalSeconds)
                                                                : QStringLiteral("idle for %1 s").arg(s.request.timeoutSeconds));
        HttpCall::State::finish(call, std::move(timedOut));
    }
    if (next >= 0) armWatchdog(next);
}

Error HttpTransportPrivate::transportError(const HttpCallPtr &call, int qtError, const QString &detail)
{
    qint64 code = codeForQtError(qtError);
    const HttpCall::State &s = *call->d;
    // Without a network, failing to find or reach a host is "no network". The watch is started
    // the first time that is asked: a started watch is current at once.
    const bool unreached = code == NetError::CannotFindHost || code == NetError::CannotConnect
                           || code == NetError::TimedOut || code == NetError::ConnectionLost;
    if (unreached && reachability && !reachabilityStarted) {
        reachabilityStarted = true;
        reachability->start();
    }
    if (unreached && reachability && !reachability->isReachable()) code = NetError::NotConnected;
    QString text = detail;
    if (!s.tlsErrors.isEmpty()) text += QStringLiteral(" (") + s.tlsErrors.join(QStringLiteral("; ")) + ')';
    return networkError(code, text);
}

void HttpTransportPrivate::onFinished(const HttpCallPtr &call)
{
    HttpCall::State &s = *call->d;
    QNetworkReply *reply = s.reply;
    if (!s.running || !reply) return;
    if (refuseOversizedBody(call)) return; // the whole rest arrived at once
    if (followRedirect(call)) return;
    if (resendUnsent(call, reply->error())) return;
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
    out.data = std::exchange(s.received, {}) + reply->readAll();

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

template <>
std::shared_ptr<kit::HttpTransport> kit::Service<kit::HttpTransport>::makeDefault()
{
    auto transport = std::make_shared<HttpTransport>();
    transport->setReachability(Reachability::forInternet()); // started by the first call
    return transport;
}
