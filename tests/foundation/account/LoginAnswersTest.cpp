/*
 * Drives ZQLoginManager's passport sign-in, business sign-in, captcha fetch and sign-out against
 * one local test server whose answers each test chooses. LoginAnswers sends
 * /pso/domclientunionlogin to passportAnswer, /validcode/get to captchaAnswer and every other path
 * to businessAnswer. It points both the business and passport bases at that server, then launches.
 * The tests check that empty input fails before any request, that malformed answers end in one
 * error and store nothing, and how a business answer decides the token and the validation flag.
 * They also check that another account replaces the current record, and that each call reaches its
 * callback, or never does once its manager is gone.
 */
#include "LoginFixture.h"
#include "foundation/account/ZQLogoutDataSource.h"
#include "foundation/network/ErrorDomain.h"
#include "kit/net/NetError.h"

#include <QFile>

using kit::test::TestHttpRequest;
using kit::test::TestHttpResponse;

namespace {

// Both servers played by one local test server whose answers each case chooses.
class LoginAnswers : public LoginTest {
protected:
    LoginAnswers()
    {
        // The handler reads the members when a request arrives, so a test may change an answer
        // between calls.
        server.setHandler([this](const TestHttpRequest &r) {
            if (r.path == "/pso/domclientunionlogin") return passportAnswer;
            if (r.path == "/validcode/get") return captchaAnswer;
            return businessAnswer;
        });
        EXPECT_TRUE(server.start());
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        // Both bases share one origin, so the single server plays both.
        settings->businessBase = settings->passportBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        useServers(settings);
        launch();
    }

    static TestHttpResponse signedIn(const QByteArray &body)
    {
        // Passport success carries the sign-in value in a quoted PPU cookie; the user stores it
        // unquoted, e.g. UID=43&PPU=abc.
        return TestHttpResponse::json(body).addHeader("Set-Cookie", "PPU=\"UID=43&PPU=abc\"; Path=/");
    }

    kit::test::HttpTestServer server;
    TestHttpResponse passportAnswer, captchaAnswer, businessAnswer;
};

} // namespace

TEST_F(LoginAnswers, EmptyInputIsRefusedAtOnce)
{
    // Each case names the user, the password and the error expected. The user name "<null>" is
    // refused like an empty one, with -100.
    struct Case {
        const char *name, *password;
        qint64 code;
        const char *text;
    } cases[] = {
        {"", "pw", -100, "用户名为空"},
        {"demo", "", -101, "密码为空"},
        {"", "", -102, "用户名和密码为空"},
        {"<null>", "pw", -100, "用户名为空"},
    };
    for (const Case &c : cases) {
        passports.clear();
        // The refusal reaches the callback before the call returns, which is why the size is
        // asserted with no waiting.
        login->ZQLoginPassportWithUserName(c.name, c.password, "", collect(passports));
        ASSERT_EQ(passports.size(), 1) << c.name;
        EXPECT_EQ(passports[0].error, appError(c.code, c.text));
    }
    kit::test::drainEvents();
    // Nothing left the app: no request, no startLogin on the listener, and no usage event.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(listener->starts, 0);
    EXPECT_TRUE(loggedEvents().isEmpty());
}

TEST_F(LoginAnswers, AnswersOfTheWrongShapeEndInAnError)
{
    // Each wrong answer must give exactly one error. A missing id and an id like ../x both give
    // -103, and a captcha request without a key gives -1. A non-object gives 0, and HTML fails
    // parsing with a transport code whose text is not checked.
    struct Case {
        const char *name;
        TestHttpResponse answer;
        qint64 code;
        QString text;
    } cases[] = {
        {"accepted without a user id", signedIn(R"({"code":"0","errorMsg":""})"), -103, "服务端返回无效用户"},
        {"user id that cannot name a folder", signedIn(R"({"code":"0","userId":"../x"})"), -103, "服务端返回无效用户"},
        {"captcha wanted without a key", TestHttpResponse::json(R"({"code":"785","errorMsg":"请输入图片验证码","data":{}})"), -1, "未知错误"},
        {"not an object", TestHttpResponse::json(R"([1,2])"), 0, "未知错误"},
        {"not JSON", TestHttpResponse::withType("text/html", "<html>"), kit::NetError::CannotParseResponse, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        passports.clear();
        passportAnswer = c.answer;
        passport("demo", "pw");
        ASSERT_EQ(passports.size(), 1);
        EXPECT_EQ(passports[0].error.code, c.code);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(passports[0].error.localizedDescription, c.text);
        }
        EXPECT_FALSE(manager->isLogin());
        // A failed passport sign-in must not create the user history file.
        EXPECT_FALSE(QFile::exists(ZQBiddingUserHistory::userHistoryPath())) << "nothing stored";
    }

    // The business sign-in of a signed-in account.
    signIn("43");
    // Any business answer without an object at result.data ends in -1 未知错误.
    struct BusinessCase {
        const char *name;
        QByteArray body;
    } business[] = {
        {"data is not an object", R"({"status":"0","result":{"data":"x"}})"},
        {"no data", R"({"status":"0","result":{}})"},
        {"no result", R"({"status":"0"})"},
    };
    for (const BusinessCase &c : business) {
        SCOPED_TRACE(c.name);
        businesses.clear();
        businessAnswer = TestHttpResponse::json(c.body);
        // this-> is needed because the local array named business hides the fixture's business()
        // method.
        this->business();
        ASSERT_EQ(businesses.size(), 1);
        EXPECT_EQ(businesses[0].error, appError(-1, "未知错误"));
    }

    // A captcha answer that is not a picture.
    passportAnswer = TestHttpResponse::json(R"({"code":"785","data":{"vcodekey":"K1"}})");
    captchaAnswer = TestHttpResponse::json(R"([])");
    passport("demo", "pw");
    ASSERT_EQ(listener->imageErrors.size(), 1);
    EXPECT_EQ(listener->imageErrors[0].localizedDescription, "未知错误");
    EXPECT_EQ(server.requests().last().target, "/validcode/get?source=zqpm-ios&vcodekey=K1");
}

TEST_F(LoginAnswers, BusinessSignInKeepsTheTokenUnlessTheAnswerMarksANewOne)
{
    signIn("43");
    manager->userHistory()->updateUserInfo("T1", "userAccess_token");
    // The token changes only when the answer carries loginFlag. "no flag" keeps T1, and flag 0
    // still takes T2. needValidate follows the inverse of hasValidated, and the company name
    // follows every answer.
    struct Case {
        const char *name;
        QByteArray body;
        const char *token;
        bool needValidate;
    } cases[] = {
        {"no flag", R"({"status":"0","result":{"data":{"companyName":"甲","hasValidated":true}}})", "T1", true},
        {"flag 1", R"({"status":"0","loginFlag":1,"token":"T2","result":{"data":{"companyName":"乙","hasValidated":false}}})", "T2",
         false},
        {"flag 0, same token", R"({"status":"0","loginFlag":0,"token":"T2","result":{"data":{"companyName":"丙","hasValidated":false}}})",
         "T2", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        businesses.clear();
        businessAnswer = TestHttpResponse::json(c.body);
        business();
        ASSERT_EQ(businesses.size(), 1);
        EXPECT_FALSE(businesses[0].error);
        EXPECT_EQ(manager->userHistory()->currentUser()->userAccesstoken(), c.token);
        EXPECT_EQ(manager->needValidate(), c.needValidate);
    }
    EXPECT_EQ(manager->userHistory()->currentUser()->userCompanyName(), "丙");
}

TEST_F(LoginAnswers, AnotherAccountsAnswerLeavesTheCurrentRecordAlone)
{
    signIn("42");
    manager->userHistory()->updateUserInfo("公司42", "companyName");
    manager->userHistory()->updateUserInfo("T42", "userAccess_token");

    // A passport answer for id 43 while 42 is current replaces the record. The user name and
    // password are the typed ones, company and token start empty, and the PPU comes from the
    // cookie.
    passportAnswer = signedIn(R"({"code":"0","userId":"43"})");
    passport("other", "pw43");
    ASSERT_EQ(passports.size(), 1);
    ASSERT_FALSE(passports[0].error);
    const auto user = manager->userHistory()->currentUser();
    EXPECT_EQ(user->userId(), "43");
    EXPECT_EQ(user->userName(), "other");
    EXPECT_EQ(user->userPassword(), "pw43");
    EXPECT_TRUE(user->userCompanyName().isEmpty());
    EXPECT_TRUE(user->userAccesstoken().isEmpty());
    EXPECT_EQ(user->userPPU(), "UID=43&PPU=abc");

    // The same account again only refreshes its sign-in value.
    passportAnswer = TestHttpResponse::json(R"({"code":"0","userId":"43"})")
                         .addHeader("Set-Cookie", "PPU=\"UID=43&PPU=new\"; Path=/");
    // For the same id only the PPU is refreshed; the typed name and password are not stored.
    passport("typed-again", "other-pw");
    EXPECT_EQ(manager->userHistory()->currentUser()->userPPU(), "UID=43&PPU=new");
    EXPECT_EQ(manager->userHistory()->currentUser()->userName(), "other");
}

namespace {

// A login page that owns its manager as a plain member and is the manager's delegate.
struct LoginPage : ZQLoginManagerDelegate, std::enable_shared_from_this<LoginPage> {
    // Counts how often the manager asks its delegate to start a login.
    void startLogin() override { ++starts; }
    ZQLoginManager login;
    int starts = 0;
};

} // namespace

// The page is held by one shared_ptr only; its expiry after reset() shows the manager member keeps
// no strong reference to its delegate.
TEST_F(LoginAnswers, AManagerMayBeHeldAnyWayAndHoldsItsDelegatesWeakly)
{
    passportAnswer = signedIn(R"({"code":"0","userId":"43"})");
    businessAnswer = TestHttpResponse::json(R"({"status":"0","result":{"data":{"hasValidated":true}}})");

    // A member of a page that is its delegate: the first sign-in works, and the page is freed.
    auto page = std::make_shared<LoginPage>();
    page->login.setLoginDelegate(page);
    QList<LoginOutcome> outcomes;
    page->login.ZQLoginPassportWithUserName("demo", "pw", "", collect(outcomes));
    ASSERT_TRUE(kit::test::waitFor([&] { return !outcomes.isEmpty(); }));
    EXPECT_FALSE(outcomes[0].error);
    EXPECT_EQ(page->starts, 1);
    page->login.ZQLoginWithHandle(collect(outcomes));
    ASSERT_TRUE(kit::test::waitFor([&] { return outcomes.size() == 2; }));
    EXPECT_FALSE(outcomes[1].error);
    std::weak_ptr<LoginPage> watch = page;
    page.reset();
    EXPECT_TRUE(watch.expired());

    // A manager made on the stack of a page that lives on: gone before the answer comes, it is
    // told nothing and nothing breaks.
    passportAnswer = TestHttpResponse::held();
    bool called = false;
    {
        ZQLoginManager local;
        local.ZQLoginPassportWithUserName("demo", "pw", "", [&](const QVariant &, const kit::Error &) { called = true; });
        ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 3; }));
    }
    // Index 2 is the third request, the one the destroyed manager made; its callback must not run.
    server.respond(2, signedIn(R"({"code":"0","userId":"43"})"));
    kit::test::drainEvents();
    EXPECT_FALSE(called);

    // A callback may drop the manager that calls it.
    auto owned = std::make_unique<ZQLoginManager>();
    // An empty name fails at once, so the callback resets owned while the manager is still inside
    // its own call.
    owned->ZQLoginPassportWithUserName("", "pw", "", [&](const QVariant &, const kit::Error &) { owned.reset(); });
    EXPECT_FALSE(owned);
}

TEST_F(LoginAnswers, EveryCallEndsInItsCallbackOnCancelAndFailure)
{
    signIn("43");
    manager->userHistory()->updateUserInfo("T43", "userAccess_token");
    // Both servers hold their answers, so all three calls are in flight when they are cancelled.
    businessAnswer = passportAnswer = TestHttpResponse::held();

    // Cancelled: the callback comes without an error (the caller cannot tell it from success,
    // but it is never left waiting).
    login->ZQLoginPassportWithUserName("demo", "pw", "", collect(passports));
    login->ZQLoginWithHandle(collect(businesses));
    login->ZQLogoutWithUserId(QString(), collect(logouts));
    ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 3; }));
    login->loginPassportDataSource()->cancel();
    login->loginDataSource()->cancel();
    login->logoutDataSource()->cancel();
    ASSERT_TRUE(kit::test::waitFor([&] { return passports.size() + businesses.size() + logouts.size() == 3; }));
    EXPECT_FALSE(passports[0].error);
    EXPECT_FALSE(businesses[0].error);
    EXPECT_FALSE(logouts[0].error);
    EXPECT_TRUE(loggedEvents().isEmpty()); // a cancellation is no failed sign-in

    // The business server refuses: the callback gets the refusal, and the usage log a failed
    // sign-in with its reason and no user id.
    businessAnswer = TestHttpResponse::json(R"({"status":"9","msg":"账号已停用"})");
    business();
    ASSERT_EQ(businesses.size(), 2);
    EXPECT_EQ(businesses[1].error, appError(9, "账号已停用"));
    const auto events = loggedEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].value("co"), "293");
    EXPECT_EQ(events[0].value("loginState"), "0");
    EXPECT_EQ(events[0].value("failureReason"), "账号已停用");
    EXPECT_FALSE(events[0].contains("sa"));

    // The server sign-out fails: its callback hears of it.
    businessAnswer = TestHttpResponse::json(R"({"status":"1"})", 500);
    login->ZQLogoutWithUserId(QString(), collect(logouts));
    ASSERT_TRUE(kit::test::waitFor([&] { return logouts.size() == 2; }));
    EXPECT_EQ(logouts[1].error, appError(500, "服务器内部错误"));
    EXPECT_EQ(server.requests().last().target, "/api/logout?loginToken=T43");
}
