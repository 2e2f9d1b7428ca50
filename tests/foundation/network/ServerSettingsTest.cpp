/*
 * Checks the rules ServerSettings applies to server addresses. It covers which base addresses
 * pass, how the defaults and the sandbox's description line are validated, and that a refused
 * replacement leaves the installed settings in place. The environment test writes a sandbox
 * description file and points the environment variable at it. It then calls replace(nullptr) so
 * the next lookup reads the file, and checks both the URL proxy's addresses and a TLS call trusted
 * through the certificate authority the file names.
 */
#include "NetworkFixture.h"

#include "foundation/network/ZQBiddingURLProxy.h"
#include "support/ScopedService.h"
#include "support/TestAuthority.h"

#include <QFile>
#include <QTemporaryDir>

TEST(ServerSettings, OnlyHttpsOrLoopbackHttpIsAccepted)
{
    const struct {
        const char *address;
        bool accepted;
    } rows[] = {
        {"https://api.belvix.invalid", true},  {"https://10.0.0.8:8443", true},
        {"http://127.0.0.1:8080", true},       {"http://localhost:1", true},
        {"http://[::1]:8080", true},           {"http://api.belvix.invalid", false},
        {"http://10.0.0.8", false},            {"ftp://127.0.0.1", false},
        {"https://", false},                   {"", false},
    };
    for (const auto &r : rows) EXPECT_EQ(ServerSettings::isAcceptableBase(QString::fromLatin1(r.address)), r.accepted) << r.address;

    QString why;
    EXPECT_TRUE(ServerSettings::defaults().isValid());
    ServerSettings plain = ServerSettings::defaults();
    plain.businessBase = QStringLiteral("http://api.belvix.invalid");
    // why names the field at fault: business for businessBase, push for pushGateway, where ws is
    // refused as plain http is.
    EXPECT_FALSE(plain.isValid(&why));
    EXPECT_TRUE(why.contains("business"));
    ServerSettings plainPush = ServerSettings::defaults();
    plainPush.pushGateway = QStringLiteral("ws://push.belvix.invalid/push");
    EXPECT_FALSE(plainPush.isValid(&why));
    EXPECT_TRUE(why.contains("push"));

    // Refused when put in place: what stays is what is handed back.
    kit::test::ScopedService<ServerSettings> scoped(std::make_shared<ServerSettings>(ServerSettings::defaults()));
    EXPECT_EQ(ServerSettings::replace(std::make_shared<ServerSettings>(plain)), scoped.get());
    EXPECT_EQ(ServerSettings::shared(), scoped.get());
}

TEST(ServerSettings, TheSandboxLineGivesLoopbackAddressesOnly)
{
    // Every address is https on loopback, and ca gives the authority's file path.
    const QByteArray line = R"({"api":"https://127.0.0.1:4001","account":"https://127.0.0.1:4002",)"
                            R"("staticPages":"https://127.0.0.1:4003/ds/pelmora/app_pelmora/html/","ca":"/tmp/ca.pem"})";
    const auto s = ServerSettings::fromSandboxInfo(line);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->businessBase, "https://127.0.0.1:4001");
    EXPECT_EQ(s->passportBase, "https://127.0.0.1:4002");
    EXPECT_EQ(s->staticPagesBase, "https://127.0.0.1:4003/ds/pelmora/app_pelmora/html/");
    EXPECT_EQ(s->certificateAuthority, "/tmp/ca.pem");
    // Fields the line does not name keep their defaults.
    EXPECT_EQ(s->appStorePage, ServerSettings::defaults().appStorePage);
    EXPECT_TRUE(s->pushGateway.isEmpty()); // no gateway named, none used

    // chopped(1) drops the closing brace so one more field can be appended.
    const QByteArray withPush = line.chopped(1) + R"(,"push":"wss://127.0.0.1:4004/push"})";
    EXPECT_EQ(ServerSettings::fromSandboxInfo(withPush)->pushGateway, "wss://127.0.0.1:4004/push");

    // Refused lines: text that is not JSON, and lines whose api, account, staticPages or push
    // address breaks the rules that accepted lines keep, among them a wss push gateway off
    // loopback.
    const QByteArray refused[] = {
        "not json",
        R"({"api":"http://127.0.0.1:4001","account":"https://127.0.0.1:4002"})",
        R"({"api":"https://api.example.test","account":"https://127.0.0.1:4002","staticPages":"http://127.0.0.1:4003/"})",
        R"({"api":"http://127.0.0.1:4001","account":"http://10.1.1.1","staticPages":"http://127.0.0.1:4003/"})",
        line.chopped(1) + R"(,"push":"ws://127.0.0.1:4004/push"})",
        line.chopped(1) + R"(,"push":"wss://push.example.test/push"})",
    };
    for (const QByteArray &text : refused) {
        QString why;
        EXPECT_FALSE(ServerSettings::fromSandboxInfo(text, &why).has_value()) << text.constData();
        // Every refusal also fills why.
        EXPECT_FALSE(why.isEmpty());
    }
}

namespace {
class ServerSettingsFromEnvironment : public NetworkTest {
protected:
    // Unsets the variable so later tests do not read this test's file.
    ~ServerSettingsFromEnvironment() override { qunsetenv("BELVIX_SANDBOX_INFO"); }
};
} // namespace

TEST_F(ServerSettingsFromEnvironment, TheSandboxFileGivesTheAddressesAndItsAuthorityIsTrusted)
{
    QTemporaryDir dir;
    kit::test::TestAuthority ca;
    ASSERT_TRUE(ca.writeCertificate(dir.filePath("ca.pem")));
    // A TLS server whose certificate comes from the test authority; it answers every request with
    // status 0.
    kit::test::HttpTestServer account([](const kit::test::TestHttpRequest &) {
        return kit::test::TestHttpResponse::json(R"({"status":"0","result":{"data":{}}})");
    });
    account.useTls(ca.issue());
    ASSERT_TRUE(account.start());

    QFile info(dir.filePath("sandbox.json"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // api and staticPages are plain http on loopback, and account is the TLS server's address
    // under the name localhost. The static base has no trailing slash, yet the help address below
    // still gets one between base and page.
    info.write(QStringLiteral(R"({"api":"http://127.0.0.1:4001","account":"%1",)"
                              R"("staticPages":"http://127.0.0.1:4003/ds/pelmora/app_pelmora/html","ca":"%2"})")
                   .arg(account.url(QString(), QStringLiteral("localhost")), dir.filePath("ca.pem"))
                   .toUtf8()
               + "\n");
    info.close();
    qputenv("BELVIX_SANDBOX_INFO", info.fileName().toUtf8());
    ServerSettings::replace(nullptr); // read again on next use

    EXPECT_EQ(ZQBiddingURLProxy::host(), "http://127.0.0.1:4001");
    EXPECT_EQ(ZQBiddingURLProxy::helpPage(), "http://127.0.0.1:4003/ds/pelmora/app_pelmora/html/help.html");
    EXPECT_EQ(ZQBiddingURLProxy::loginPassport(), account.url("/pso/domclientunionlogin", QStringLiteral("localhost")));

    // The sandbox's authority now vouches for its TLS server.
    auto delegate = std::make_shared<RecordingDataSourceDelegate>();
    auto ds = kit::make<TestDataSource>(delegate);
    ds->startWith(ZQBiddingURLProxy::hostPassport() + "/ping", EZQNetworkUserInfoTag);
    ASSERT_TRUE(waitForAnswer(*delegate));
    EXPECT_EQ(delegate->events.last(), "finish") << delegate->error.localizedDescription.toStdString();

    // A file naming a host elsewhere is refused as a whole.
    ASSERT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // One address off loopback refuses the whole file, so the business base falls back to the
    // defaults.
    info.write(R"({"api":"http://192.0.2.1:80","account":"https://127.0.0.1:4002","staticPages":"http://127.0.0.1:4003/"})");
    info.close();
    ServerSettings::replace(nullptr); // read again on next use
    EXPECT_EQ(ZQBiddingURLProxy::host(), ServerSettings::defaults().businessBase);
}
