/*
 * Reads the command line into Options. parseOptions declares every option and its default on a
 * QCommandLineParser, whose help text opens with kDescription. It then checks the values in turn
 * and stops at the first bad one with a reason and exit code 2. A request for help ends with the
 * help text and exit code 0 before any value is checked. Fault texts go one by one to
 * Fault::parse, and the other settings are checked here.
 */
#include "Options.h"

#include "State.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QStandardPaths>

namespace sandbox {

namespace {

// This text is set as the parser's application description, so it heads the --help output above
// the generated option list. It also describes the JSON line printed on start and the --fault
// syntax.
const char *const kDescription = R"(Stand-in servers for Belvix on loopback: the business API (https), the account
server (https), the static pages (https), the push gateway (wss) and a control
endpoint for tests (http). Every TLS server shows a certificate of the sandbox's
own test authority ("ca" below), which a client must trust, as the app does when
it reads this line; --plain-http serves the business API and the static pages
over plain http instead. State is seeded; what the real servers would keep
(merchants, balances, sign-ins, push tokens, bids, orders) is kept in the data
folder (state.json) and read back at the next start with the same --seed and
--merchants.

On start it prints one JSON line on stdout, then serves until SIGTERM or SIGINT:
  {"api": "https://127.0.0.1:P", "account": "https://127.0.0.1:P",
   "static": "https://127.0.0.1:P", "staticPages": "<static>/ds/pelmora/app_pelmora/html/",
   "push": "wss://127.0.0.1:P/push", "control": "http://127.0.0.1:P",
   "ports": {"api": P, "account": P, "static": P, "push": P, "control": P},
   "ca": "<file: the test certificate authority, PEM>",
   "passwordCertificate": "<file: the password key's certificate, DER>",
   "seed": "N", "pid": N, "demo": {"userName": …, "password": …} (with --demo only)}

Demo account (the same for every seed): user name "demo", password "demo1234".

Faults (--fault, repeatable): KIND[=VALUE][,path=PATH][,times=N][,msg=TEXT]
  KIND is http (VALUE: status, default 500), malformed, empty, slow (VALUE: ms,
  default 2000), drop (close without serving), lost (serve, then close without
  the answer), status (VALUE: envelope status, default 1), expired, otherDevice,
  version (VALUE: header text, e.g. 9 or 9F) or dateAhead (VALUE: seconds the
  answer's Date runs ahead of the clock that stamps rows, default 30). PATH is
  one path or "*" (default); times=0 (default) keeps the fault until cleared.)";

// Anything that is not a number fails. The range check keeps the cast from wrapping, so 65536 is
// refused instead of becoming port 0.
bool parsePort(const QString &text, quint16 *out)
{
    bool ok = false;
    const uint v = text.toUInt(&ok);
    if (!ok || v > 65535) return false;
    *out = quint16(v);
    return true;
}

// Accepts any int at or above min. Counts call it with min 0 and the demo interval with min 1.
bool parseInt(const QString &text, int min, int *out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min) return false;
    *out = v;
    return true;
}

} // namespace

std::optional<Options> parseOptions(const QStringList &args, const QString &defaultPasswordKey, QString *message,
                                    int *exitCode)
{
    QCommandLineParser p;
    p.setApplicationDescription(QString::fromUtf8(kDescription));
    // In this mode a single dash also takes a long name, so -port 8080 reads like --port 8080.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help is an ordinary option, answered below by returning the text through *message, so the
    // caller decides where it is printed.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Loopback address to serve on (127.0.0.1, ::1 or localhost; default 127.0.0.1). Any other address is refused."), QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port of the business API (0: any free port; default 0)."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption accountPort(QStringLiteral("account-port"), QStringLiteral("Port of the account server (https; default 0)."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption staticPort(QStringLiteral("static-port"), QStringLiteral("Port of the static pages (default 0)."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption pushPort(QStringLiteral("push-port"), QStringLiteral("Port of the push gateway (wss; default 0)."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption controlPort(QStringLiteral("control-port"), QStringLiteral("Port of the control endpoint for tests (default 0)."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder for the test certificate authority, generated keys and the kept state (made with mode 0700; default: the user's data folder)."), QStringLiteral("dir"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generated merchants, tokens and codes (default 1)."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption merchants(QStringLiteral("merchants"), QStringLiteral("Seeded merchants besides the demo account (default 5)."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption caCert(QStringLiteral("ca-cert"), QStringLiteral("PEM certificate of a certificate authority to use instead of the data folder's (needs --ca-key)."), QStringLiteral("file"));
    const QCommandLineOption caKey(QStringLiteral("ca-key"), QStringLiteral("PEM private key of --ca-cert."), QStringLiteral("file"));
    // The default comes from the caller, so passwordKey has a value whether or not the option is
    // given.
    const QCommandLineOption passwordKey(QStringLiteral("password-key"), QStringLiteral("PEM private key that decrypts sign-in passwords (default: the build's development key; made in the data folder when missing)."), QStringLiteral("file"), defaultPasswordKey);
    // The help text and the default both take the constant from Settings, so they stay in step.
    const QCommandLineOption clientConstant(QStringLiteral("client-constant"), QStringLiteral("4-character client constant inside the sign-in check value \"vcode\" (default %1).").arg(QLatin1String(Settings::kDefaultClientConstant)), QStringLiteral("text"), QString::fromLatin1(Settings::kDefaultClientConstant));
    const QCommandLineOption captchaAfter(QStringLiteral("captcha-after"), QStringLiteral("Failed sign-ins of an account after which a captcha is asked for (default 3; 0: always)."), QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption latestBuild(QStringLiteral("latest-build"), QStringLiteral("Newest build number, sent in the \"version\" header (default 1)."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption forceUpdate(QStringLiteral("force-update"), QStringLiteral("Mark the newest build as a forced update (\"F\" in the \"version\" header)."));
    const QCommandLineOption incremental(QStringLiteral("incremental-pull"), QStringLiteral("Answer \"isIncrementalPull\" 1 in the initial configuration."));
    const QCommandLineOption fault(QStringLiteral("fault"), QStringLiteral("Inject a fault (see above); repeatable."), QStringLiteral("fault"));
    const QCommandLineOption plainHttp(QStringLiteral("plain-http"), QStringLiteral("Serve the business API and the static pages over plain http instead of TLS (the account server and the push gateway keep TLS)."));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Demo mode: include the demo account in the JSON line and send a notification to registered devices every --demo-interval seconds (new bids of all seven kinds, a system notice, a contact reminder about the newest grabbed order)."));
    const QCommandLineOption demoInterval(QStringLiteral("demo-interval"), QStringLiteral("Seconds between demo notifications (default 20: a new bid's card, 15 seconds and its voice, is gone before the next comes)."), QStringLiteral("s"), QStringLiteral("20"));
    // An option declared above but left out of this list is unknown to the parser, and its use on
    // the command line fails to parse.
    p.addOptions({help, host, port, accountPort, staticPort, pushPort, controlPort, dataDir, seed, merchants, caCert, caKey,
                  passwordKey, clientConstant, captchaAfter, latestBuild, forceUpdate, incremental, fault, plainHttp, demo,
                  demoInterval});

    // Every failure path goes through here. It writes the reason and exit code 2, each only
    // through a pointer the caller gave.
    auto bad = [&](const QString &why) -> std::optional<Options> {
        if (message) *message = why;
        if (exitCode) *exitCode = 2;
        return std::nullopt;
    };
    // parse, unlike process, neither prints nor exits on an error; its errorText becomes the
    // reason.
    if (!p.parse(args)) return bad(p.errorText());
    // Only the first stray argument is named in the message.
    if (!p.positionalArguments().isEmpty()) return bad(QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first()));
    // Help is checked only after parsing succeeds, so an unknown option or stray argument next to
    // --help is reported as an error instead.
    if (p.isSet(help)) {
        if (message) *message = p.helpText();
        if (exitCode) *exitCode = 0;
        return std::nullopt;
    }

    Options o;
    QString h = p.value(host);
    if (h == QLatin1String("localhost")) h = QStringLiteral("127.0.0.1");
    QHostAddress address;
    if (!address.setAddress(h) || !address.isLoopback())
        return bad(QStringLiteral("--host %1: the sandbox serves on loopback addresses only").arg(p.value(host)));
    o.host = address.toString();

    // Pairs each port option with its field so that all five share one check. The option's first
    // name goes into the message, as in "--account-port: not a port".
    const std::pair<const QCommandLineOption *, quint16 *> ports[] = {
        {&port, &o.apiPort}, {&accountPort, &o.accountPort}, {&staticPort, &o.staticPort},
        {&pushPort, &o.pushPort}, {&controlPort, &o.controlPort}};
    for (const auto &[opt, out] : ports) {
        if (!parsePort(p.value(*opt), out)) return bad(QStringLiteral("--%1: not a port").arg(opt->names().constFirst()));
    }

    // Without --data-dir the folder is a subfolder of the platform's generic writable data
    // location.
    o.dataDir = p.isSet(dataDir) ? p.value(dataDir)
                                 : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/belvix-sandbox");
    bool ok = false;
    o.seed = p.value(seed).toULongLong(&ok);
    // A seed that is not a whole number fails, but any 64-bit unsigned value is accepted.
    if (!ok) return bad(QStringLiteral("--seed: not a number"));
    // 0 is accepted and leaves no seeded merchants besides the demo account.
    if (!parseInt(p.value(merchants), 0, &o.merchants)) return bad(QStringLiteral("--merchants: not a count"));
    // The two files go together: given alone, either one is refused. With neither given, both
    // fields stay empty.
    if (p.isSet(caCert) != p.isSet(caKey)) return bad(QStringLiteral("--ca-cert and --ca-key go together"));
    o.caCertificate = p.value(caCert);
    o.caKey = p.value(caKey);
    o.passwordKey = p.value(passwordKey);

    o.settings.clientConstant = p.value(clientConstant);
    // Only an empty value is refused, and any other text is kept as given.
    if (o.settings.clientConstant.isEmpty()) return bad(QStringLiteral("--client-constant: empty"));
    // 0 is a valid count here. The option's text says it means a captcha is asked for every time.
    if (!parseInt(p.value(captchaAfter), 0, &o.settings.captchaAfter)) return bad(QStringLiteral("--captcha-after: not a count"));
    // Negative build numbers are refused, and 0 is allowed.
    if (!parseInt(p.value(latestBuild), 0, &o.settings.latestBuild)) return bad(QStringLiteral("--latest-build: not a number"));
    o.settings.forceUpdate = p.isSet(forceUpdate);
    o.settings.incrementalPull = p.isSet(incremental);

    // Each --fault is parsed in command-line order and added to faults. The first text that
    // Fault::parse rejects stops parsing with the reason it gives.
    for (const QString &text : p.values(fault)) {
        QString why;
        const auto f = Fault::parse(text, &why);
        if (!f) return bad(QStringLiteral("--fault: %1").arg(why));
        o.faults << *f;
    }
    o.plainHttp = p.isSet(plainHttp);
    o.demo = p.isSet(demo);
    // The interval is checked even without --demo, so a bad value fails either way; 0 is refused
    // because the minimum is 1 second.
    if (!parseInt(p.value(demoInterval), 1, &o.demoInterval)) return bad(QStringLiteral("--demo-interval: at least 1 second"));
    return o;
}

} // namespace sandbox
