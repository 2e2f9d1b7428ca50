/*
 * Runs the login manager against a sandbox server process. Each test starts the sandbox, points
 * the network layer at it, launches, and catches every debug line through a sink. The passport and
 * business helpers drive the two sign-in steps and wait for their callbacks. lastForm reads back
 * what the sandbox received, so a test can check both what was sent and what ended up in memory,
 * the keychain, the archive and the usage log. One test follows a sign-in, relaunch and sign-out;
 * the other walks the captcha path after repeated wrong passwords.
 */
#include "LoginFixture.h"
#include "foundation/account/ZQLoginPassportDataSource.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "kit/core/Debug.h"
#include "kit/security/Keychain.h"
#include "support/SandboxProcess.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using kit::test::SandboxProcess;

namespace {

class LoginSandbox : public LoginTest {
protected:
    // The order matters: the sandbox must run before useSandbox points requests at it, and launch
    // comes after so the launched state talks to the sandbox. A failed start stops the test and
    // prints the sandbox's error text.
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        useSandbox(sandbox);
        launch();
        // Debug output is switched on only after the first launch, so debugLines holds what the
        // test's own calls and later launches print.
        kit::setDebugEnabled(true);
        kit::setDebugSink([this](const QString &line) { debugLines << line; });
    }
    void TearDown() override
    {
        // The sink captures this, so it is cleared here, before the fixture and its debugLines go
        // away.
        kit::setDebugSink(nullptr);
        kit::setDebugEnabled(false);
    }

    // The form of the last request to `path`.
    QJsonObject lastForm(const QString &path)
    {
        // Every matching request overwrites form, so the last one wins; with no request to path
        // the result is an empty object.
        QJsonObject form;
        for (const QJsonValue &r : sandbox.requests())
            if (r.toObject().value("path").toString() == path) form = r.toObject().value("form").toObject();
        return form;
    }

    SandboxProcess sandbox;
    QStringList debugLines;
};

} // namespace

TEST_F(LoginSandbox, SignsInAtBothServersAndOutWithoutAPage)
{
    // Set before the business sign-in, which sends it as deviceId (checked against the /api/login
    // form below).
    manager->globalSetting()->setPushToken("push-token-7");
    passport(SandboxProcess::demoUserName(), SandboxProcess::demoPassword());
    ASSERT_EQ(passports.size(), 1);
    ASSERT_FALSE(passports[0].error) << passports[0].error.localizedDescription.toStdString();
    EXPECT_EQ(listener->starts, 1);
    const QString ppu = kit::lookup(passports[0].data, "ppu").toString();
    EXPECT_FALSE(ppu.isEmpty());
    EXPECT_EQ(kit::lookup(passports[0].data, "userId"), SandboxProcess::demoUserId());

    // The form: the password only as the RSA cipher in hexadecimal, the client check value.
    const QJsonObject form = lastForm("/pso/domclientunionlogin");
    EXPECT_EQ(form.value("username").toString(), SandboxProcess::demoUserName());
    EXPECT_EQ(form.value("mid").toString(), OVUDIDUtil::UDID());
    EXPECT_EQ(form.value("vcode").toString(), ZQLoginPassportDataSource::checkValue("demo", OVUDIDUtil::UDID()));
    // 512 hexadecimal digits are 256 bytes of cipher; the loop at the end also checks that this
    // text never reaches a debug line.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{512}$").match(form.value("p3").toString()).hasMatch());
    // No captcha was asked for, so no captcha key is sent.
    EXPECT_FALSE(form.contains("vcodekey"));

    // The account is current; the password went to the keychain, not into the archive.
    auto user = manager->userHistory()->currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId(), SandboxProcess::demoUserId());
    EXPECT_EQ(user->userPPU(), ppu);
    EXPECT_EQ(user->userName(), "demo");
    EXPECT_EQ(kit::Keychain::shared()->read("belvix.password", SandboxProcess::demoUserId()), QByteArray("demo1234"));
    // The archive is searched as raw bytes, so the plain password fails the test in any encoding
    // that keeps ASCII bytes.
    QFile archive(ZQBiddingUserHistory::userHistoryPath());
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    EXPECT_FALSE(archive.readAll().contains("demo1234"));

    // Takes no credentials: the business sign-in works from the account the passport step just
    // made current.
    business();
    ASSERT_EQ(businesses.size(), 1);
    ASSERT_FALSE(businesses[0].error) << businesses[0].error.localizedDescription.toStdString();
    EXPECT_EQ(kit::lookup(businesses[0].data, "hasValidated"), false);
    // Compared as a whole object, so any extra field in the form also fails.
    EXPECT_EQ(lastForm("/api/login"), (QJsonObject{{"userId", "10001"}, {"deviceId", "push-token-7"}}));
    EXPECT_TRUE(sandbox.merchant("10001").value("hasAccessToken").toBool());

    // Stored, as a new launch reads it.
    launch();
    user = manager->userHistory()->currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userCompanyName(), "贝维克斯演示装饰有限公司");
    EXPECT_FALSE(user->userAccesstoken().isEmpty());
    EXPECT_FALSE(manager->needValidate());
    EXPECT_EQ(user->userPassword(), "demo1234");

    // One sign-in event, for the business sign-in.
    const auto events = loggedEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].value("co"), "293");
    EXPECT_EQ(events[0].value("sa"), "10001");
    EXPECT_EQ(events[0].value("userName"), "demo");
    EXPECT_EQ(events[0].value("loginState"), "1");
    EXPECT_FALSE(events[0].contains("failureReason"));

    // The server sign-out ends the single-device session; the local one clears the session.
    const QString token = user->userAccesstoken();
    // A null user id signs out the current account; the sandbox then drops the merchant's access
    // token.
    login->ZQLogoutWithUserId(QString(), collect(logouts));
    ASSERT_TRUE(kit::test::waitFor([&] { return !logouts.isEmpty(); }));
    EXPECT_FALSE(logouts[0].error);
    EXPECT_FALSE(sandbox.merchant("10001").value("hasAccessToken").toBool());
    // The local sign-out keeps the account in the history but empties its sign-in value and access
    // token.
    manager->logout();
    EXPECT_FALSE(manager->isLogin());
    ASSERT_FALSE(manager->userHistory()->userArray().isEmpty());
    EXPECT_TRUE(manager->userHistory()->userArray()[0]->userPPU().isEmpty());
    EXPECT_TRUE(manager->userHistory()->userArray()[0]->userAccesstoken().isEmpty());

    // Signed out, nothing is sent and the callback comes at once.
    login->ZQLogoutWithUserId(QString(), collect(logouts));
    // Counted right after the call without waiting, which shows the callback ran synchronously.
    EXPECT_EQ(logouts.size(), 2);

    // No secret ever reached a debug line.
    for (const QString &line : debugLines) {
        EXPECT_FALSE(line.contains(ppu)) << line.toStdString();
        EXPECT_FALSE(line.contains(token)) << line.toStdString();
        EXPECT_FALSE(line.contains("demo1234")) << line.toStdString();
        EXPECT_FALSE(line.contains(form.value("p3").toString())) << line.toStdString();
    }
    // Without this, an idle sink would let the loop above pass with nothing checked.
    EXPECT_FALSE(debugLines.isEmpty());
}

TEST_F(LoginSandbox, CaptchaAfterRepeatedFailures)
{
    // Three wrong passwords; each gets an ordinary failure through the callback.
    for (int i = 0; i < 3; ++i) passport("demo", "wrong-password");
    ASSERT_EQ(passports.size(), 3);
    EXPECT_EQ(passports[2].error.code, 1);
    EXPECT_EQ(passports[2].error.localizedDescription, "用户名或密码错误");

    // The server now wants a captcha: its picture is fetched, the callback is kept.
    passport("demo", "demo1234");
    // The callback count stays at 3; passport's wait ends because the listener received the
    // captcha picture instead.
    EXPECT_EQ(passports.size(), 3);
    ASSERT_EQ(listener->images.size(), 1);
    EXPECT_FALSE(QImage::fromData(listener->images[0]).isNull());
    const QJsonObject captcha = sandbox.lastCaptcha();
    EXPECT_EQ(login->vcodeKey(), captcha.value("key").toString());

    // A wrong captcha answer fails with its own code, and the form now carries the key the sandbox
    // issued.
    passport("demo", "demo1234", "zzzz");
    ASSERT_EQ(passports.size(), 4);
    EXPECT_EQ(passports[3].error.code, 786);
    EXPECT_EQ(lastForm("/pso/domclientunionlogin").value("vcodekey").toString(), captcha.value("key").toString());

    // The sandbox reports the right text, so this attempt signs in.
    passport("demo", "demo1234", captcha.value("text").toString());
    ASSERT_EQ(passports.size(), 5);
    EXPECT_FALSE(passports[4].error) << passports[4].error.localizedDescription.toStdString();
    EXPECT_TRUE(manager->isLogin());

    // Every failure but the captcha request was logged, without a user id.
    QList<QVariantMap> failures;
    for (const QVariantMap &e : loggedEvents())
        if (e.value("loginState") == "0") failures << e;
    // Three wrong passwords plus the wrong captcha; the request that only produced a captcha
    // picture is not counted.
    ASSERT_EQ(failures.size(), 4);
    EXPECT_EQ(failures[0].value("failureReason"), "用户名或密码错误");
    // No account was known yet, so the failure carries no merchant id.
    EXPECT_FALSE(failures[0].contains("sa"));
    EXPECT_EQ(failures[3].value("failureReason"), "图片验证码输入错误");
}
