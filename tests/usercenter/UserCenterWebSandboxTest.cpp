/*
 * Runs the user center's web pages in the real engine against one sandbox process that is started
 * for the whole suite. Each test first replaces the fixture's unreachable server settings with
 * settings parsed from the sandbox's info, so the pages load over HTTPS. The static help, function
 * and protocol pages are checked by their document titles. The order-condition page is reached by
 * tapping the settings table; its form is submitted, reread on a second visit, and its back link
 * must pop it. signInDemo chooses which session the page sees, so the refusal test can try no
 * session and another merchant's.
 */
#include "usercenter/UserCenterWebFixture.h"

#include "usercenter/about/ZQBidProtocolViewController.h"
#include "usercenter/about/ZQBiddingFunctionViewController.h"
#include "usercenter/help/ZQBiddingHelpViewController.h"
#include "usercenter/settings/ZQBidConditionSettingViewController.h"
#include "usercenter/settings/ZQBidSettingViewController.h"

#include "foundation/session/SessionBoard.h"
#include "support/SandboxProcess.h"
#include "support/Screenshots.h"
#include "support/WebPages.h"

#include <QJsonDocument>

// The web pages in the real engine against the sandbox (TLS with its test authority, trusted
// for its loopback hosts only): the static pages, and the order-receiving settings page, which
// only the merchant's own session opens. One sandbox for the suite.
using kit::test::SandboxProcess;

namespace {

class UserCenterWebSandbox : public usercentertest::UserCenterWebTest {
protected:
    static void SetUpTestSuite()
    {
        // The process is made once per suite. Whether it started is kept so that each test's SetUp
        // can fail with the sandbox's error text.
        sandbox = new SandboxProcess;
        started = sandbox->start();
    }
    static void TearDownTestSuite()
    {
        // Runs after the last test, so every test in the suite shares the same sandbox and its
        // stored state.
        delete sandbox;
        sandbox = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started) << qPrintable(sandbox->errorText());
        // The info object goes through compact JSON and is parsed back, which is the same form the
        // sandbox's main prints as its one stdout line.
        const auto settings = ServerSettings::fromSandboxInfo(QJsonDocument(sandbox->info()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(settings.has_value());
        ASSERT_FALSE(settings->trustCertificateAuthority().isSet());
        // Drops the constructor's default settings, whose hosts are unreachable, so that the
        // sandbox's hosts apply for the rest of this test.
        scopedServers.reset();
        scopedServers.emplace(std::make_shared<ServerSettings>(*settings));
    }
    // Lets queued work from the test's pages run before the fixture's destructor clears
    // PageFactory.
    void TearDown() override { kit::test::drainEvents(); }

    // Signs the demo merchant in with a live session of `sessionUser` (another merchant's
    // sign-in value when they differ; none for an empty one).
    void signInDemo(const QString &sessionUser)
    {
        // The demo merchant is always the signed-in user. Only the stored "ppu" value changes: for
        // an empty sessionUser it stays unset, and for "10002" it is a live session of that other
        // user.
        signIn(SandboxProcess::demoUserId());
        if (sessionUser.isEmpty()) return;
        const QJsonObject session = sandbox->openSession(sessionUser);
        manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
    }
    // The condition page, loaded.
    std::shared_ptr<ZQBidConditionSettingViewController> openCondition()
    {
        // Uses EXPECT rather than ASSERT because the helper returns a value; callers assert on the
        // returned pointer.
        auto page = open<ZQBidConditionSettingViewController>(QStringLiteral("ZQBidConditionSettingViewController"));
        EXPECT_TRUE(page && kit::test::waitForLoad(page->settingWebView()));
        return page;
    }

    static inline SandboxProcess *sandbox = nullptr;
    static inline bool started = false;
};

TEST_F(UserCenterWebSandbox, TheStaticPagesLoadFromTheSandbox)
{
    // Each page's class name paired with the document.title its sandbox page must show.
    const struct {
        const char *page;
        const char *title;
    } pages[] = {{"ZQBiddingHelpViewController", "帮助"},
                 {"ZQBiddingFunctionViewController", "功能介绍"},
                 {"ZQBidProtocolViewController", "软件许可使用协议"}};
    for (const auto &p : pages) {
        // Opened as the base type because only the page's first kit::WebView child is needed.
        auto page = open<ZQBaseViewController>(QLatin1String(p.page));
        ASSERT_TRUE(page);
        auto *web = page->view()->findChild<kit::WebView *>();
        ASSERT_TRUE(web) << p.page;
        ASSERT_TRUE(kit::test::waitForLoad(web)) << p.page;
        EXPECT_TRUE(web->lastLoadSucceeded()) << p.page;
        // The scheme shows that the page came over TLS from the sandbox rather than from a local
        // file.
        EXPECT_EQ(web->url().scheme(), QStringLiteral("https"));
        EXPECT_EQ(kit::test::runScript(web, "document.title").toString(), QString::fromUtf8(p.title));
        kit::test::drainEvents();
        kit::test::screenshotIfAsked(&window, QLatin1String(p.page));
        // Returns the navigation to the first page, so each page in the table is pushed onto the
        // same stack.
        nav->popPage(false);
    }
}

TEST_F(UserCenterWebSandbox, TheMerchantSavesHisConditionsAndPmBackClosesThePage)
{
    // The demo merchant's own session, which is the only one that gets the form.
    signInDemo(SandboxProcess::demoUserId());
    auto settings = open<ZQBidSettingViewController>(QStringLiteral("ZQBidSettingViewController"));
    ASSERT_TRUE(settings);
    // Row 1 of the settings table pushes the condition page, so it is the last page on the stack.
    tapRow(settings->settingTable(), 1);
    auto condition = std::dynamic_pointer_cast<ZQBidConditionSettingViewController>(nav->pages().last());
    ASSERT_TRUE(condition);
    kit::WebView *web = condition->settingWebView();
    ASSERT_TRUE(kit::test::waitForLoad(web));
    // The save button only exists on the form, so its presence tells the form apart from the
    // refusal page.
    ASSERT_TRUE(kit::test::runScript(web, "!!document.getElementById('save')").toBool()) << "the form, not a refusal";
    kit::test::screenshotIfAsked(&window, QStringLiteral("form"));

    // A change saved through the page's own form is there on the next visit.
    kit::test::runScript(web, "document.getElementById('kind-cleaning').checked = true;"
                              "document.getElementById('hours').value = 'night';"
                              "document.getElementById('save').click(); true");
    // Waits for the page's "saved" marker before leaving. Without it, the next visit could load
    // before the server has stored the change.
    ASSERT_TRUE(kit::test::waitForScript(web, "!!document.getElementById('saved')"));
    nav->popPage(false);
    // A fresh page loaded from the sandbox, so the values checked next come from the server's
    // stored state, not from the old page.
    condition = openCondition();
    web = condition->settingWebView();
    EXPECT_TRUE(kit::test::runScript(web, "document.getElementById('kind-cleaning').checked").toBool());
    EXPECT_EQ(kit::test::runScript(web, "document.getElementById('hours').value").toString(), QStringLiteral("night"));

    // The page's own link to "pm://back" closes it.
    kit::test::runScript(web, "document.getElementById('back').click(); true");
    // The back link is handled asynchronously. The condition page is gone once the settings page
    // is on top again.
    ASSERT_TRUE(kit::test::waitFor([&] { return nav->topPage() == settings.get(); }));
}

TEST_F(UserCenterWebSandbox, TheSettingsPageWithoutTheMerchantsOwnSessionIsRefused)
{
    const struct {
        const char *name;
        QString sessionUser;
    } cases[] = {
        {"no session", QString()},
        {"another merchant's session", QStringLiteral("10002")},
    };
    for (const auto &c : cases) {
        // Signing in again for each case replaces the previous case's session value.
        signInDemo(c.sessionUser);
        auto condition = openCondition();
        ASSERT_TRUE(condition) << c.name;
        kit::WebView *web = condition->settingWebView();
        EXPECT_TRUE(kit::test::runScript(web, "!!document.getElementById('refused')").toBool()) << c.name;
        EXPECT_FALSE(kit::test::runScript(web, "!!document.getElementById('save')").toBool()) << c.name;
        kit::test::screenshotIfAsked(&window, QStringLiteral("refused"));
        nav->popPage(false);
    }
}

} // namespace
