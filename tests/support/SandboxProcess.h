#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace kit::test {

// Runs the sandbox servers (belvix-sandbox) as a child process for one test: free loopback
// ports, a temporary data folder, its JSON line read at start, its control endpoint driven by
// blocking calls (they wait on events only, with a deadline as a safety net), stopped with
// SIGTERM when the object goes. Knows the sandbox only through its command line, its JSON line
// and its control endpoint, so any test executable may use it.
//
//   kit::test::SandboxProcess sandbox;
//   ASSERT_TRUE(sandbox.start()) << sandbox.errorText();
//   QNetworkRequest req(sandbox.api().resolved(QUrl("/app/getversion/ios?platform=2")));
//   req.setSslConfiguration(sandbox.sslConfiguration()); // TLS: every server but control()
//   sandbox.injectFault("http", "500", "/api/login");     // the next /api/login answers 500
//   QString code = sandbox.lastSmsCode("13800138000");
//
// Main thread only (it needs the Qt event loop of the test).
class SandboxProcess {
public:
    // Extra command-line options, e.g. {"--latest-build", "7"} or {"--fault", "drop"}. The API
    // and the static pages speak TLS, as in production, unless {"--plain-http"} is given.
    explicit SandboxProcess(QStringList extraArguments = {});
    ~SandboxProcess();
    SandboxProcess(const SandboxProcess &) = delete;
    SandboxProcess &operator=(const SandboxProcess &) = delete;

    // The executable the tests' build names.
    static QString executable();
    // The demo account every sandbox knows.
    static QString demoUserName() { return QStringLiteral("demo"); }
    static QString demoPassword() { return QStringLiteral("demo1234"); }
    static QString demoUserId() { return QStringLiteral("10001"); }
    static QString demoPhone() { return QStringLiteral("13800138000"); }

    // Starts it and reads its JSON line; false (see errorText()) when it did not come up.
    bool start(int deadlineMs = 15000);
    // SIGTERM, then waits for the end; true when it ended cleanly with exit code 0.
    bool stop(int deadlineMs = 5000);
    bool isRunning() const;
    // Why start() failed, followed by what the sandbox wrote on stderr.
    QString errorText() const;
    QString stderrText() const;
    QString dataDir() const { return dir_.filePath(QStringLiteral("data")); }

    // From the JSON line.
    const QJsonObject &info() const { return info_; }
    QUrl api() const { return url("api"); }
    QUrl account() const { return url("account"); }
    QUrl staticBase() const { return url("static"); }
    QUrl staticPages() const { return url("staticPages"); }
    QUrl push() const { return url("push"); }
    QUrl control() const { return url("control"); }
    QString caPath() const { return info_.value(QLatin1String("ca")).toString(); }
    QString passwordCertificatePath() const { return info_.value(QLatin1String("passwordCertificate")).toString(); }
    QList<QSslCertificate> caCertificates() const;
    // The default TLS configuration plus the sandbox's test authority (verification stays on).
    QSslConfiguration sslConfiguration() const;

    // The control endpoint. status is the HTTP status (0 when no answer came).
    struct Reply {
        int status = 0;
        QJsonObject body;
        bool ok() const { return status == 200; }
    };
    Reply controlGet(const QString &path);
    Reply controlPost(const QString &path, const QJsonObject &body = {});

    // Faults: kind http, malformed, empty, slow, drop, lost, status, expired, otherDevice or version;
    // path "*" for every path; times 0 until cleared. Returns the fault's id, 0 on failure.
    int injectFault(const QString &kind, const QString &value = {}, const QString &path = QStringLiteral("*"),
                    int times = 1, const QString &msg = {});
    bool clearFaults();
    bool updateSettings(const QJsonObject &settings); // latestBuild, forceUpdate, incrementalPull, …
    // Log uploads as received: {"userId", "t", "data", "records", "common", "commonText"}.
    QJsonArray uploads();
    // The last SMS code sent (to `mobile` when given); empty when none.
    QString lastSmsCode(const QString &mobile = {});
    // The last captcha handed out: {"key", "text"}; empty when none is open.
    QJsonObject lastCaptcha();
    // Adds a merchant ({"userName", "password", "phone", "kstExpired", "balanceCents",
    // "companyName", "captchaAlways", "securityHold"}); its record with "userId", or empty.
    QJsonObject addMerchant(const QJsonObject &fields);
    QJsonObject merchant(const QString &userId);
    // Signs a merchant in as the account and business sign-ins would: {"userId", "ppu",
    // "token"} with a new single-device token; empty when there is no such merchant.
    QJsonObject openSession(const QString &userId);
    // Requests as the api, account and static servers got them.
    QJsonArray requests();
    bool clearRequests();
    // Sends a notification payload to registered devices (one token, or all when empty);
    // returns how many got it, -1 on failure.
    int push(const QJsonObject &payload, const QString &deviceToken = {});
    QStringList pushDevices();

private:
    QUrl url(const char *key) const { return QUrl(info_.value(QLatin1String(key)).toString()); }
    Reply call(const QByteArray &method, const QString &path, const QJsonObject &body);

    QStringList extraArguments_;
    QTemporaryDir dir_;
    QProcess process_;
    QJsonObject info_;
    QString error_;
    std::unique_ptr<QNetworkAccessManager> network_;
};

} // namespace kit::test
