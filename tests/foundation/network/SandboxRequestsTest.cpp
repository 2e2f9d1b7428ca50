/*
 * Drives real data sources against a local sandbox server process and checks what went over the
 * wire, using the sandbox's request log and merchant records, and what reached the delegate.
 * Before each test the fixture starts the sandbox, points the app's servers at it, sets the
 * sandbox's latest build to this app's build number and launches. signInAs then puts a sandbox
 * session into the user history, so later calls carry its headers. run starts one data source and
 * waits until the shared recording delegate's outcome count passes the last value seen, so any
 * start made outside run must bring answered up to date by hand.
 */
#include "NetworkFixture.h"

#include "foundation/account/ZQLogoutDataSource.h"
#include "foundation/network/ZQBidUpdatePhoneDataSource.h"
#include "foundation/network/ZQBiddingGetValidateCodeDataSource.h"
#include "foundation/network/ZQBiddingPhoneBinddingDataSource.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "kit/core/Bundle.h"
#include "kit/net/NetError.h"
#include "support/SandboxProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using kit::test::SandboxProcess;

namespace {

class SandboxRequests : public NetworkTest {
protected:
    // The sandbox must be running before useSandbox can point the servers at it. latestBuild is
    // written before launch, so every request is judged against this app's own build. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        useSandbox(sandbox);
        ASSERT_TRUE(sandbox.updateSettings({{"latestBuild", build}}));
        launch();
    }

    // The merchant signed in on this device, as the login manager leaves it.
    QJsonObject signInAs(const QString &userId)
    {
        // A failed or empty session only records a failure here; the caller goes on with whatever
        // values it holds.
        const QJsonObject session = sandbox.openSession(userId);
        EXPECT_FALSE(session.isEmpty());
        // The session's ppu and token go into the user history the way a login leaves them, so the
        // network layer's header fields pick them up.
        manager->userHistory()->changeLoginWithUser(makeUser(userId, session.value("ppu").toString()));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
        return session;
    }

    // Starts a data source of type T with a recording delegate and waits for its answer.
    template <class T, class Start>
    std::shared_ptr<T> run(Start start)
    {
        // answered holds the outcome count from the previous run, so waiting for outcomes above it
        // waits for this start's own answer and not an earlier one.
        auto ds = kit::make<T>(delegate);
        start(*ds);
        EXPECT_TRUE(kit::test::waitFor([&] { return delegate->outcomes > answered; }));
        // Brought up to date so the next run waits for a fresh outcome; a timeout only fails the
        // expectation, and the data source is still returned.
        answered = delegate->outcomes;
        return ds;
    }
    // The foreground report is the probe call for the fault and request-id tests, since the
    // sandbox counts it on the merchant record.
    std::shared_ptr<TestDataSource> foreground()
    {
        return run<TestDataSource>([](TestDataSource &ds) {
            ds.startWith(ZQBiddingURLProxy::appEnterForegroundActive(), EZQNetworkCallPhoneTag, 1);
        });
    }

    // The sandbox's record of the last call to `path`.
    QJsonObject lastRequest(const QString &path)
    {
        QJsonObject found;
        // The scan runs to the end, so the latest record for the path wins; no match gives an
        // empty object, and every lookup on it comes back empty.
        for (const QJsonValue &r : sandbox.requests()) {
            if (r.toObject().value("path").toString() == path) found = r.toObject();
        }
        return found;
    }
    // The parsed response's top-level data entry, where the server's status, msg and payload sit.
    static QVariant resultData(const OVDataSource &ds) { return kit::lookup(ds.data(), QStringLiteral("data")); }

    // The build as an integer, so the version fault rows can use build and build + 1.
    const qint64 build = kit::integerValue(kit::Bundle::buildNumber());
    SandboxProcess sandbox;
    // One delegate shared by every run in a test; its outcomes counter is what run compares with
    // answered.
    std::shared_ptr<RecordingDataSourceDelegate> delegate = std::make_shared<RecordingDataSourceDelegate>();
    int answered = 0;
};

} // namespace

TEST_F(SandboxRequests, AGetAndAFormPostCarryTheCommonHeaderFields)
{
    // Signed out: the header fields go out empty, and calls open to anyone still work.
    auto check = run<TestDataSource>([](TestDataSource &ds) {
        // Signed out, so ppu and userid are expected to be present but empty strings, not absent.
        ds.startWith(ZQBiddingURLProxy::initializeUpDateAppVersionUrl(), EZQNetworkUpdateAppTag);
    });
    ASSERT_EQ(delegate->events.last(), "finish") << delegate->error.localizedDescription.toStdString();
    // The sandbox answers the version query with the latestBuild that SetUp wrote, so the version
    // equals this build.
    EXPECT_EQ(kit::lookup(resultData(*check), "version").toString(), QString::number(build));
    QJsonObject sent = lastRequest("/app/getversion/ios");
    QJsonObject headers = sent.value("headers").toObject();
    EXPECT_EQ(sent.value("method").toString(), "GET");
    // The platform goes out twice, as a query parameter built into the address and as a header.
    EXPECT_EQ(sent.value("query").toObject().value("platform").toString(), "2");
    EXPECT_EQ(headers.value("ppu"), QJsonValue(""));
    EXPECT_EQ(headers.value("userid"), QJsonValue(""));
    EXPECT_EQ(headers.value("platform").toString(), "2");
    EXPECT_EQ(headers.value("version").toString(), kit::Bundle::buildNumber());
    EXPECT_EQ(headers.value("uuid").toString(), OVUDIDUtil::UDID());

    // Signed in: the merchant's sign-in value and id, and the form fields.
    const QJsonObject session = signInAs(SandboxProcess::demoUserId());
    run<TestDataSource>([](TestDataSource &ds) {
        // The device id holds a plus and a space, so the form check below shows both survive form
        // encoding unchanged.
        ds.startWith(ZQBiddingURLProxy::initAppConfig(), EZQNetworkSavePushTokenTag, 1, {{"deviceId", "push+token 1"}});
    });
    ASSERT_EQ(delegate->events.last(), "finish") << delegate->error.localizedDescription.toStdString();
    sent = lastRequest("/app/global/params");
    headers = sent.value("headers").toObject();
    EXPECT_EQ(sent.value("method").toString(), "POST");
    EXPECT_EQ(sent.value("form").toObject().value("deviceId").toString(), "push+token 1");
    EXPECT_EQ(headers.value("ppu").toString(), session.value("ppu").toString());
    EXPECT_EQ(headers.value("userid").toString(), SandboxProcess::demoUserId());
    // The token was also stored on the merchant record, which shows the server accepted the form
    // and did not only log it.
    EXPECT_EQ(sandbox.merchant(SandboxProcess::demoUserId()).value("pushTokens").toArray().first().toString(), "push+token 1");
}

TEST_F(SandboxRequests, EachInjectedFaultReachesTheDelegate)
{
    signInAs(SandboxProcess::demoUserId());
    const QString path = QStringLiteral("/app/appEnterForeground");
    // One row per fault: the sandbox fault kind and its argument, then the expected error domain,
    // code and text. An empty domain means the call must finish. A null text, as in the malformed
    // row, skips the text check.
    const struct {
        const char *kind;
        QString value;
        QString domain; // empty: a success
        qint64 code;
        QString text;
    } rows[] = {
        {"http", {}, ZQERRORDOMAIN, 500, QStringLiteral("服务器内部错误")},
        {"http", "404", ZQERRORDOMAIN, 404, QStringLiteral("未知错误")},
        {"malformed", {}, kit::kNetworkErrorDomain, kit::NetError::CannotParseResponse, {}},
        {"empty", {}, ZQERRORDOMAIN, 200, QStringLiteral("未知错误")},
        {"status", "3", ZQERRORDOMAIN, 3, QStringLiteral("余额不足")},
        {"expired", {}, ZQERRORDOMAIN, 2001, QStringLiteral("ppu过期")},
        {"otherDevice", {}, ZQERRORDOMAIN, 2000, QStringLiteral("多设备登录异常，请稍后重新尝试。")},
        {"version", QString::number(build + 1) + "F", ZQERRORDOMAIN, 2002, QStringLiteral("app不是最新版本")},
        {"version", QString::number(build), {}, 0, {}},
        {"slow", "200", {}, 0, {}},
    };
    // The status row expects back the same text that is passed as the last argument of
    // injectFault.
    for (const auto &r : rows) {
        // Tags any failure with the row's kind and value, because all rows run in one test.
        SCOPED_TRACE(std::string(r.kind) + " " + r.value.toStdString());
        ASSERT_GT(sandbox.injectFault(r.kind, r.value, path, 1, QStringLiteral("余额不足")), 0);
        // The foreground call is where the injected fault lands; run waits for its answer before
        // the checks.
        foreground();
        if (r.domain.isEmpty()) {
            EXPECT_EQ(delegate->events.last(), "finish") << delegate->error.localizedDescription.toStdString();
            continue;
        }
        ASSERT_EQ(delegate->events.last(), "failed");
        EXPECT_EQ(delegate->error.domain, r.domain);
        EXPECT_EQ(delegate->error.code, r.code);
        if (!r.text.isNull()) {
            EXPECT_EQ(delegate->error.localizedDescription, r.text);
        }
        // The version row must also carry forceUpdate in userInfo, besides its code.
        if (r.code == 2002) {
            EXPECT_TRUE(delegate->error.userInfo.value("forceUpdate").toBool());
        }
    }

    // Dropped connections (also the transport's own retry on a reused connection).
    ASSERT_GT(sandbox.injectFault("drop", {}, path, 0), 0);
    foreground();
    // Faults are cleared as soon as this answer is in, before the checks.
    ASSERT_TRUE(sandbox.clearFaults());
    EXPECT_EQ(delegate->events.last(), "failed");
    EXPECT_EQ(delegate->error.domain, kit::kNetworkErrorDomain);
    EXPECT_EQ(delegate->error.code, kit::NetError::ConnectionLost);
}

TEST_F(SandboxRequests, ADataSourceReleasedWhileItsCallRunsIsStillAnsweredAndParsed)
{
    signInAs(SandboxProcess::demoUserId());
    // A 300 delay keeps the call in flight long enough to release the data source first.
    ASSERT_GT(sandbox.injectFault("slow", "300", "/app/appEnterForeground"), 0);
    auto ds = kit::make<TestDataSource>(delegate);
    std::weak_ptr<TestDataSource> watch = ds;
    ds->startWith(ZQBiddingURLProxy::appEnterForegroundActive(), EZQNetworkCallPhoneTag, 1);
    // Dropping the test's only shared_ptr does not destroy the data source; the weak_ptr shows
    // something else still holds it while the call runs.
    ds.reset();
    EXPECT_FALSE(watch.expired());
    // The test waits on answered() and not on run, because the data source was started directly.
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->answered(); }));
    // Exactly these two events arrive: a release must not turn into a cancel.
    EXPECT_EQ(delegate->events, QStringList({"willStart", "finish"}));
    EXPECT_EQ(kit::integerValue(kit::lookupPath(delegate->data, {"data", "status"})), 0);
    EXPECT_EQ(sandbox.merchant(SandboxProcess::demoUserId()).value("foregroundReports").toInt(), 1);
    // Only after queued events are processed does the last owner let go, so the data source lives
    // until its answer has been delivered.
    kit::test::drainEvents();
    EXPECT_TRUE(watch.expired());
}

TEST_F(SandboxRequests, TheAccountServerAnswersOverTrustedTls)
{
    // An unknown key gets the account server's own refusal, code 1 with its message. That answer
    // can only arrive once the TLS connection to that server is accepted.
    run<ZQPassportValidateCodeDataSource>([](ZQPassportValidateCodeDataSource &ds) { ds.passportValidateCode("no-such-key"); });
    ASSERT_EQ(delegate->events.last(), "failed");
    EXPECT_EQ(delegate->error, appError(1, QStringLiteral("验证码已失效")));
}

TEST_F(SandboxRequests, ThePhoneCalls)
{
    // A new merchant with no phone on record, so binding starts from nothing.
    const QJsonObject merchant = sandbox.addMerchant({{"userName", "phoneless"}, {"password", "pw-1"}});
    const QString userId = merchant.value("userId").toString();
    ASSERT_FALSE(userId.isEmpty());
    signInAs(userId);
    const QString first = QStringLiteral("13912345678");
    const QString second = QStringLiteral("13712345678");

    auto sendCode = [&](const QString &mobile) {
        return run<ZQBiddingGetValidateCodeDataSource>([&](ZQBiddingGetValidateCodeDataSource &ds) { ds.sendValidateCodeToPhone(mobile); });
    };
    auto codeSource = sendCode(first);
    EXPECT_EQ(codeSource->networkTag(), EZQNetworkGetValidateCodeTag);
    // The code request is not cancelled when its data source is released.
    EXPECT_FALSE(codeSource->request()->autoCancelWhenRelease());
    EXPECT_EQ(kit::integerValue(kit::lookup(resultData(*codeSource), "status")), 0);
    // The sandbox keeps the code it would have texted; it must be six characters.
    const QString code = sandbox.lastSmsCode(first);
    ASSERT_EQ(code.size(), 6);

    // A wrong code is the server's refusal inside a good envelope.
    auto refused = run<ZQBiddingPhoneBinddingDataSource>([&](ZQBiddingPhoneBinddingDataSource &ds) { ds.postWithPhone(first, "000000"); });
    EXPECT_EQ(delegate->events.last(), "finish");
    EXPECT_NE(kit::integerValue(kit::lookup(resultData(*refused), "status")), 0);
    EXPECT_EQ(kit::lookup(resultData(*refused), "msg").toString(), QStringLiteral("验证码错误"));

    auto bind = run<ZQBiddingPhoneBinddingDataSource>([&](ZQBiddingPhoneBinddingDataSource &ds) { ds.postWithPhone(first, code); });
    EXPECT_EQ(bind->networkTag(), EZQNetworkValidateTag);
    EXPECT_EQ(kit::integerValue(kit::lookup(resultData(*bind), "status")), 0);
    EXPECT_EQ(sandbox.merchant(userId).value("phone").toString(), first);

    // The screen that asks for the change goes away at once: the change still happens.
    sendCode(first);
    const QString code2 = sandbox.lastSmsCode(first);
    // A separate delegate stands for the screen, so the fixture's delegate and answered are left
    // alone.
    auto screen = std::make_shared<RecordingDataSourceDelegate>();
    auto change = kit::make<ZQBidUpdatePhoneDataSource>(screen);
    std::weak_ptr<ZQBidUpdatePhoneDataSource> watch = change;
    change->postWithNewPhone(second, first, code2);
    EXPECT_EQ(change->networkTag(), EZQNetworkUpdatePhoneTag);
    // The query values follow the order mobile, oldPhone, code.
    EXPECT_EQ(change->request()->requestURL(),
              ZQBiddingURLProxy::host() + "/api/updatePhoneNumber?mobile=" + second + "&oldPhone=" + first + "&code=" + code2);
    // Both the screen and the data source are released at once. Expiry of the weak_ptr is the
    // signal that the call has run to its end.
    change.reset();
    screen.reset();
    ASSERT_TRUE(kit::test::waitFor([&] { return watch.expired(); }));
    EXPECT_EQ(sandbox.merchant(userId).value("phone").toString(), second);
    const QJsonObject query = lastRequest("/api/updatePhoneNumber").value("query").toObject();
    EXPECT_EQ(query.value("mobile").toString(), second);
    EXPECT_EQ(query.value("oldPhone").toString(), first);
}

// The calls that change the server's state name every start of theirs with a request id of its
// own, the same on each of the network layer's repeats, so the server serves each once.
TEST_F(SandboxRequests, CallsThatChangeStateCarryARequestIdOfTheirOwn)
{
    const QString userId = SandboxProcess::demoUserId();
    signInAs(userId);
    // The same data source is started twice, waiting on isExecuting between starts, so run's
    // counter is not used.
    auto bind = kit::make<ZQBiddingPhoneBinddingDataSource>(delegate);
    bind->postWithPhone(QStringLiteral("13912345678"), QStringLiteral("000000"));
    ASSERT_TRUE(kit::test::waitFor([&] { return !bind->isExecuting(); }));
    bind->postWithPhone(QStringLiteral("13912345678"), QStringLiteral("111111")); // a second try of the screen
    ASSERT_TRUE(kit::test::waitFor([&] { return !bind->isExecuting(); }));
    // Catches answered up with both answers, so the next run waits for its own outcome.
    answered = delegate->outcomes;
    run<ZQBidUpdatePhoneDataSource>([](ZQBidUpdatePhoneDataSource &ds) {
        ds.postWithNewPhone(QStringLiteral("13712345678"), QStringLiteral("13912345678"), QStringLiteral("000000"));
    });
    foreground();
    // The logout's user id is set before the start so the call names the user.
    run<ZQLogoutDataSource>([&](ZQLogoutDataSource &ds) {
        ds.setUserId(userId);
        ds.startLogout();
    });

    QStringList ids;
    // Two validate starts, one phone change and one logout must give four ids, all different. The
    // foreground report must carry none.
    for (const QJsonValue &r : sandbox.requests()) {
        const QString path = r.toObject().value("path").toString();
        const QString id = r.toObject().value("headers").toObject().value("requestid").toString();
        if (path == "/app/appEnterForeground") {
            EXPECT_TRUE(id.isEmpty()) << "a call that changes nothing needs none";
        } else if (path == "/api/validate" || path == "/api/updatePhoneNumber" || path == "/api/logout") {
            EXPECT_FALSE(id.isEmpty()) << path.toStdString();
            EXPECT_FALSE(ids.contains(id)) << path.toStdString() << ": every start has its own";
            ids << id;
        }
    }
    EXPECT_EQ(ids.size(), 4);
}
