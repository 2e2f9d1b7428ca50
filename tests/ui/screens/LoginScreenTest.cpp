/*
 * Tests the login screen's controller without live servers. Each test opens a fresh controller in
 * the fixture's window with open(), drives it by tapping widgets, setting field text or calling
 * its callbacks (didGetValidCodeImageData, loginFailed, loginSuccess) directly, and then checks
 * the dialogs, overlays, shell calls and statistics lines the fixture records. The LoginScreen
 * fixture adds helpers that fill the two fields, read the key window's overlays, build errors in
 * ZQERRORDOMAIN, and seed the user history and keychain before the screen opens. Only the routing
 * test starts a local HTTP server, and it points the business base at that server so the
 * initial-configuration request can be counted.
 */
#include "ui/screens/ScreenFixture.h"

#include "ui/screens/ZQBiddingLoginViewController.h"

#include "foundation/account/ZQLoginManager.h"
#include "foundation/network/ErrorDomain.h"
#include "kit/security/Keychain.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/windows/Keyboard.h"
#include "support/HttpTestServer.h"
#include "support/Screenshots.h"

#include <QImage>

// The login screen without servers: its checks, its wording, its routes and its keyboard.
using namespace screentest;

namespace {

// Tests call open() themselves, after any seeding, so the controller reads history and keychain
// state prepared beforehand, as rememberUser does.
class LoginScreen : public ScreenTest {
protected:
    std::shared_ptr<ZQBiddingLoginViewController> open()
    {
        // Each call replaces the earlier controller in login, so a test can reopen the screen
        // after changing the history and see what a new screen loads.
        login = kit::make<ZQBiddingLoginViewController>();
        show(login);
        look();
        return login;
    }
    void fill(const QString &name, const QString &password)
    {
        // An empty string clears a field, which is how the empty-input cases below are built.
        login->userNameTextField()->setText(name);
        login->passwordTextField()->setText(password);
    }
    QStringList keyWindowHuds() { return huds(&window); }
    // A user record with a name, kept as the history's current user or as its earlier one.
    void rememberUser(const QString &id, const QString &name, const QString &password, bool current)
    {
        // This signIn is the fixture's session helper, which takes a user id, not the screen's
        // button. It makes that id the history's current user, and the two updates then store the
        // name and password on that record; the keychain test below expects the password to be
        // stored under the id.
        signIn(id);
        manager->userHistory()->updateUserInfo(name, QStringLiteral("userName"));
        manager->userHistory()->updateUserInfo(password, QStringLiteral("userPassword"));
        // After logout the record stays in the history as the earlier user, and the keychain test
        // still expects its name and password to fill the fields.
        if (!current) manager->logout();
    }
    static kit::Error error(qint64 code, const QString &text = QString())
    {
        // The user info starts empty; a test that needs a key such as forceUpdate inserts it into
        // its own copy.
        return kit::Error{ZQERRORDOMAIN, code, text, {}};
    }

    std::shared_ptr<ZQBiddingLoginViewController> login;
};

} // namespace

TEST_F(LoginScreen, EmptyInputIsRefusedAtOnceWithoutARequest)
{
    open();
    struct Case {
        const char *name, *password, *text;
    };
    // Each case leaves at least one field empty, and the expected message names which one. Dialogs
    // pile up across the loop, so each check reads the last one.
    for (const Case c : {Case{"", "", "请输入用户名和密码!"}, Case{"demo", "", "请输入密码!"}, Case{"", "x", "请输入用户名!"}}) {
        fill(c.name, c.password);
        tap(login->loginButton());
        ASSERT_FALSE(dialogs->shown.isEmpty());
        EXPECT_EQ(dialogs->shown.last().title, "提示");
        EXPECT_EQ(dialogs->shown.last().message, c.text);
        EXPECT_EQ(dialogs->shown.last().buttons, QStringList{"确定"});
        EXPECT_TRUE(keyWindowHuds().isEmpty()) << "no overlay";
        // A null passport data source on the manager shows that no account-server request was
        // started.
        EXPECT_FALSE(login->loginManager()->loginPassportDataSource()) << "no request";
    }
    // Three taps give three statistics lines, even though every tap was refused.
    EXPECT_EQ(reporters->lines.filter("ZQBidLoginButton").size(), 3) << "the statistics count every tap";
}

TEST_F(LoginScreen, AnUntickedProtocolBoxRefusesTheSignIn)
{
    open();
    fill("demo", "demo1234");
    // The box starts ticked, so one tap unticks it.
    EXPECT_TRUE(login->protocolCheckButton()->isSelected()) << "ticked at start";
    tap(login->protocolCheckButton());
    EXPECT_FALSE(login->protocolCheckButton()->isSelected());
    tap(login->loginButton());
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].message, "请先阅读并接受Belvix使用协议");
    EXPECT_FALSE(login->loginManager()->loginPassportDataSource());
    EXPECT_TRUE(keyWindowHuds().isEmpty());
}

TEST_F(LoginScreen, AShownCaptchaRowWantsACaptcha)
{
    open();
    EXPECT_FALSE(login->isCaptchaShown());
    EXPECT_EQ(login->loginButtonTopConstraint()->constant(), 15);
    // A payload that is not an image still shows the captcha row, and the image button keeps the
    // named placeholder.
    login->didGetValidCodeImageData("not a picture");
    EXPECT_TRUE(login->isCaptchaShown());
    // Showing the row raises the login button's top constraint from 15 to 68 to make room for it.
    EXPECT_EQ(login->loginButtonTopConstraint()->constant(), 68);
    EXPECT_EQ(login->validCodeImageButton()->backgroundImage(), kit::Image::named("picVCode")) << "the placeholder";
    fill("demo", "demo1234");
    tap(login->loginButton());
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].message, "验证码不能为空！");
    EXPECT_FALSE(login->loginManager()->loginPassportDataSource());

    // A failed refresh only raises an alert; the row's visibility does not change.
    login->failedGetValidCodeImageData(error(-1009));
    EXPECT_EQ(dialogs->shown.last().message, "验证码刷新失败，请稍后重试!");
    EXPECT_TRUE(login->isCaptchaShown()) << "the row keeps its state";
}

TEST_F(LoginScreen, AccountServerFailuresAreWordedByCode)
{
    // passportFailureText is static, so no screen is needed. Codes 9 and 11 share one message.
    // Codes 2000 and 3 get the generic retry text. For code 1 the expected text equals the error's
    // own text, while for 786 it differs from it.
    const std::pair<kit::Error, QString> cases[] = {
        {error(-1009, "网络连接失败"), "网络异常！请检查网络设置，重新登录!"},
        {error(-103, "服务端返回无效用户"), "登录失败,该用户不存在!"},
        {error(2000), "登录失败,请重新登录!"},
        {error(9), "系统检测到您的账户存在安全隐患，请使用电脑打开Orvane首页并登录修改您的密码，才能继续使用Belvix。"},
        {error(11), "系统检测到您的账户存在安全隐患，请使用电脑打开Orvane首页并登录修改您的密码，才能继续使用Belvix。"},
        {error(786, "图片验证码输入错误"), "图片验证码输入错误，请重新输入！"},
        {error(1, "用户名或密码错误"), "用户名或密码错误"},
        {error(3), "登录失败,请重新登录!"},
    };
    // Streaming the code makes a failing case name itself.
    for (const auto &[e, text] : cases) EXPECT_EQ(ZQBiddingLoginViewController::passportFailureText(e), text) << e.code;
}

TEST_F(LoginScreen, BusinessFailuresHideTheOverlayAndSayWhy)
{
    open();
    // startLogin raises the signing-in overlay, so each failure below can be checked for hiding
    // it.
    login->startLogin();
    EXPECT_EQ(keyWindowHuds(), QStringList{"正在登录..."});
    login->loginFailed(error(-1009));
    EXPECT_TRUE(keyWindowHuds().isEmpty());
    EXPECT_EQ(dialogs->shown.last().message, "网络异常！请检查网络设置，重新登录!");

    login->startLogin();
    kit::Error update = error(2002, "有新版本");
    // forceUpdate in the user info turns the failure into an update alert with its own title and a
    // single button.
    update.userInfo.insert(QStringLiteral("forceUpdate"), true);
    login->loginFailed(update);
    EXPECT_TRUE(keyWindowHuds().isEmpty());
    EXPECT_EQ(dialogs->shown.last().title, "app有更新");
    EXPECT_EQ(dialogs->shown.last().buttons, QStringList{"确定"});
    // A second identical failure while the first update alert is still open must not stack another
    // one; counting the open dialogs by title shows there is one.
    login->loginFailed(update);
    int updateAlerts = 0;
    for (const auto *d : dialogs->open()) updateAlerts += d->title == "app有更新";
    EXPECT_EQ(updateAlerts, 1) << "one update alert while it is up";

    login->loginFailed(error(5));
    EXPECT_EQ(dialogs->shown.last().message, "登录失败,请重新登录!");
}

TEST_F(LoginScreen, ASuccessRoutesByTheBindingFlag)
{
    // The server answers every request with the same status-0 JSON, and its request count shows
    // whether the initial configuration went out.
    kit::test::HttpTestServer server([](const kit::test::TestHttpRequest &) {
        return kit::test::TestHttpResponse::json(R"({"status":"0","result":{"data":{}}})");
    });
    ASSERT_TRUE(server.start());
    // The settings are copied from the defaults and only the business base is redirected, so other
    // servers keep their default addresses.
    auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
    settings->businessBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    useServers(settings);
    open();
    // Empty image data shows the captcha row, so the next step can check that a success hides it.
    login->didGetValidCodeImageData({});

    login->startLogin();
    // A result that is not a map hides the overlay and the captcha row but routes nowhere.
    login->loginSuccess(QVariantList{}); // not a dictionary: the screen stays
    EXPECT_TRUE(keyWindowHuds().isEmpty());
    EXPECT_FALSE(login->isCaptchaShown());
    EXPECT_TRUE(shell->calls.isEmpty());

    // hasValidated true routes to phone binding instead of the root page.
    login->loginSuccess(QVariantMap{{"hasValidated", true}});
    EXPECT_EQ(shell->calls, (QStringList{"launchPhoneValidate", "makePhoneValidateVisible"}));
    // Queued events are drained before the request count is read, so a request that had been
    // posted would have reached the server.
    kit::test::drainEvents();
    EXPECT_EQ(server.requestCount(), 0) << "no initial configuration before the binding";

    shell->calls.clear();
    login->loginSuccess(QVariantMap{{"hasValidated", false}});
    EXPECT_EQ(shell->calls, (QStringList{"launchRoot", "makeRootVisible"}));
    // The initial configuration is fetched once, and only on the route to the root page.
    ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(server.requests()[0].path, "/app/global/params");
}

TEST_F(LoginScreen, TheFieldsComeFromTheHistoryAndThePasswordFromTheKeychain)
{
    // User 7 is left as the earlier user because rememberUser logs out, yet its name and password
    // still fill the screen.
    rememberUser("7", "earlier", "pw-earlier", false);
    open();
    EXPECT_EQ(login->userNameTextField()->text(), "earlier");
    EXPECT_EQ(login->passwordTextField()->text(), "pw-earlier");
    EXPECT_TRUE(login->passwordTextField()->isSecureTextEntry());
    // The password is read back from the keychain under the service name and the user id.
    EXPECT_EQ(keychain->read("belvix.password", "7"), QByteArray("pw-earlier"));

    // A current user takes precedence over the earlier one when the screen opens.
    rememberUser("8", "current", "pw-current", true);
    open();
    EXPECT_EQ(login->userNameTextField()->text(), "current");
    EXPECT_EQ(login->passwordTextField()->text(), "pw-current");

    // A name without a password in the keychain fills nothing.
    keychain->remove("belvix.password", "8");
    // The application is prepared again so the next screen starts from the keychain that no longer
    // holds user 8's password.
    manager->prepareApplication();
    open();
    // The fields fall back to the earlier user, who still has both a name and a stored password.
    EXPECT_EQ(login->userNameTextField()->text(), "earlier") << "the earlier user still has both";
}

TEST_F(LoginScreen, AFocusedFieldMovesNothingWithoutAnOnScreenKeyboard)
{
    open();
    QApplication::setActiveWindow(&window); // the key window takes input (and focuses a field)
    QWidget *v = login->view();
    const QRect whole = kit::ui::frame(v);
    // Focus alone, with no panelChanged from the keyboard, must leave the view's frame and the
    // logo's alpha unchanged.
    for (kit::TextField *field : {login->userNameTextField(), login->passwordTextField()}) {
        field->becomeFirstResponder();
        EXPECT_TRUE(field->isFirstResponder());
        EXPECT_FALSE(login->isKeyboardShown());
        EXPECT_EQ(kit::ui::frame(v), whole) << "the page covers the window";
        EXPECT_EQ(kit::ui::alpha(login->logoImageView()), 1);
    }
    // A screenshot is taken only when the run asks for one.
    kit::test::screenshotIfAsked(&window, QStringLiteral("focused"));
}

TEST_F(LoginScreen, AnOnScreenKeyboardShiftsTheViewOnceWhileThePageStillCoversTheWindow)
{
    open();
    QWidget *v = login->view();
    const int bottom = kit::ui::frame(v).bottom();
    auto &keyboard = kit::Keyboard::shared();
    // This simulates an on-screen keyboard 216 high. The view's top moves from 0 to -150 while its
    // bottom stays put, so its height grows by 150 and nothing beneath shows; the logo and the app
    // name fade out.
    keyboard.panelChanged(true, 216);
    EXPECT_TRUE(login->isKeyboardShown());
    EXPECT_EQ(kit::ui::frame(v).top(), -150);
    EXPECT_EQ(kit::ui::frame(v).bottom(), bottom) << "nothing beneath shows below the page";
    EXPECT_EQ(kit::ui::alpha(login->logoImageView()), 0);
    EXPECT_EQ(kit::ui::alpha(login->appNameLabel()), 0);
    keyboard.panelChanged(true, 216); // still up: moves nothing
    EXPECT_EQ(kit::ui::frame(v).top(), -150);
    // Hiding the keyboard restores the top to 0 and fades the logo back in.
    keyboard.panelChanged(false, 0);
    EXPECT_FALSE(login->isKeyboardShown());
    EXPECT_EQ(kit::ui::frame(v).top(), 0);
    EXPECT_EQ(kit::ui::frame(v).bottom(), bottom);
    EXPECT_EQ(kit::ui::alpha(login->logoImageView()), 1);
}

TEST_F(LoginScreen, EnterEndsEditingAndSignsInAsTheDefaultButtonAndTabWalksTheFields)
{
    open();
    QApplication::setActiveWindow(&window);
    // The return key of each field, the captcha's included: the sign-in's own checks answer.
    login->didGetValidCodeImageData({});
    for (kit::TextField *field : {login->userNameTextField(), login->passwordTextField(), login->passportValidCodeTextField()}) {
        dialogs->shown.clear();
        field->becomeFirstResponder();
        press(field, Qt::Key_Return);
        ASSERT_EQ(dialogs->shown.size(), 1) << qPrintable(field->objectName());
        EXPECT_EQ(dialogs->shown[0].message, "验证码不能为空！");
    }
    fill("", "");
    // With a captcha present, the same key press reaches the name-and-password check; Key_Enter is
    // expected to act like Return.
    login->passportValidCodeTextField()->setText(QStringLiteral("7K3P"));
    login->passwordTextField()->becomeFirstResponder();
    press(login->passwordTextField(), Qt::Key_Enter);
    EXPECT_EQ(dialogs->shown.last().message, "请输入用户名和密码!");
    EXPECT_FALSE(login->passwordTextField()->isFirstResponder()) << "editing ended";

    // Tab walks the page as it reads, every control a click reaches, and round again; a hidden
    // captcha row is skipped.
    auto walk = [&] { return tabWalk(login->userNameTextField(), 8); };
    // Eight stops from the name field visit all seven controls and come back to the first.
    EXPECT_EQ(walk(), (QStringList{"userNameTextField", "passwordTextField", "passportValidCodeTextField",
                                   "validCodeImageButton", "loginButton", "protocolCheckButton", "protocolTextButton",
                                   "userNameTextField"}));
    // A success whose result is not a map hides the captcha row without routing anywhere.
    login->loginSuccess(QVariantList{}); // hides the captcha row
    // Without the captcha row the cycle has five controls, so eight stops wrap past the name field
    // again.
    EXPECT_EQ(walk(), (QStringList{"userNameTextField", "passwordTextField", "loginButton", "protocolCheckButton",
                                   "protocolTextButton", "userNameTextField", "passwordTextField", "loginButton"}));
    EXPECT_TRUE(kit::test::ringShows(login->protocolCheckButton())) << "where the last Tab went, ringed";

    // The keyboard alone: the box ticks and unticks with Space, the button signs in with Enter.
    login->protocolCheckButton()->setFocus(Qt::TabFocusReason);
    // Space toggles the focused check box each time it is pressed.
    kit::test::pressKey(Qt::Key_Space);
    EXPECT_FALSE(login->protocolCheckButton()->isSelected());
    kit::test::pressKey(Qt::Key_Space);
    EXPECT_TRUE(login->protocolCheckButton()->isSelected());
    dialogs->shown.clear();
    login->loginButton()->setFocus(Qt::TabFocusReason);
    // Return on the focused login button signs in, so the empty-field check answers.
    kit::test::pressKey(Qt::Key_Return);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].message, "请输入用户名和密码!");
}

TEST_F(LoginScreen, TheProtocolLinkOpensTheProtocolPageAndTheBarHidesAgainOnReturn)
{
    // This registers a page under the protocol controller's name, so tapping the link has a page
    // to push.
    PageFactory::add(QStringLiteral("ZQBidProtocolViewController"), [](const std::shared_ptr<ZQContext> &) {
        auto page = kit::make<ZQBaseViewController>();
        page->setTitle(QStringLiteral("软件许可使用协议"));
        return page;
    });
    open();
    // The login screen starts with the navigation bar hidden.
    EXPECT_TRUE(nav->isNavigationBarHidden());
    tap(login->protocolTextButton());
    kit::test::drainEvents();
    ASSERT_EQ(nav->pages().size(), 2);
    // The pushed page shows the bar, and after popping, the final check expects the login screen
    // to hide it again.
    nav->setNavigationBarHidden(false); // the protocol page shows the bar
    nav->popPage(false);
    EXPECT_TRUE(nav->isNavigationBarHidden());
}
