/*
 * Builds and runs the sandbox. prepareKeys reads or makes the certificate authority, a server
 * certificate for the listening hosts and the password key. start then loads the saved state and
 * opens five endpoints. Requests to the api, account and static endpoints pass through serve,
 * which journals each one, schedules a save and may let a queued fault replace or alter the normal
 * answer. scheduleSave and saveState snapshot the state on this thread and write it on a worker,
 * and the destructor flushes what is left. info() dereferences the endpoint pointers, so it may
 * only run after start has succeeded.
 */
#include "Sandbox.h"

#include "Certificates.h"
#include "PushGateway.h"
#include "PushPayloads.h"

#include "kit/core/Debug.h"
#include "kit/core/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslKey>
#include <QTimer>

namespace sandbox {

namespace {

// Gives nothing only when the file cannot be opened; an existing empty file gives an empty array.
// It is also used for Qt resource paths such as ":/pages/…".
std::optional<QByteArray> readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

QJsonObject toJson(const QMap<QString, QString> &map)
{
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it) o.insert(it.key(), it.value());
    return o;
}

// Header and form keys are read as Latin-1 and their values as UTF-8.
QJsonObject toJson(const QMap<QByteArray, QByteArray> &map)
{
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it) o.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
    return o;
}

QString urlHost(const QString &host)
{
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

} // namespace

// Faults given on the command line are queued before any server exists, so they apply from the
// very first request.
Sandbox::Sandbox(Options options, QObject *parent)
    : QObject(parent), options_(std::move(options)), state_(options_.seed, options_.merchants),
      api_(state_, options_.settings)
{
    for (const Fault &f : options_.faults) faults_.add(f);
}

Sandbox::~Sandbox()
{
    // Destroying the worker lets its queued writes finish. Only then does the synchronous save
    // below run, so the file ends with the final state. statePath_ is set only once loadState has
    // run.
    saver_.reset(); // what it has queued is written first
    if (!statePath_.isEmpty()) saveState(false);
}

void Sandbox::loadState()
{
    // statePath_ is set even on a first run, so later saves have a place to go.
    statePath_ = QDir(options_.dataDir).absoluteFilePath(QStringLiteral("state.json"));
    const auto bytes = readFile(statePath_);
    if (!bytes) return; // the first run: seeded
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &parseError);
    // why holds either the parse error or, after the call below, restore's reason; either one
    // sends the file aside.
    QString why = parseError.error == QJsonParseError::NoError ? QString() : parseError.errorString();
    if (why.isEmpty() && state_.restore(doc.object(), &why)) return;
    // Kept aside, not lost; this run starts from the seed.
    const QString aside = statePath_ + QStringLiteral(".old");
    // QFile::rename does not replace an existing file, so the older copy set aside is removed
    // first.
    QFile::remove(aside);
    QFile::rename(statePath_, aside);
    kit::debugLine(QStringLiteral("sandbox: %1 not used (%2); kept as %3").arg(statePath_, why, aside));
}

void Sandbox::scheduleSave()
{
    // One pending save covers a whole burst of calls. An empty statePath_ means loadState has not
    // run yet, so nothing is saved.
    if (savePending_ || statePath_.isEmpty()) return;
    savePending_ = true;
    // A zero delay runs the save after the current event has been handled, so every change made in
    // that turn is included.
    QTimer::singleShot(0, this, [this] { saveState(); });
}

void Sandbox::saveState(bool offThread)
{
    // The flag is cleared first, so a change made after this snapshot schedules another save.
    savePending_ = false;
    // Saves are written in the order they are made, so the file ends with the last state.
    auto write = [path = statePath_, state = state_.toJson()] {
        const QByteArray json = QJsonDocument(state).toJson(QJsonDocument::Compact);
        if (!kit::Paths::writePrivateFile(path, json)) kit::debugLine(QStringLiteral("sandbox: cannot write %1").arg(path));
    };
    if (!offThread) {
        write();
        return;
    }
    // The worker is made only when a Qt application object exists.
    if (!saver_ && QCoreApplication::instance()) {
        saver_ = std::make_unique<kit::Worker>(QStringLiteral("sandbox-save"));
        saver_->start();
    }
    // With no worker, or when posting fails, the write happens here on the calling thread.
    if (!saver_ || !saver_->post(write)) write();
}

bool Sandbox::prepareKeys(QString *error)
{
    const QString dir = QDir(options_.dataDir).absolutePath();
    if (!kit::Paths::makePrivateDir(dir)) {
        *error = QStringLiteral("cannot make the data folder %1").arg(dir);
        return false;
    }

    // The test certificate authority: given, kept from an earlier start, or made now.
    KeyCertificate ca;
    caPath_ = options_.caCertificate.isEmpty() ? dir + QStringLiteral("/ca.pem") : QFileInfo(options_.caCertificate).absoluteFilePath();
    const QString caKeyPath = options_.caKey.isEmpty() ? dir + QStringLiteral("/ca-key.pem") : options_.caKey;
    const auto certPem = readFile(caPath_);
    const auto keyPem = readFile(caKeyPath);
    // When both files are readable they are reused. This keeps a client that trusts this authority
    // working across runs.
    if (certPem && keyPem) {
        ca = {*keyPem, *certPem};
    } else if (!options_.caCertificate.isEmpty()) {
        *error = QStringLiteral("cannot read --ca-cert or --ca-key");
        return false;
    } else {
        // This is reached only when no --ca-cert was given and a file is missing. A new authority
        // is made and both files are rewritten, so a lone leftover key or certificate is replaced.
        auto made = makeCertificateAuthority(QStringLiteral("Belvix sandbox test CA"), error);
        if (!made) return false;
        ca = *made;
        if (!kit::Paths::writePrivateFile(caKeyPath, ca.keyPem) || !kit::Paths::writePrivateFile(caPath_, ca.certificatePem)) {
            *error = QStringLiteral("cannot write the certificate authority to %1").arg(dir);
            return false;
        }
    }
    // The server certificate names the configured host and the loopback names. When the host is
    // already one of them, the duplicate is dropped.
    QStringList hosts{options_.host, QStringLiteral("127.0.0.1"), QStringLiteral("::1"), QStringLiteral("localhost")};
    hosts.removeDuplicates();
    // A fresh server certificate is signed by the authority on every start.
    const auto server = makeServerCertificate(ca, hosts, error);
    if (!server) return false;
    tls_ = QSslConfiguration::defaultConfiguration();
    tls_.setLocalCertificate(QSslCertificate(server->certificatePem, QSsl::Pem));
    tls_.setPrivateKey(QSslKey(server->keyPem, QSsl::Ec, QSsl::Pem));
    tls_.setProtocol(QSsl::TlsV1_2OrLater);
    tls_.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificates

    // The password key: the build's development key, or one made here when it is missing.
    QString keyPath = options_.passwordKey;
    // The key is looked for in order: the given path, then password-key.pem in the data folder,
    // then a newly made 2048-bit RSA key. A file that is not a private key counts as missing.
    auto passwordKey = keyPath.isEmpty() ? std::nullopt : readFile(keyPath);
    if (!passwordKey || !isPrivateKey(*passwordKey)) {
        keyPath = dir + QStringLiteral("/password-key.pem");
        passwordKey = readFile(keyPath);
        if (!passwordKey || !isPrivateKey(*passwordKey)) {
            auto made = makeRsaKeyCertificate(2048, QStringLiteral("Belvix sandbox password key"), error);
            if (!made || !kit::Paths::writePrivateFile(keyPath, made->keyPem)) {
                // An error set by makeRsaKeyCertificate is kept; the write failure fills in a
                // message only when there is none.
                if (error->isEmpty()) *error = QStringLiteral("cannot write %1").arg(keyPath);
                return false;
            }
            passwordKey = made->keyPem;
        }
        // This is logged whenever the given key was not used, including when no path was given at
        // all.
        kit::debugLine(QStringLiteral("sandbox: no password key at \"%1\"; using %2 - the app must encrypt with %3")
                           .arg(options_.passwordKey, keyPath, dir + QStringLiteral("/password-key.der")));
    }
    const auto cert = certificateForKey(*passwordKey, QStringLiteral("Belvix sandbox password key"), error);
    if (!cert) return false;
    // The DER certificate of the key in use is rewritten on each start, so it always matches the
    // key the account server decrypts with.
    passwordCertificatePath_ = dir + QStringLiteral("/password-key.der");
    if (!kit::Paths::writePrivateFile(passwordCertificatePath_, certificateDer(*cert))) {
        *error = QStringLiteral("cannot write %1").arg(passwordCertificatePath_);
        return false;
    }
    account_ = std::make_unique<AccountServer>(state_, options_.settings, *passwordKey);
    return true;
}

bool Sandbox::start(QString *error)
{
    // Callers may pass a null error; messages then go to a local string.
    QString dummy;
    if (!error) error = &dummy;
    // Keys come first because a failure there must stop start before any state or port is touched.
    // The state loads before the servers exist, so the first request already sees the restored
    // state.
    if (!prepareKeys(error)) return false;
    loadState();

    const QHostAddress address(options_.host);
    apiServer_ = new HttpEndpoint(QStringLiteral("api"), [this](const HttpRequest &r) {
        return serve(r, [this](const HttpRequest &q) {
            // The setting page's path is answered on the api endpoint, ahead of the business API.
            return q.path == QLatin1String(SettingPage::kPath) ? settingPage_.handle(q) : api_.handle(q);
        });
    }, this);
    accountServer_ = new HttpEndpoint(QStringLiteral("account"), [this](const HttpRequest &r) {
        return serve(r, [this](const HttpRequest &q) { return account_->handle(q); });
    }, this);
    staticServer_ = new HttpEndpoint(QStringLiteral("static"), [this](const HttpRequest &r) {
        return serve(r, [this](const HttpRequest &q) { return staticPage(q); });
    }, this);
    // The control endpoint skips serve: it is not journaled, takes no faults and schedules saves
    // itself, only on POST.
    controlServer_ = new HttpEndpoint(QStringLiteral("control"), [this](const HttpRequest &r) { return control(r); }, this);
    push_ = new PushGateway(state_, this);
    // Merchant notices are delayed by grabResultDelayMs. userId and payload are captured by value
    // because the original arguments are gone by the time the timer fires.
    state_.setNotifier([this](const QString &userId, const QJsonObject &payload) {
        QTimer::singleShot(options_.settings.grabResultDelayMs, this,
                           [this, userId, payload] { push_->deliverToMerchant(userId, payload); });
    });

    struct Listen {
        const char *name;
        quint16 port;
    };
    // The app's calls take the same TLS road as in production unless told otherwise.
    const QSslConfiguration *appTls = options_.plainHttp ? nullptr : &tls_;
    // An endpoint's start returns port 0 when it cannot listen, which the loop below checks. The
    // control endpoint is always plain HTTP.
    const Listen listens[] = {
        {"business API", apiServer_->start(address, options_.apiPort, appTls)},
        {"account server", accountServer_->start(address, options_.accountPort, &tls_)},
        {"static pages", staticServer_->start(address, options_.staticPort, appTls)},
        {"push gateway", push_->start(address, options_.pushPort, tls_)},
        {"control endpoint", controlServer_->start(address, options_.controlPort)},
    };
    for (const Listen &l : listens) {
        if (l.port == 0) {
            *error = QStringLiteral("the %1 cannot listen on %2").arg(QLatin1String(l.name), options_.host);
            return false;
        }
    }
    // Index 3 is the push gateway's entry; this ties the index to the order of listens.
    pushPort_ = listens[3].port;
    // Web notices link to the static server's pages.
    options_.settings.staticPagesBase = info().value(QStringLiteral("staticPages")).toString();

    if (options_.demo) {
        demoTimer_ = new QTimer(this);
        connect(demoTimer_, &QTimer::timeout, this, [this] { sendDemoNotification(); });
        // demoInterval is in seconds, so 5 becomes 5000 ms.
        demoTimer_->start(options_.demoInterval * 1000);
    }
    return true;
}

QJsonObject Sandbox::info() const
{
    const QString host = urlHost(options_.host);
    auto url = [&](const char *scheme, quint16 port) {
        return QStringLiteral("%1://%2:%3").arg(QLatin1String(scheme), host).arg(port);
    };
    const char *appScheme = options_.plainHttp ? "http" : "https";
    QJsonObject o{
        {"api", url(appScheme, apiServer_->port())},
        {"account", url("https", accountServer_->port())},
        {"static", url(appScheme, staticServer_->port())},
        {"staticPages", url(appScheme, staticServer_->port()) + QLatin1String(kStaticPagePath)},
        {"push", url("wss", pushPort_) + PushGateway::path()},
        {"control", url("http", controlServer_->port())},
        {"ports", QJsonObject{{"api", apiServer_->port()}, {"account", accountServer_->port()},
                              {"static", staticServer_->port()}, {"push", pushPort_},
                              {"control", controlServer_->port()}}},
        {"ca", caPath_},
        {"passwordCertificate", passwordCertificatePath_},
        {"seed", QString::number(options_.seed)},
        {"pid", QCoreApplication::applicationPid()},
    };
    if (options_.demo) {
        o.insert("demo", QJsonObject{{"userName", QString::fromLatin1(State::kDemoUserName)},
                                     {"password", QString::fromLatin1(State::kDemoPassword)}});
    }
    return o;
}

HttpOutcome Sandbox::serve(const HttpRequest &r, const std::function<HttpOutcome(const HttpRequest &)> &normal)
{
    // The save is scheduled before the handler runs, yet it still captures what this request
    // changes, because it runs on the next turn of the event loop.
    scheduleSave();
    state_.journal({{"server", r.server},
                    {"method", QString::fromLatin1(r.method)},
                    {"path", r.path},
                    {"query", toJson(r.query)},
                    {"form", toJson(r.form)},
                    {"headers", toJson(r.headers)}});

    // A fault matching this path, if there is one, decides the answer below; without one the
    // normal handler answers.
    const auto fault = faults_.take(r.path);
    if (!fault) return normal(r);
    switch (fault->kind) {
    // Drop never calls the handler, so the state is unchanged. Lost runs the handler, so its
    // changes stay, but the client gets no answer.
    case Fault::Kind::Drop:
        return HttpOutcome::dropped();
    case Fault::Kind::Lost: {
        HttpOutcome o = normal(r);
        o.drop = true;
        return o;
    }
    case Fault::Kind::Http: {
        // With no value given, the status is 500.
        const int status = fault->intValue(500);
        return HttpResponse::json({{"status", QString::number(status)}, {"msg", fault->msg.isEmpty() ? QStringLiteral("服务器内部错误") : fault->msg}}, status);
    }
    case Fault::Kind::Malformed:
        // The body is deliberately cut off, so it is not valid JSON.
        return HttpResponse::bytes("{\"status\":\"0\",\"result\":{\"data\":", "application/json; charset=utf-8");
    case Fault::Kind::Empty:
        return HttpResponse::bytes({}, "application/json; charset=utf-8");
    case Fault::Kind::Status: {
        // With no value given, the business status is "1".
        const QString status = fault->value.isEmpty() ? QStringLiteral("1") : fault->value;
        return HttpResponse::json(BusinessApi::envelope(ApiAnswer::failed(fault->msg.isEmpty() ? QStringLiteral("故障注入") : fault->msg, status)));
    }
    case Fault::Kind::Expired:
        return HttpResponse::json(BusinessApi::expiredEnvelope());
    case Fault::Kind::Slow: {
        HttpOutcome o = normal(r);
        // With no value given, the answer waits 2000 ms.
        o.delayMs = fault->intValue(2000);
        return o;
    }
    case Fault::Kind::OtherDevice: {
        HttpOutcome o = normal(r);
        // A body that is not a JSON object parses to an empty object, so only the two fields below
        // are sent.
        QJsonObject body = QJsonDocument::fromJson(o.response.body).object();
        body.insert("token", QStringLiteral("other-device-") + state_.random().hex(16));
        body.insert("loginFlag", 0);
        o.response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        return o;
    }
    case Fault::Kind::Version: {
        HttpOutcome o = normal(r);
        // Any version header from the handler is removed first, so the client sees only the
        // injected value.
        o.response.headers.removeIf([](const auto &h) { return h.first == "version"; });
        o.response.headers.append({"version", fault->value.toLatin1()});
        return o;
    }
    case Fault::Kind::DateAhead: {
        HttpOutcome o = normal(r);
        // The Date header is moved ahead by the fault's value, 30 seconds by default.
        o.response.headers.append({"Date", httpDate(QDateTime::currentDateTimeUtc().addSecs(fault->intValue(30)))});
        return o;
    }
    }
    return normal(r);
}

HttpOutcome Sandbox::staticPage(const HttpRequest &r)
{
    const QString prefix = QLatin1String(kStaticPagePath);
    // For example, GET /ds/pelmora/app_pelmora/html/a.html reads ":/pages/a.html". A name
    // containing '/' is refused, so only the top level of that resource folder is served.
    if (r.method != "GET") return HttpResponse::text(405, QStringLiteral("use GET"));
    if (!r.path.startsWith(prefix)) return HttpResponse::text(404, QStringLiteral("no such page"));
    const QString name = r.path.mid(prefix.size());
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return HttpResponse::text(404, QStringLiteral("no such page"));
    const auto page = readFile(QStringLiteral(":/pages/") + name);
    if (!page) return HttpResponse::text(404, QStringLiteral("no such page"));
    return HttpResponse::bytes(*page, "text/html; charset=utf-8");
}

void Sandbox::sendDemoNotification()
{
    // New bids of all seven kinds, a system notice, and a contact reminder about the newest
    // grabbed order (to the merchant who grabbed it; a notice when nothing was grabbed yet).
    static constexpr int kPlan[] = {1, 2, 3, 0, 4, 5, -1, 6, 7};
    // The plan repeats every nine calls. Steps 1 to 7 add a bid of that kind, 0 sends a system
    // notice and -1 sends a contact reminder. For example, demoCount_ 3 gives kPlan[3] = 0, a
    // notice, and demoCount_ 9 wraps back to 1.
    const int step = kPlan[demoCount_++ % int(std::size(kPlan))];
    scheduleSave();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (step > 0) {
        push_->deliver(PushPayloads::newBid(state_.addBid(step), now));
        return;
    }
    if (step < 0) {
        const QList<const Bid *> bids = state_.bids();
        // Bids are walked from newest to oldest, so the reminder concerns the newest bid whose
        // taker is a known merchant.
        for (auto it = bids.rbegin(); it != bids.rend(); ++it) {
            // Bids taken by someone the sandbox does not know (the list's "someone else") remind nobody.
            if (state_.merchant((*it)->takenBy)) {
                push_->deliverToMerchant((*it)->takenBy, PushPayloads::contactReminder(**it, now));
                return;
            }
        }
    }
    // This is reached for step 0, and for step -1 when no known merchant has taken a bid. The
    // counter numbers the notices 1, 2, 3 and so on.
    ++noticeCount_;
    push_->deliver(PushPayloads::systemNotice(QString::number(noticeCount_), 1, QStringLiteral("这是第%1条演示通知").arg(noticeCount_), now));
}

} // namespace sandbox
