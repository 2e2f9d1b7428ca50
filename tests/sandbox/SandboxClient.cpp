/*
 * Implements the sandbox test client. get() and postForm() build a QNetworkRequest, attaching the
 * sandbox's TLS configuration when trusted, and hand the reply to wait(). wait() spins events
 * until the reply finishes and copies everything into an Answer. apiGet() and apiPost() prefix the
 * sandbox's API base and add a session's common header fields. signIn() posts the account form,
 * reads PPU and userId from that answer, then calls the business /api/login with them to obtain
 * the token.
 */
#include "SandboxClient.h"

#include "kit/core/Bundle.h"
#include "kit/security/Crypto.h"
#include "support/ProcessEvents.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace sandboxtest {

QByteArray encode(const QString &value)
{
    // Uses the value's UTF-8 bytes with Qt's default unreserved set, so a space becomes %20, never
    // '+'.
    return QUrl::toPercentEncoding(value);
}

QJsonObject Answer::json() const
{
    // A body that is not a JSON object gives an empty object, so later value() calls yield
    // undefined values instead of failing.
    return QJsonDocument::fromJson(body).object();
}

bool Answer::isJsonObject() const
{
    QJsonParseError e{};
    // Both checks are needed: a JSON array parses without error but is not an object.
    return QJsonDocument::fromJson(body, &e).isObject() && e.error == QJsonParseError::NoError;
}

QJsonObject Answer::data() const
{
    // Any missing level of result.data gives an empty object.
    return json().value("result").toObject().value("data").toObject();
}

Client::Client(kit::test::SandboxProcess &sandbox, bool trustSandbox) : sandbox_(sandbox), trust_(trustSandbox) {}

Answer Client::wait(QNetworkReply *reply)
{
    QElapsedTimer clock;
    clock.start();
    // waitFor can return on timeout with the reply still running; that case becomes TimeoutError
    // below.
    kit::test::waitFor([reply] { return reply->isFinished(); });
    Answer a;
    a.elapsedMs = clock.elapsed();
    a.error = reply->isFinished() ? reply->error() : QNetworkReply::TimeoutError;
    // The status stays 0 when no HTTP response arrived.
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    // Names are lower-cased so lookups such as "set-cookie" match whatever case the server sent;
    // for a repeated header, QMap::insert keeps the last value.
    for (const auto &[name, value] : reply->rawHeaderPairs()) a.headers.insert(name.toLower(), value);
    if (!reply->isFinished()) reply->abort();
    // deleteLater hands disposal of the reply to Qt's event loop.
    reply->deleteLater();
    return a;
}

Answer Client::get(const QUrl &url, const QMap<QByteArray, QByteArray> &headers)
{
    QNetworkRequest r(url);
    // Without trust, Qt's default TLS configuration is used, so the sandbox's own authority is not
    // accepted.
    if (trust_) r.setSslConfiguration(sandbox_.sslConfiguration());
    for (auto it = headers.begin(); it != headers.end(); ++it) r.setRawHeader(it.key(), it.value());
    return wait(network_.get(r));
}

Answer Client::postForm(const QUrl &url, const Fields &fields, const QMap<QByteArray, QByteArray> &headers)
{
    QNetworkRequest r(url);
    if (trust_) r.setSslConfiguration(sandbox_.sslConfiguration());
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    for (auto it = headers.begin(); it != headers.end(); ++it) r.setRawHeader(it.key(), it.value());
    QByteArrayList pairs;
    // Key and value are encoded separately and joined, e.g. {{"a","x y"},{"b","1"}} becomes
    // "a=x%20y&b=1".
    for (const auto &[k, v] : fields) pairs << encode(k) + '=' + encode(v);
    return wait(network_.post(r, pairs.join('&')));
}

QMap<QByteArray, QByteArray> Client::commonHeaders(const Session *s)
{
    // Empty values are sent as such ("" is not the same as no header).
    return {{"ppu", s ? s->ppu.toUtf8() : QByteArray("")},
            {"version", "1"},
            {"userId", s ? s->userId.toUtf8() : QByteArray("")},
            {"platform", "2"},
            {"UUID", s ? s->deviceId.toUtf8() : QByteArray("device-A")}};
}

Answer Client::apiGet(const QString &pathAndQuery, const Session *session)
{
    // The path is appended to the base as text, so it must begin with '/' and carry an
    // already-encoded query.
    return get(QUrl(sandbox_.api().toString() + pathAndQuery), commonHeaders(session));
}

Answer Client::apiPost(const QString &path, const Fields &fields, const Session *session)
{
    return postForm(QUrl(sandbox_.api().toString() + path), fields, commonHeaders(session));
}

Fields Client::signInForm(const QString &userName, const QString &password, const QString &deviceId,
                          const QString &captchaKey, const QString &captchaText)
{
    // The password is RSA-encrypted with a bundled public key; if encryption fails, p3 is sent
    // empty and the server decides.
    const QByteArray der = kit::Bundle::resourceData(QStringLiteral("ios_public_key"), QStringLiteral("der"));
    const auto cipher = kit::crypto::rsaEncrypt(password.toUtf8(), der);
    // The hashed text is userName, deviceId, "1" and kClientConstant run together; vcode keeps
    // characters 8 to 15 of the 32-character hex digest.
    const QString vcode = kit::crypto::md5Hex((userName + deviceId + QStringLiteral("1") + kClientConstant).toUtf8()).mid(8, 8);
    Fields f{{"username", userName},
             {"p3", cipher ? QString::fromLatin1(cipher->toHex()) : QString()},
             {"vptype", "RSA2"},
             {"rsakeyversion", "1"},
             {"ctype", "1"},
             {"mid", deviceId},
             {"vcode", vcode},
             {"source", "zqpm-ios"},
             {"loginflag", "0"},
             {"needpiccheck", "true"}};
    // The captcha fields are added only when both key and text are given.
    if (!captchaKey.isEmpty() && !captchaText.isEmpty()) f << Fields{{"vcodekey", captchaKey}, {"validcode", captchaText}};
    return f;
}

Answer Client::accountSignIn(const Fields &form)
{
    return postForm(QUrl(sandbox_.account().toString() + QStringLiteral("/pso/domclientunionlogin")), form,
                    commonHeaders(nullptr));
}

QString Client::ppuOf(const QByteArray &setCookie)
{
    static const QRegularExpression re(QStringLiteral("PPU=\"[A-Z0-9a-z._%+-=&]*"));
    const auto m = re.match(QString::fromLatin1(setCookie));
    // The match runs from `PPU="` up to the closing quote, which the class excludes; mid(5) drops
    // the five-character `PPU="` prefix. Without a PPU the result is empty.
    return m.hasMatch() ? m.captured(0).mid(5) : QString();
}

Session Client::signIn(const QString &userName, const QString &password, const QString &deviceId)
{
    const Answer account = accountSignIn(signInForm(userName, password, deviceId));
    Session s;
    s.deviceId = deviceId;
    // On account failure, the returned session keeps only deviceId, with an empty userId.
    if (account.json().value("code").toString() != QLatin1String("0")) return s;
    s.ppu = ppuOf(account.headers.value("set-cookie"));
    s.userId = account.json().value("userId").toString();
    // Passing s sends the freshly read ppu and userId as headers of the business sign-in.
    const Answer business = apiPost(QStringLiteral("/api/login"), {{"userId", s.userId}}, &s);
    // Here the session is wholly empty, deviceId included.
    if (business.json().value("status").toString() != QLatin1String("0")) return Session{};
    s.token = business.json().value("token").toString();
    return s;
}

} // namespace sandboxtest
