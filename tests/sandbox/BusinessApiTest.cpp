/*
 * Drives the sandbox's business API with a Client and a demo Session that SetUp signs in. The
 * tests cover the common response envelope, the header and session checks, two devices sharing one
 * account, SMS codes for binding and changing a phone, settings changed through the control side,
 * and gzip log uploads. Each test reads back the sandbox's merchant records, stored uploads or
 * last SMS code to see what a call changed. The last test sits outside the anonymous namespace but
 * uses the same fixture.
 */
#include "SandboxClient.h"

#include "kit/core/Compress.h"

#include <gtest/gtest.h>

#include <functional>

using kit::test::SandboxProcess;
using namespace sandboxtest;

namespace {

class BusinessApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sandbox must be running before the sign-in; an empty userId means the sign-in failed
        // and the test stops here.
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        demo = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword());
        ASSERT_FALSE(demo.userId.isEmpty());
    }

    // A merchant without a bound phone, signed in.
    Session unboundMerchant()
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value; an empty object means the merchant was not added.
        const QJsonObject m = sandbox.addMerchant({{"userName", "fresh"}, {"password", "pw-fresh"}});
        EXPECT_FALSE(m.isEmpty());
        return client.signIn("fresh", "pw-fresh", "device-F");
    }

    SandboxProcess sandbox;
    Client client{sandbox};
    Session demo;
};

TEST_F(BusinessApi, EveryCallAnswersItsEnvelopeWithTheVersionHeaderAndTheDeviceToken)
{
    // Each row pairs a call with a check of its data part; the envelope checks in the loop below
    // apply to every row.
    struct Row {
        const char *name;
        std::function<Answer()> call;
        std::function<void(const QJsonObject &data)> check;
    } rows[] = {
        {"initial configuration", [&] { return client.apiPost("/app/global/params", {}, &demo); },
         [](const QJsonObject &d) {
             // The default of -1 makes a missing key fail against 0 instead of passing as a
             // default 0.
             EXPECT_EQ(d.value("kstAlertResult").toObject().value("expireState").toInt(-1), 0);
             EXPECT_EQ(d.value("userPhoneResult").toObject().value("status").toInt(-1), 0);
             EXPECT_EQ(d.value("userPhoneResult").toObject().value("userPhone").toString(), SandboxProcess::demoPhone());
             EXPECT_EQ(d.value("isIncrementalPull").toInt(-1), 0);
         }},
        {"push token", [&] { return client.apiPost("/app/global/params", {{"deviceId", "tok-9"}}, &demo); },
         [](const QJsonObject &d) { EXPECT_EQ(d.value("status").toInt(-1), 0); }},
        {"version check", [&] { return client.apiGet("/app/getversion/ios?platform=2", &demo); },
         [](const QJsonObject &d) { EXPECT_EQ(d.value("version").toString(), "1"); }},
        {"foreground report", [&] { return client.apiPost("/app/appEnterForeground", {}, &demo); },
         [](const QJsonObject &d) { EXPECT_EQ(d.value("status").toInt(-1), 0); }},
        {"code to the bound phone", [&] { return client.apiGet("/api/sendCode?mobile=" + SandboxProcess::demoPhone(), &demo); },
         [](const QJsonObject &d) { EXPECT_EQ(d.value("status").toInt(-1), 0); }},
    };
    // ASSERT on HTTP 200 stops the whole test at the first failing row; each answer must then
    // carry version "1", envelope status "0", result.other, demo's own token and loginFlag 0.
    for (const Row &r : rows) {
        const Answer a = r.call();
        ASSERT_EQ(a.status, 200) << r.name;
        EXPECT_EQ(a.headers.value("version"), "1") << r.name;
        const QJsonObject env = a.json();
        EXPECT_EQ(env.value("status").toString(), "0") << r.name;
        EXPECT_TRUE(env.value("result").toObject().contains("other")) << r.name;
        EXPECT_EQ(env.value("token").toString(), demo.token) << r.name;
        EXPECT_EQ(env.value("loginFlag").toInt(-1), 0) << r.name;
        r.check(a.data());
    }
    // Side effects of the rows: the push-token row stored tok-9 first, and the foreground row, the
    // only one calling appEnterForeground, counted exactly one report.
    const QJsonObject m = sandbox.merchant(demo.userId);
    EXPECT_EQ(m.value("pushTokens").toArray().first().toString(), "tok-9");
    EXPECT_EQ(m.value("foregroundReports").toInt(), 1);
}

TEST_F(BusinessApi, ChecksTheCommonHeadersAndTheSignIn)
{
    // status reads the envelope's string status; dataStatus reads the data part's integer status,
    // where a rejected session shows as 2001.
    auto status = [](const Answer &a) { return a.json().value("status").toString(); };
    auto dataStatus = [](const Answer &a) { return a.data().value("status").toInt(-1); };
    const QUrl url(sandbox.api().toString() + "/app/appEnterForeground");

    // commonHeaders gives the headers of a signed-in call; dropping UUID, or setting platform to
    // "1", must turn the envelope status to "1".
    QMap<QByteArray, QByteArray> missing = Client::commonHeaders(&demo);
    missing.remove("UUID");
    EXPECT_EQ(status(client.postForm(url, {}, missing)), "1");
    QMap<QByteArray, QByteArray> otherPlatform = Client::commonHeaders(&demo);
    otherPlatform["platform"] = "1";
    EXPECT_EQ(status(client.postForm(url, {}, otherPlatform)), "1");

    Session stranger = demo;
    // A ppu the server never issued is rejected with 2001 in the data part.
    stranger.ppu = "UID=10001&TT=forged";
    EXPECT_EQ(dataStatus(client.apiPost("/app/appEnterForeground", {}, &stranger)), 2001);
    // A real ppu paired with another merchant's userId is rejected the same way.
    Session otherUser = demo;
    otherUser.userId = "10002"; // a real merchant, but not the one this ppu names
    EXPECT_EQ(dataStatus(client.apiPost("/app/appEnterForeground", {}, &otherUser)), 2001);
    // Calls open to anyone still want the headers, even empty.
    EXPECT_EQ(status(client.apiGet("/app/getversion/ios?platform=2", nullptr)), "0");

    // Routes are bound to their method and path: GET on a POST route gives HTTP 405, and an
    // unknown path gives 404.
    EXPECT_EQ(client.apiGet("/app/appEnterForeground", &demo).status, 405);
    EXPECT_EQ(client.apiGet("/app/nothing", &demo).status, 404);
}

TEST_F(BusinessApi, ASecondDeviceTakesOverAndLogoutEndsTheSession)
{
    // Signing in again on device-B must give a new token, different from demo's.
    const Session second = client.signIn(SandboxProcess::demoUserName(), SandboxProcess::demoPassword(), "device-B");
    ASSERT_FALSE(second.token.isEmpty());
    ASSERT_NE(second.token, demo.token);
    // The first device still has a session, but sees the other device's token.
    const Answer first = client.apiPost("/app/appEnterForeground", {}, &demo);
    // The first device's call still succeeds, but the envelope reports device-B's token.
    EXPECT_EQ(first.json().value("token").toString(), second.token);

    // A stale device's logout ends its own session only.
    EXPECT_EQ(client.apiGet("/api/logout?loginToken=" + encode(demo.token), &demo).data().value("status").toInt(-1), 0);
    // After demo's logout its own session gets 2001, while the second device still gets its own
    // token back.
    EXPECT_EQ(client.apiPost("/app/appEnterForeground", {}, &demo).data().value("status").toInt(-1), 2001);
    EXPECT_EQ(client.apiPost("/app/appEnterForeground", {}, &second).json().value("token").toString(), second.token);

    // The answer to this logout is not checked; the 2001 that follows and hasAccessToken being
    // false show the session is gone.
    client.apiGet("/api/logout?loginToken=" + encode(second.token), &second);
    EXPECT_EQ(client.apiPost("/app/appEnterForeground", {}, &second).data().value("status").toInt(-1), 2001);
    EXPECT_FALSE(sandbox.merchant(demo.userId).value("hasAccessToken").toBool());
}

TEST_F(BusinessApi, SendsCodesOnlyToTheBoundNumberAndChangesItWithOne)
{
    auto result = [](const Answer &a) { return a.data().value("status").toInt(-1); };
    const QString bound = SandboxProcess::demoPhone();
    // A number other than the bound one gets status 1, and no SMS code is recorded at all.
    EXPECT_EQ(result(client.apiGet("/api/sendCode?mobile=13912345678", &demo)), 1);
    EXPECT_TRUE(sandbox.lastSmsCode().isEmpty());
    EXPECT_EQ(result(client.apiGet("/api/sendCode?mobile=" + bound, &demo)), 0);
    // The code sent to the bound number must be six characters long.
    const QString code = sandbox.lastSmsCode(bound);
    ASSERT_EQ(code.size(), 6);
    // Always differs from the real code: "111111" is used only when the real one is "000000".
    const QString wrong = code == "000000" ? "111111" : "000000";

    // Calls updatePhoneNumber with the new number, the old number and a code; the data status is 0
    // when the change is accepted.
    auto change = [&](const QString &to, const QString &old, const QString &c) {
        return result(client.apiGet("/api/updatePhoneNumber?mobile=" + to + "&oldPhone=" + old + "&code=" + c, &demo));
    };
    EXPECT_EQ(change("13912345678", bound, wrong), 1);
    EXPECT_EQ(change("13912345678", "13700000000", code), 1); // not the bound number
    EXPECT_EQ(change("23912345678", bound, code), 1);         // not a mobile number
    EXPECT_EQ(change("13912345678", bound, code), 0);
    // Only the accepted change is stored on the merchant.
    EXPECT_EQ(sandbox.merchant(demo.userId).value("phone").toString(), "13912345678");
    EXPECT_EQ(change("13800000001", "13912345678", code), 1); // a code counts once
}

TEST_F(BusinessApi, BindsAFirstNumberWithTheCodeSentToIt)
{
    auto result = [](const Answer &a) { return a.data().value("status").toInt(-1); };
    const Session fresh = unboundMerchant();
    ASSERT_FALSE(fresh.userId.isEmpty());
    // A merchant without a phone gets userPhoneResult status 1, where demo gets 0.
    EXPECT_EQ(client.apiPost("/app/global/params", {}, &fresh).data().value("userPhoneResult").toObject().value("status").toInt(), 1);

    // A number bound to someone else gets no code.
    EXPECT_EQ(result(client.apiGet("/api/sendCode?mobile=" + SandboxProcess::demoPhone(), &fresh)), 1);
    EXPECT_EQ(result(client.apiGet("/api/sendCode?mobile=15011112222", &fresh)), 0);
    const QString code = sandbox.lastSmsCode("15011112222");
    // The wrong code differs from the real one in its first digit only: it becomes 9, or 1 when
    // already 9, so "123456" is sent as "923456".
    EXPECT_EQ(result(client.apiGet("/api/validate?mobile=15011112222&code=" + QString(code).replace(0, 1, code[0] == '9' ? "1" : "9"), &fresh)), 1);
    EXPECT_EQ(result(client.apiGet("/api/validate?mobile=15011112222&code=" + code, &fresh)), 0);

    // After a successful validate, the configuration reports the newly bound number.
    const QJsonObject config = client.apiPost("/app/global/params", {}, &fresh).data();
    EXPECT_EQ(config.value("userPhoneResult").toObject().value("userPhone").toString(), "15011112222");
    // A second binding is refused.
    EXPECT_EQ(result(client.apiGet("/api/validate?mobile=15011112222&code=" + code, &fresh)), 1);
}

TEST_F(BusinessApi, SettingsChangeTheVersionHeaderAndTheInitialConfiguration)
{
    // latestBuild 5 with forceUpdate makes the version header "5F", incrementalPull turns
    // isIncrementalPull to 1, and getversion reports "5" with no F; a non-numeric build is refused
    // with HTTP 400.
    ASSERT_TRUE(sandbox.updateSettings({{"latestBuild", 5}, {"forceUpdate", true}, {"incrementalPull", true}}));
    const Answer a = client.apiPost("/app/global/params", {}, &demo);
    EXPECT_EQ(a.headers.value("version"), "5F");
    EXPECT_EQ(a.data().value("isIncrementalPull").toInt(), 1);
    EXPECT_EQ(client.apiGet("/app/getversion/ios?platform=2", nullptr).data().value("version").toString(), "5");
    EXPECT_EQ(sandbox.controlPost("/settings", {{"latestBuild", "five"}}).status, 400);

    // A merchant created with kstExpired gets expireState 1 and a non-empty message in its
    // configuration.
    ASSERT_FALSE(sandbox.addMerchant({{"userName", "lapsed"}, {"password", "pw"}, {"kstExpired", true}}).isEmpty());
    const Session s = client.signIn("lapsed", "pw");
    const QJsonObject kst = client.apiPost("/app/global/params", {}, &s).data().value("kstAlertResult").toObject();
    EXPECT_EQ(kst.value("expireState").toInt(), 1);
    EXPECT_FALSE(kst.value("msg").toString().isEmpty());
}

TEST_F(BusinessApi, LogUploadInflatesAndKeepsWhatItGot)
{
    // The records text ends with a comma before the closing bracket; the stored data must equal it
    // byte for byte, yet two parsed records are expected.
    const QByteArray records = R"([{"co":"293","sa":"10001"},{"co":"357","sa":"10001"},])";
    const QByteArray common = "{\n    \"ca\": \"appstore\",\n    \"cn\": \"13800138000\"\n}\n";
    // Each field is gzip-compressed and then Base64-encoded; t is passed through as "0".
    const Answer a = client.apiPost("/log/upload",
                                    {{"data", QString::fromLatin1(kit::gzip(records).toBase64())},
                                     {"common", QString::fromLatin1(kit::gzip(common).toBase64())},
                                     {"t", "0"}},
                                    &demo);
    EXPECT_EQ(a.json().value("status").toString(), "0");
    EXPECT_EQ(a.data().value("status").toInt(-1), 0);

    // The sandbox keeps each accepted upload: the inflated data, its parsed records, the parsed
    // common object, the session's userId and t.
    const QJsonArray uploads = sandbox.uploads();
    ASSERT_EQ(uploads.size(), 1);
    const QJsonObject u = uploads.first().toObject();
    EXPECT_EQ(u.value("data").toString().toUtf8(), records);
    EXPECT_EQ(u.value("records").toArray().size(), 2);
    EXPECT_EQ(u.value("records").toArray().at(1).toObject().value("co").toString(), "357");
    EXPECT_EQ(u.value("common").toObject().value("cn").toString(), "13800138000");
    EXPECT_EQ(u.value("userId").toString(), demo.userId);
    EXPECT_EQ(u.value("t").toString(), "0");

    // Not gzip, or not Base64: refused, nothing kept.
    for (const QString &bad : {QStringLiteral("bm90IGd6aXA="), QStringLiteral("%%%")}) {
        const Answer r = client.apiPost("/log/upload", {{"data", bad}, {"common", bad}, {"t", "0"}}, &demo);
        EXPECT_EQ(r.json().value("status").toString(), "1") << qPrintable(bad);
    }
    // The refused uploads added nothing, so the count stays at one.
    EXPECT_EQ(sandbox.uploads().size(), 1);
}

} // namespace

TEST_F(BusinessApi, ASessionOpenedFromTheControlEndpointSignsInLikeBothSignIns)
{
    // The control endpoint opens a session for a merchant id and returns its userId, ppu and
    // token; an unknown id returns an empty object.
    const QJsonObject opened = sandbox.openSession(SandboxProcess::demoUserId());
    ASSERT_FALSE(opened.value("ppu").toString().isEmpty());
    // Aggregate initialisation fills Session's members in declaration order, so this order of
    // values has to follow it.
    const Session session{opened.value("userId").toString(), opened.value("ppu").toString(),
                          opened.value("token").toString(), QStringLiteral("device-C")};
    EXPECT_EQ(session.userId, SandboxProcess::demoUserId());

    const Answer a = client.apiPost("/app/appEnterForeground", {}, &session);
    EXPECT_EQ(a.json().value("status").toString(), "0");
    EXPECT_EQ(a.json().value("token").toString(), session.token);
    // The device signed in before now sees another device's token.
    EXPECT_NE(client.apiPost("/app/appEnterForeground", {}, &demo).json().value("token").toString(), demo.token);
    // An unknown merchant id gives an empty object.
    EXPECT_TRUE(sandbox.openSession("no-such-merchant").isEmpty());
}
