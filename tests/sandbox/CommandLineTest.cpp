/*
 * Checks the sandbox's command line by running its executable directly or through SandboxProcess:
 * the help text, exit code 2 for non-loopback hosts and unknown faults, merchant lists that repeat
 * for the same seed, TLS on or off for the API and static pages, and reuse of a certificate
 * authority across starts.
 */
#include "SandboxClient.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

#include <QProcess>

using kit::test::SandboxProcess;

namespace {

struct Finished {
    int exitCode;
    QString out;
    QString err;
};

// Runs the executable with the caller's environment plus the offscreen Qt platform, so no display
// is needed; it waits up to ten seconds and returns the exit code with both output streams decoded
// as UTF-8.
Finished run(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(SandboxProcess::executable(), args);
    p.waitForFinished(10000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(SandboxCommandLine, HelpDocumentsEveryOption)
{
    const Finished r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Each option must appear in the help output.
    for (const char *option : {"--host", "--port", "--account-port", "--static-port", "--push-port", "--control-port",
                               "--data-dir", "--seed", "--merchants", "--ca-cert", "--ca-key", "--password-key",
                               "--client-constant", "--captcha-after", "--latest-build", "--force-update",
                               "--incremental-pull", "--fault", "--plain-http", "--demo", "--demo-interval"})
        EXPECT_TRUE(r.out.contains(QLatin1String(option))) << option;
    EXPECT_TRUE(r.out.contains("demo1234")); // the documented demo account
}

TEST(SandboxCommandLine, ServesOnLoopbackOnly)
{
    for (const char *host : {"0.0.0.0", "::", "192.168.1.10", "example.org"}) {
        // Each non-loopback host, hostname included, must exit with code 2, name loopback on
        // stderr and print nothing on stdout.
        const Finished r = run({"--host", host, "--data-dir", "/nonexistent"});
        EXPECT_EQ(r.exitCode, 2) << host;
        EXPECT_TRUE(r.err.contains("loopback")) << host;
        EXPECT_TRUE(r.out.isEmpty()) << host;
    }
    // An unknown --fault value is refused with the same exit code.
    EXPECT_EQ(run({"--fault", "nonsense"}).exitCode, 2);
}

TEST(SandboxCommandLine, TheSameSeedGivesTheSameMerchantsAndSigtermEndsCleanly)
{
    // Starts a sandbox with the given seed, lists its merchants through the control side and stops
    // it; stop must succeed, and stderr is printed when it does not.
    auto merchants = [](const QString &seed) {
        SandboxProcess sandbox({"--seed", seed});
        EXPECT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        const QJsonArray list = sandbox.controlGet("/merchants").body.value("merchants").toArray();
        EXPECT_TRUE(sandbox.stop()) << qPrintable(sandbox.stderrText());
        return list;
    };
    const QJsonArray a = merchants("7");
    EXPECT_EQ(a.size(), 6); // the demo account and five seeded ones
    // The same seed gives an equal list and another seed a different one, and no listed merchant
    // exposes a password.
    EXPECT_EQ(a, merchants("7"));
    EXPECT_NE(a, merchants("8"));
    for (const QJsonValue &m : a) EXPECT_FALSE(m.toObject().contains("password"));
}

TEST(SandboxCommandLine, TheApiAndTheStaticPagesSpeakTlsUnlessPlainHttpIsAsked)
{
    // In both modes the API and static-page schemes follow the flag, while the account server
    // stays on https.
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "--plain-http" : "by default");
        SandboxProcess sandbox(plain ? QStringList{"--plain-http"} : QStringList{});
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        const QString scheme = plain ? "http" : "https";
        const QUrl api(sandbox.api().toString() + "/app/getversion/ios?platform=2");
        const QUrl page = sandbox.staticPages().resolved(QUrl("help.html"));
        EXPECT_EQ(api.scheme(), scheme);
        EXPECT_EQ(page.scheme(), scheme);
        EXPECT_EQ(sandbox.account().scheme(), "https");

        // The client given the sandbox authority gets HTTP 200 on both URLs; the other fails its
        // handshake only when TLS is on.
        sandboxtest::Client trusting(sandbox), stranger(sandbox, /*trustSandbox=*/false);
        for (const QUrl &url : {api, page}) {
            SCOPED_TRACE(url.toString().toStdString());
            EXPECT_EQ(trusting.get(url).status, 200);
            const sandboxtest::Answer untrusted = stranger.get(url);
            EXPECT_EQ(untrusted.error, plain ? QNetworkReply::NoError : QNetworkReply::SslHandshakeFailedError);
        }
    }
}

TEST(SandboxCommandLine, KeepsItsAuthorityAcrossStartsInTheSameDataFolder)
{
    SandboxProcess first;
    ASSERT_TRUE(first.start()) << qPrintable(first.errorText());
    const auto ca = first.caCertificates();
    ASSERT_EQ(ca.size(), 1);
    // The first sandbox is stopped before the second starts from its certificate and its key,
    // stored in the first data folder as ca-key.pem.
    ASSERT_TRUE(first.stop());
    SandboxProcess second({"--ca-cert", first.caPath(), "--ca-key", first.dataDir() + "/ca-key.pem"});
    ASSERT_TRUE(second.start()) << qPrintable(second.errorText());
    // The second sandbox must serve the same authority certificate.
    EXPECT_EQ(second.caCertificates(), ca);
}

} // namespace
