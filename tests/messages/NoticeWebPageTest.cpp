/*
 * Tests the web notice page opened by class name through PageFactory, with a context holding
 * requestUrl and h5title, as the list opens it. A single sandbox process is started once for the
 * suite and deleted after it. Each test builds server settings from the sandbox's info and
 * installs them only when the sandbox started and the settings carry no certificate-authority
 * trust. The tests cover the not-found state for empty or "<null>" links and titles, a real load
 * from the sandbox's static pages, and links that must not load.
 */
#include "ui/PageFixture.h"

#include "messages/notice/MessageWebPages.h"
#include "messages/notice/ZQBidH5ViewController.h"

#include "ui/pages/PageFactory.h"

#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQContext.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/views/Label.h"
#include "support/SandboxProcess.h"
#include "support/Screenshots.h"
#include "support/WebPages.h"

#include <QJsonDocument>

#include <optional>

// The web page of a notice: titles, the not-found state, and the page itself in the real
// engine from the sandbox's static server; a link to a host beyond the server settings never
// loads.
using kit::test::SandboxProcess;

namespace {

class NoticeWebPage : public uitest::PageTest {
protected:
    static void SetUpTestSuite()
    {
        sandbox = new SandboxProcess;
        // started records whether the sandbox came up. Tests that need it assert on it, and the
        // others run regardless.
        started = sandbox->start();
    }
    static void TearDownTestSuite()
    {
        delete sandbox;
        sandbox = nullptr;
    }
    NoticeWebPage()
    {
        registerMessageWebPages();
        if (started) {
            const auto settings = ServerSettings::fromSandboxInfo(QJsonDocument(sandbox->info()).toJson(QJsonDocument::Compact));
            // Settings are installed only when parsing succeeded and no certificate-authority
            // trust is set. Otherwise scopedServers stays empty, and tests needing servers stop at
            // their has_value assertion.
            if (settings && !settings->trustCertificateAuthority().isSet())
                scopedServers.emplace(std::make_shared<ServerSettings>(*settings));
        }
    }
    ~NoticeWebPage() override { PageFactory::clear(); }

    // Opened as the notice list opens it: by class name with the link and the title.
    std::shared_ptr<ZQBidH5ViewController> openNotice(const QString &url, const QString &title)
    {
        auto context = std::make_shared<ZQContext>();
        context->setContextDic({{"requestUrl", url}, {"h5title", title}});
        auto page = std::dynamic_pointer_cast<ZQBidH5ViewController>(PageFactory::create("ZQBidH5ViewController", context));
        // A failed cast records a failure and returns null, so callers can assert on the page.
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        if (!nav) show(kit::make<ZQBaseViewController>());
        nav->pushPage(page, false);
        kit::test::drainEvents();
        kit::layoutIfNeeded(page->view());
        return page;
    }

    static inline SandboxProcess *sandbox = nullptr;
    static inline bool started = false;
    std::optional<kit::test::ScopedService<ServerSettings>> scopedServers;
};

TEST_F(NoticeWebPage, AnEmptyLinkShowsTheNotFoundStateWithoutAWebView)
{
    for (const char *title : {"", "<null>"}) {
        for (const char *url : {"", "<null>"}) {
            auto page = openNotice(QLatin1String(url), QLatin1String(title));
            ASSERT_TRUE(page);
            EXPECT_EQ(page->title(), QStringLiteral("活动信息"));
            // An empty or "<null>" link builds no web view at all.
            EXPECT_FALSE(page->webView());
            const auto *label = page->view()->findChild<kit::Label *>(QStringLiteral("noticeNotFoundLabel"));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), QStringLiteral("然而并没有找到该信息"));
            nav->popPage(false);
        }
    }
    // One not-found page is left open for the screenshot.
    openNotice(QString(), QString());
    kit::test::screenshotIfAsked(&window);
}

TEST_F(NoticeWebPage, TheNoticePageLoadsFromTheServerUnderItsTitle)
{
    ASSERT_TRUE(started) << qPrintable(sandbox->errorText());
    ASSERT_TRUE(scopedServers.has_value());
    auto page = openNotice(sandbox->staticPages().toString() + QStringLiteral("notice.html"), QStringLiteral("活动消息"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("活动消息"));
    // waitForLoad must succeed before the page's script can be run to read the title element.
    ASSERT_TRUE(kit::test::waitForLoad(page->webView()));
    EXPECT_TRUE(page->webView()->lastLoadSucceeded());
    EXPECT_EQ(kit::test::runScript(page->webView(), "document.getElementById('title').textContent").toString(),
              QStringLiteral("商家服务月"));
    kit::test::screenshotIfAsked(&window);
}

TEST_F(NoticeWebPage, ALinkBeyondTheServersOrToAnotherSchemeNeverLoads)
{
    ASSERT_TRUE(scopedServers.has_value());
    // Each link must leave the web view with no finished load and an empty URL.
    for (const char *url : {"https://foreign.invalid/notice.html", "file:///etc/hostname", "javascript:alert(1)"}) {
        auto page = openNotice(QLatin1String(url), QStringLiteral("系统通知"));
        ASSERT_TRUE(page && page->webView()) << url;
        kit::test::drainEvents();
        EXPECT_EQ(page->webView()->finishedLoads(), 0) << url;
        EXPECT_TRUE(page->webView()->url().isEmpty()) << url;
        nav->popPage(false);
    }
}

} // namespace
