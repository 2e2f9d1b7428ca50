/*
 * Drives the sandbox executable through its life. start() launches it with a data folder inside a
 * temporary directory, waits for its first stdout line and keeps that line as the JSON object the
 * URL accessors read. The network manager is created only then, so call() and every control helper
 * get an empty Reply (status 0) before a successful start(). The helpers wrap control-endpoint
 * GETs and POSTs, and they turn non-200 answers into empty objects, 0, -1 or false. stop() and the
 * destructor end the child with SIGTERM, and with a kill after a deadline.
 */
#include "SandboxProcess.h"

#include "ProcessEvents.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <csignal>
#include <sys/prctl.h>

#ifndef BELVIX_SANDBOX_EXECUTABLE
// When the build names no executable, executable() is empty and start() reports a message instead
// of launching anything.
#define BELVIX_SANDBOX_EXECUTABLE ""
#endif

namespace kit::test {

SandboxProcess::SandboxProcess(QStringList extraArguments) : extraArguments_(std::move(extraArguments)) {}

SandboxProcess::~SandboxProcess()
{
    // SIGTERM first, with a 3 s wait, then a kill and another 3 s wait, so a stuck sandbox holds
    // up teardown by about 6 s at most.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

QString SandboxProcess::executable()
{
    return QStringLiteral(BELVIX_SANDBOX_EXECUTABLE);
}

bool SandboxProcess::start(int deadlineMs)
{
    // Cleared so that errorText() describes only this attempt.
    error_.clear();
    if (executable().isEmpty()) {
        error_ = QStringLiteral("this build has no sandbox executable");
        return false;
    }
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    process_.setProgram(executable());
    // The data folder lies inside the temporary directory, so it is removed together with this
    // object. Extra arguments come after --data-dir.
    process_.setArguments(QStringList{QStringLiteral("--data-dir"), dataDir()} + extraArguments_);
    // stderr goes to a file rather than a pipe, so stderrText() can still read it after the
    // process has ended. stdout stays a pipe for the JSON line.
    process_.setStandardErrorFile(dir_.filePath(QStringLiteral("stderr.log")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the sandbox run with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR"))) {
        // Qt wants a private runtime folder; the temporary folder is one.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    }
    process_.setProcessEnvironment(env);
    // A test that crashes must not leave its servers running.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start();
    if (!process_.waitForStarted(deadlineMs)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(executable(), process_.errorString());
        return false;
    }
    // A second deadline of the same length starts after launch, so start() can take up to twice
    // deadlineMs in all.
    QDeadlineTimer deadline(deadlineMs);
    while (!process_.canReadLine() && process_.state() == QProcess::Running && !deadline.hasExpired())
        process_.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 200)));
    // Tells two failures apart: a process still running was only slow, while one that has ended is
    // reported with its exit code.
    if (!process_.canReadLine()) {
        error_ = process_.state() == QProcess::Running ? QStringLiteral("the sandbox printed no line in time")
                                                       : QStringLiteral("the sandbox ended at start (exit code %1)").arg(process_.exitCode());
        return false;
    }
    // Only the first line is read. readLine keeps the newline, and the JSON parser accepts it as
    // trailing whitespace.
    const QByteArray line = process_.readLine();
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        error_ = QStringLiteral("the sandbox's first line is not a JSON object: %1").arg(QString::fromUtf8(line));
        return false;
    }
    info_ = doc.object();
    // Created only on success; call() checks for it and refuses to send anything before that.
    network_ = std::make_unique<QNetworkAccessManager>();
    return true;
}

bool SandboxProcess::stop(int deadlineMs)
{
    if (process_.state() == QProcess::NotRunning) return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    process_.terminate();
    // If SIGTERM has not ended the process within deadlineMs, it is killed and waited for again,
    // and stop() reports false whatever the kill led to.
    if (!process_.waitForFinished(deadlineMs)) {
        process_.kill();
        process_.waitForFinished(deadlineMs);
        return false;
    }
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

bool SandboxProcess::isRunning() const
{
    return process_.state() == QProcess::Running;
}

QString SandboxProcess::stderrText() const
{
    QFile f(dir_.filePath(QStringLiteral("stderr.log")));
    // Empty when the log cannot be opened, for example before start() has created it.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString SandboxProcess::errorText() const
{
    // The stderr log is appended even when error_ is empty, so this text is also useful after
    // failures later in a test.
    return error_ + QStringLiteral("\n--- sandbox stderr ---\n") + stderrText();
}

QList<QSslCertificate> SandboxProcess::caCertificates() const
{
    return QSslCertificate::fromPath(caPath(), QSsl::Pem);
}

QSslConfiguration SandboxProcess::sslConfiguration() const
{
    // Adds the sandbox authority to the default authorities instead of replacing them.
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.addCaCertificates(caCertificates());
    return c;
}

SandboxProcess::Reply SandboxProcess::call(const QByteArray &method, const QString &path, const QJsonObject &body)
{
    Reply out;
    if (!network_) return out;
    // The path is resolved against control(), so a path that starts with "/" replaces that URL's
    // path, and a query inside it is kept. No TLS configuration is set on this request.
    QNetworkRequest request(control().resolved(QUrl(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Any method other than "POST" is sent as a GET.
    QNetworkReply *reply = method == "POST"
        ? network_->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact))
        : network_->get(request);
    // Blocks on the event loop for up to waitFor's default deadline. If no answer arrives in time,
    // status stays 0 and the reply is aborted below.
    waitFor([reply] { return reply->isFinished(); });
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A body that is not a JSON object, or is not JSON at all, gives an empty object.
    out.body = QJsonDocument::fromJson(reply->readAll()).object();
    if (!reply->isFinished()) reply->abort();
    reply->deleteLater();
    return out;
}

SandboxProcess::Reply SandboxProcess::controlGet(const QString &path)
{
    return call("GET", path, {});
}

SandboxProcess::Reply SandboxProcess::controlPost(const QString &path, const QJsonObject &body)
{
    return call("POST", path, body);
}

int SandboxProcess::injectFault(const QString &kind, const QString &value, const QString &path, int times, const QString &msg)
{
    const Reply r = controlPost(QStringLiteral("/faults"),
                                {{"kind", kind}, {"value", value}, {"path", path}, {"times", times}, {"msg", msg}});
    // Also 0 when a 200 answer has no "id", because toInt() of a missing value is 0.
    return r.ok() ? r.body.value(QLatin1String("id")).toInt() : 0;
}

bool SandboxProcess::clearFaults()
{
    return controlPost(QStringLiteral("/faults/clear")).ok();
}

bool SandboxProcess::updateSettings(const QJsonObject &settings)
{
    return controlPost(QStringLiteral("/settings"), settings).ok();
}

QJsonArray SandboxProcess::uploads()
{
    return controlGet(QStringLiteral("/uploads")).body.value(QLatin1String("uploads")).toArray();
}

QString SandboxProcess::lastSmsCode(const QString &mobile)
{
    QString path = QStringLiteral("/sms/last");
    // The number is percent-encoded so that "+" and spaces survive in the query: "+86 138" becomes
    // "%2B86%20138".
    if (!mobile.isEmpty()) path += QStringLiteral("?mobile=") + QString::fromLatin1(QUrl::toPercentEncoding(mobile));
    const Reply r = controlGet(path);
    return r.ok() ? r.body.value(QLatin1String("code")).toString() : QString();
}

QJsonObject SandboxProcess::lastCaptcha()
{
    const Reply r = controlGet(QStringLiteral("/captcha/last"));
    return r.ok() ? r.body : QJsonObject();
}

QJsonObject SandboxProcess::addMerchant(const QJsonObject &fields)
{
    const Reply r = controlPost(QStringLiteral("/merchants"), fields);
    return r.ok() ? r.body : QJsonObject();
}

QJsonObject SandboxProcess::merchant(const QString &userId)
{
    // Fetches the whole list on each call and scans it in order. The first record with a matching
    // userId wins, and the result is empty when there is no match or the call failed.
    for (const QJsonValue &m : controlGet(QStringLiteral("/merchants")).body.value(QLatin1String("merchants")).toArray()) {
        if (m.toObject().value(QLatin1String("userId")).toString() == userId) return m.toObject();
    }
    return {};
}

QJsonObject SandboxProcess::openSession(const QString &userId)
{
    const Reply r = controlPost(QStringLiteral("/sessions"), {{"userId", userId}});
    return r.ok() ? r.body : QJsonObject();
}

QJsonArray SandboxProcess::requests()
{
    return controlGet(QStringLiteral("/requests")).body.value(QLatin1String("requests")).toArray();
}

bool SandboxProcess::clearRequests()
{
    return controlPost(QStringLiteral("/requests/clear")).ok();
}

int SandboxProcess::push(const QJsonObject &payload, const QString &deviceToken)
{
    QJsonObject body{{"payload", payload}};
    // An empty token leaves "deviceToken" out of the body, which the control endpoint takes as a
    // request to send to every registered device.
    if (!deviceToken.isEmpty()) body.insert("deviceToken", deviceToken);
    const Reply r = controlPost(QStringLiteral("/push"), body);
    // -1 keeps a failed control call apart from a successful one that reached 0 devices.
    return r.ok() ? r.body.value(QLatin1String("delivered")).toInt() : -1;
}

QStringList SandboxProcess::pushDevices()
{
    QStringList out;
    // Entries that are not strings become empty strings.
    for (const QJsonValue &v : controlGet(QStringLiteral("/push/devices")).body.value(QLatin1String("devices")).toArray())
        out << v.toString();
    return out;
}

} // namespace kit::test
