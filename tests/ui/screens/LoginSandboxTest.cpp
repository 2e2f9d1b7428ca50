#include "ui/screens/ScreenFixture.h"

#include "ui/screens/ZQBiddingLoginViewController.h"

#include "foundation/account/ZQLoginManager.h"
#include "support/OfflineTransport.h"

#include <QTcpServer>

// The login screen driven through its widgets against the sandbox's account and business
// servers.
using namespace screentest;

namespace {

class LoginSandbox : public SandboxScreenTest {
protected:
    void SetUp() override
    {
        SandboxScreenTest::SetUp();
        login = kit::make<ZQBiddingLoginViewController>();
        show(login);
        kit::test::drainEvents(); // on screen before the merchant looks at it
        look();
    }
    // Types the account and taps the login button, as a merchant does.
    void signIn(const QString &name, const QString &password, const QString &captcha = QString())
    {
        type(login->userNameTextField(), name);
        type(login->passwordTextField(), password);
        if (!captcha.isEmpty()) type(login->passportValidCodeTextField(), captcha);
        tap(login->loginButton());
    }
    bool overlayUp() { return huds(&window) == QStringList{"正在登录..."}; }
    // Waits until the overlay is gone (every ending hides it).
    bool settled() { return kit::test::waitFor([&] { return huds(&window).isEmpty(); }); }
    bool sent(const QString &path)
    {
        for (const QJsonValue &r : sandbox.requests())
            if (r.toObject().value("path").toString() == path) return true;
        return false;
    }

    std::shared_ptr<ZQBiddingLoginViewController> login;
};

} // namespace

TEST_F(LoginSandbox, TheDemoAccountSignsInAndOpensTheRootPage)
{
    signIn(kit::test::SandboxProcess::demoUserName(), kit::test::SandboxProcess::demoPassword());
    EXPECT_TRUE(overlayUp()) << "up from the account server's request on";
    ASSERT_TRUE(settled());
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(shell->calls, (QStringList{"launchRoot", "makeRootVisible"})) << "the demo merchant has a phone";
    ASSERT_TRUE(manager->isLogin());
    EXPECT_EQ(manager->userHistory()->currentUser()->userId(), kit::test::SandboxProcess::demoUserId());
    ASSERT_TRUE(kit::test::waitFor([&] { return sent("/app/global/params"); })) << "the initial configuration";
}

TEST_F(LoginSandbox, AWrongPasswordIsSaidAndTheFieldsStay)
{
    signIn(kit::test::SandboxProcess::demoUserName(), QStringLiteral("wrong"));
    ASSERT_TRUE(settled());
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].message, "用户名或密码错误");
    EXPECT_EQ(login->userNameTextField()->text(), "demo");
    EXPECT_EQ(login->passwordTextField()->text(), "wrong");
    EXPECT_TRUE(shell->calls.isEmpty());
    EXPECT_FALSE(manager->isLogin());
}

TEST_F(LoginSandbox, TheCaptchaPathShowsTheRowRefusesAWrongCaptchaAndPassesTheRightOne)
{
    const QJsonObject merchant = sandbox.addMerchant(
        {{"userName", "wang"}, {"password", "secret99"}, {"phone", "13912345678"}, {"captchaAlways", true}});
    ASSERT_FALSE(merchant.isEmpty());

    // The account server asks for a captcha: no alert; the picture comes and the row shows.
    signIn(QStringLiteral("wang"), QStringLiteral("secret99"));
    ASSERT_TRUE(kit::test::waitFor([&] { return login->isCaptchaShown(); }));
    EXPECT_TRUE(huds(&window).isEmpty());
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(login->loginButtonTopConstraint()->constant(), 68);
    const kit::Image picture = login->validCodeImageButton()->backgroundImage();
    EXPECT_FALSE(picture.isNull());
    EXPECT_FALSE(picture == kit::Image::named("picVCode")) << "the server's picture";
    const QString text = sandbox.lastCaptcha().value("text").toString();
    ASSERT_FALSE(text.isEmpty());

    // A wrong captcha: said, and the row stays.
    signIn(QStringLiteral("wang"), QStringLiteral("secret99"), QStringLiteral("zzzz"));
    ASSERT_TRUE(settled());
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].message, "图片验证码输入错误，请重新输入！");
    EXPECT_TRUE(login->isCaptchaShown());

    // The right one signs in; the row goes.
    signIn(QStringLiteral("wang"), QStringLiteral("secret99"), text);
    ASSERT_TRUE(kit::test::waitFor([&] { return !shell->calls.isEmpty(); }));
    EXPECT_EQ(shell->calls, (QStringList{"launchRoot", "makeRootVisible"}));
    EXPECT_FALSE(login->isCaptchaShown());
    EXPECT_EQ(login->loginButtonTopConstraint()->constant(), 15);
}

TEST_F(LoginSandbox, WithoutANetworkTheScreenSaysSo)
{
    // The account server is not there, and the internet is said to be gone.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    auto settings = std::make_shared<ServerSettings>(*ServerSettings::shared());
    settings->passportBase = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    useServers(settings);
    const kit::test::OfflineTransport offline;

    signIn(kit::test::SandboxProcess::demoUserName(), kit::test::SandboxProcess::demoPassword());
    ASSERT_TRUE(settled());
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].message, "网络异常！请检查网络设置，重新登录!");
    EXPECT_TRUE(shell->calls.isEmpty());
}
