/*
 * Exercises the sandbox's account server with a Client bound to a SandboxProcess that each test
 * starts afresh. It covers sign-in with the encrypted password form, the result code given to each
 * kind of bad form, the captcha asked for after repeated failures, and TLS that only a client
 * holding the sandbox's certificate authority gets through. A good sign-in hands back a ppu in its
 * set-cookie header, and the business API then takes that ppu as the session.
 */
#include "SandboxClient.h"

#include <gtest/gtest.h>

#include <QImage>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

class AccountServer : public ::testing::Test {
protected:
    // ASSERT inside SetUp ends the test before its body runs when the sandbox fails to start, and
    // prints the sandbox's own error text.
    void SetUp() override { ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText()); }

    // Reads the account server's result code as a string; the cases below expect "0" for success
    // and other small numbers for each kind of refusal.
    QString code(const Answer &a) const { return a.json().value("code").toString(); }

    SandboxProcess sandbox;
    // Declared after sandbox because members are built in declaration order, so the client is made
    // from an already constructed SandboxProcess.
    Client client{sandbox};
};

TEST_F(AccountServer, SignsInWithTheEncryptedPasswordAndHandsOutAPpuThatTheBusinessServerAccepts)
{
    // The device id given here is put into the Session too, so later business calls carry the same
    // device as the sign-in.
    const Answer a = client.accountSignIn(client.signInForm(SandboxProcess::demoUserName(), SandboxProcess::demoPassword(), "device-A"));
    ASSERT_EQ(a.error, QNetworkReply::NoError);
    EXPECT_EQ(code(a), "0");
    EXPECT_EQ(a.json().value("userId").toString(), SandboxProcess::demoUserId());

    Session s;
    s.deviceId = "device-A";
    s.userId = a.json().value("userId").toString();
    s.ppu = Client::ppuOf(a.headers.value("set-cookie"));
    // On failure the raw set-cookie header is printed, so a missing cookie can be told apart from
    // one whose ppu could not be cut out.
    ASSERT_FALSE(s.ppu.isEmpty()) << a.headers.value("set-cookie").constData();

    // With the ppu set, /api/login takes the push token in its deviceId field; the merchant record
    // checked below must list it first.
    const Answer login = client.apiPost("/api/login", {{"userId", s.userId}, {"deviceId", "push-token-1"}}, &s);
    const QJsonObject env = login.json();
    EXPECT_EQ(env.value("status").toString(), "0");
    EXPECT_EQ(env.value("loginFlag").toInt(), 1);
    // Only the token's length of 32 characters is checked, not its value.
    EXPECT_EQ(env.value("token").toString().size(), 32);
    EXPECT_FALSE(login.data().value("hasValidated").toBool()); // the demo account has a phone
    EXPECT_FALSE(login.data().value("companyName").toString().isEmpty());
    EXPECT_EQ(sandbox.merchant(s.userId).value("pushTokens").toArray().first().toString(), "push-token-1");
}

TEST_F(AccountServer, RefusesWrongCredentialsAndMalformedForms)
{
    // Added through the control side with securityHold set, so its correct password must still be
    // refused with code "9".
    const QJsonObject held = sandbox.addMerchant({{"userName", "held"}, {"password", "pw-held"}, {"securityHold", true}});
    ASSERT_FALSE(held.isEmpty());
    // Returns a changed copy of the form with one field replaced; if the key is absent the copy
    // equals the form, and the row would test a good sign-in.
    auto set = [](Fields f, const QString &key, const QString &value) {
        for (auto &[k, v] : f) {
            if (k == key) v = value;
        }
        return f;
    };
    // The correct form that each tampered row starts from, so each such row differs from a
    // successful sign-in in one field only.
    const Fields good = client.signInForm("demo", SandboxProcess::demoPassword(), "device-A");
    // Codes by kind: "1" for wrong credentials, "3" for a check value or client constant that does
    // not match, "2" for a malformed field, "4" for a cipher that will not decrypt, "9" for a held
    // account.
    struct Row {
        const char *name;
        Fields form;
        const char *code;
    } rows[] = {
        {"wrong password", client.signInForm("demo", "not-it", "device-A"), "1"},
        {"unknown user", client.signInForm("nobody", "demo1234", "device-A"), "1"},
        {"check value of another device", set(good, "mid", "device-B"), "3"},
        {"wrong client constant", set(good, "vcode", "00000000"), "3"},
        {"wrong cipher kind", set(good, "vptype", "RSA"), "2"},
        {"wrong source", set(good, "source", "other"), "2"},
        {"cipher not hex", set(good, "p3", "zz"), "2"},
        {"cipher the key cannot open", set(good, "p3", QString(512, QLatin1Char('a'))), "4"},
        {"account security hold", client.signInForm("held", "pw-held", "device-A"), "9"},
    };
    // Every refusal must carry a non-empty errorMsg and no set-cookie, so no row can leave a
    // session behind.
    for (const Row &r : rows) {
        const Answer a = client.accountSignIn(r.form);
        EXPECT_EQ(code(a), r.code) << r.name;
        EXPECT_FALSE(a.json().value("errorMsg").toString().isEmpty()) << r.name;
        EXPECT_FALSE(a.headers.contains("set-cookie")) << r.name;
    }
}

TEST_F(AccountServer, AsksForACaptchaAfterThreeFailuresAndAcceptsItsText)
{
    // Three wrong passwords in a row; the fourth try, with the right password, is then answered
    // with 785 and a captcha key instead of a session.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(code(client.accountSignIn(client.signInForm("demo", "wrong", "device-A"))), "1");

    const Answer demand = client.accountSignIn(client.signInForm("demo", "demo1234", "device-A"));
    ASSERT_EQ(code(demand), "785");
    const QString key = demand.json().value("data").toObject().value("vcodekey").toString();
    ASSERT_FALSE(key.isEmpty());

    // The key is URL-encoded into the query; the answer must decode as a JPEG, and its text is
    // read from the sandbox's control side rather than from the picture.
    const Answer picture = client.get(QUrl(sandbox.account().toString() + "/validcode/get?source=zqpm-ios&vcodekey=" + encode(key)));
    EXPECT_EQ(picture.headers.value("content-type"), "image/jpeg");
    EXPECT_FALSE(QImage::fromData(picture.body, "JPEG").isNull());
    const QString text = sandbox.lastCaptcha().value("text").toString();
    ASSERT_EQ(sandbox.lastCaptcha().value("key").toString(), key);

    // A wrong text gives 786; the same key is then used again below.
    EXPECT_EQ(code(client.accountSignIn(client.signInForm("demo", "demo1234", "device-A", key, "XXXX"))), "786");
    // The key survives a wrong guess, so the app can send the typed text again.
    const Answer ok = client.accountSignIn(client.signInForm("demo", "demo1234", "device-A", key, text.toLower()));
    EXPECT_EQ(code(ok), "0");
    EXPECT_FALSE(Client::ppuOf(ok.headers.value("set-cookie")).isEmpty());
    // One sign-in per captcha: the picture is gone.
    const Answer gone = client.get(QUrl(sandbox.account().toString() + "/validcode/get?source=zqpm-ios&vcodekey=" + encode(key)));
    // After one successful sign-in the key serves no picture: the same get is answered with JSON
    // code "1".
    EXPECT_EQ(gone.json().value("code").toString(), "1");
}

TEST_F(AccountServer, TlsIsTrustedOnlyWithTheSandboxAuthority)
{
    const QUrl url(sandbox.account().toString() + "/validcode/get?source=zqpm-ios&vcodekey=none");
    // Built without the sandbox authority, so the handshake must fail and no body must arrive.
    Client stranger(sandbox, /*trustSandbox=*/false);
    const Answer refused = stranger.get(url);
    EXPECT_EQ(refused.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(refused.body.isEmpty());

    const Answer trusted = client.get(url);
    EXPECT_EQ(trusted.error, QNetworkReply::NoError);
    // With the authority the same URL gets through TLS, and the server answers code "1" for the
    // unknown key "none"; the sandbox holds exactly one CA certificate.
    EXPECT_EQ(trusted.json().value("code").toString(), "1");
    EXPECT_EQ(sandbox.caCertificates().size(), 1);
}

} // namespace
