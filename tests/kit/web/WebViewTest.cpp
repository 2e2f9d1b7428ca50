#include "kit/web/WebView.h"

#include "DesktopRecorder.h"

#include "kit/net/HttpTransport.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Window.h"
#include "kit/web/WebEngineModule.h"
#include "support/AnimationFactor.h"
#include "support/HttpTestServer.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"
#include "support/ScopedService.h"
#include "support/TestAuthority.h"
#include "support/WebPages.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

#include <memory>

// The web view's rules against real pages in the real engine: which links and loads go
// through, that nothing reaches the desktop, the TLS trust of the transport, and the private
// profile of each view.
namespace {

constexpr const char *kWebViewTestPage = R"(<!doctype html><html><body>
<a id="back" href="pm://back">back</a> <a id="backSlash" href="pm://back/">back/</a>
<a id="file" href="file:///etc/hostname">file</a> <a id="mail" href="mailto:a@b.invalid">mail</a>
<a id="tel" href="tel:4001234567">tel</a> <a id="foreign" href="https://foreign.invalid/">foreign</a>
<a id="data" href="data:text/html,hi">data</a> <a id="next" href="/next">next</a>
</body></html>)";

class WebViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kit::WebView::addLinkScheme("pm"); }

    WebViewTest()
    {
        server.setHandler([](const kit::test::TestHttpRequest &) {
            return kit::test::TestHttpResponse::withType("text/html; charset=utf-8", kWebViewTestPage);
        });
        for (const char *scheme : {"mailto", "tel", "file", "pm", "data", "https", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
    }
    ~WebViewTest() override
    {
        for (const char *scheme : {"mailto", "tel", "file", "pm", "data", "https", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    std::unique_ptr<kit::WebView> makeView()
    {
        auto view = std::make_unique<kit::WebView>();
        view->resize(375, 400);
        view->show();
        view->setAllowedHosts({QStringLiteral("127.0.0.1")});
        EXPECT_TRUE(kit::test::waitForEngine(view.get()));
        return view;
    }
    // Loads `url` and waits until the load ended; its success.
    static bool loadEnded(kit::WebView *view, const QUrl &url)
    {
        const int before = view->finishedLoads();
        view->loadUrl(url);
        return kit::test::waitFor([&] { return view->finishedLoads() > before; }) && view->lastLoadSucceeded();
    }
    // Loads `url` and waits until it is shown (an earlier refused navigation may end first).
    // A link refused a moment ago may still end its own navigation after the test moved on,
    // and that end can cancel the load asked here: a load that ended without the page is asked
    // once more (`loadsAsked` counts every ask).
    bool loaded(kit::WebView *view, const QUrl &url)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int before = view->finishedLoads();
            ++loadsAsked;
            view->loadUrl(url);
            if (kit::test::waitFor([&] { return view->finishedLoads() > before; }) && view->lastLoadSucceeded() &&
                view->url() == url)
                return true;
        }
        return false;
    }
    // Clicks the element once the page holds it: under load, a page can report its load ended
    // before the document that has the element is the one shown.
    static bool click(kit::WebView *view, const char *id)
    {
        const QString script = QStringLiteral("(function() { const e = document.getElementById('%1'); "
                                              "if (!e) return false; e.click(); return true; })()")
                                   .arg(QLatin1String(id));
        auto state = std::make_shared<int>(0); // 0 asked, 1 clicked, -1 not there yet
        auto ask = [view, script, state] {
            *state = 0;
            kit::test::enginePage(view)->runJavaScript(script, [state](const QVariant &done) { *state = done.toBool() ? 1 : -1; });
        };
        ask();
        return kit::test::waitFor([&] {
            if (*state == -1) ask();
            return *state == 1;
        });
    }
    int loadsAsked = 0;
    int requestsFor(const QByteArray &path) const
    {
        int n = 0;
        for (const auto &r : server.requests()) n += r.path == path ? 1 : 0;
        return n;
    }

    kit::test::HttpTestServer server;
    kit::test::DesktopRecorder desktop;
};

TEST_F(WebViewTest, EachViewHasAPrivateOffTheRecordProfileLockedDown)
{
    auto a = makeView();
    auto b = makeView();
    QWebEngineProfile *profile = kit::test::enginePage(a.get())->profile();
    EXPECT_TRUE(profile->isOffTheRecord());
    EXPECT_NE(profile, kit::test::enginePage(b.get())->profile());
    EXPECT_NE(profile, QWebEngineProfile::defaultProfile());
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
    const QWebEngineSettings *s = profile->settings();
    EXPECT_FALSE(s->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
    EXPECT_FALSE(s->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
    EXPECT_EQ(s->unknownUrlSchemePolicy(), QWebEngineSettings::DisallowUnknownUrlSchemes);
    EXPECT_EQ(kit::test::enginePage(a.get())->webChannel(), nullptr) << "no bridge to native code";
}

TEST_F(WebViewTest, TopLevelLoadsGoOnlyToAllowedWebHosts)
{
    kit::WebView view;
    view.setAllowedHosts({"127.0.0.1", "API.example.com", "localhost", "::1", "intranet.example.com"});
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://api.example.com/x", true},           // hosts compare without regard to case
        {"http://127.0.0.1:8080/x", true},             // plain http on loopback
        {"http://localhost/x", true},
        {"http://[::1]:9/x", true},
        {"http://intranet.example.com/x", false},      // plain http beyond loopback
        {"https://other.example.com/x", false},        // a host not allowed
        {"https://user:pw@api.example.com/x", false},  // credentials in the address
        {"file:///etc/hostname", false},
        {"ftp://127.0.0.1/x", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"pm://back", false},
    };
    for (const auto &c : cases) EXPECT_EQ(view.isAllowedTopLevel(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

TEST_F(WebViewTest, LinksReachTheDelegateAndOnlyWebLinksToAllowedHostsLoad)
{
    ASSERT_TRUE(server.start());
    auto view = makeView();
    QList<QPair<QUrl, kit::WebView::NavigationType>> asked;
    view->setDelegate(view.get(), [&](const QUrl &url, kit::WebView::NavigationType type) {
        asked.append({url, type});
        return true;
    });
    QList<QUrl> refused;
    QObject::connect(view.get(), &kit::WebView::navigationRefused, [&](const QUrl &url) { refused.append(url); });
    ASSERT_TRUE(loaded(view.get(), QUrl(server.url("/"))));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).second, kit::WebView::NavigationType::Other) << "the app's own load";

    // Each link on a fresh page. The link scheme and a foreign host are refused by the view
    // (after the delegate saw them); the engine stops the other schemes itself (a blocked one
    // may leave a blank page). Nothing reaches the desktop either way.
    const struct {
        const char *id;
        bool refusedByTheView;
    } links[] = {{"back", true}, {"backSlash", true}, {"foreign", true}, {"file", false},
                 {"mail", false}, {"tel", false},     {"data", false}};
    for (const auto &link : links) {
        ASSERT_TRUE(loaded(view.get(), QUrl(server.url("/")))) << link.id;
        const qsizetype before = refused.size();
        const int loads = view->finishedLoads();
        ASSERT_TRUE(click(view.get(), link.id)) << link.id;
        if (link.refusedByTheView)
            EXPECT_TRUE(kit::test::waitFor([&] { return refused.size() > before; })) << link.id;
        else // the engine's own refusal, or a blank page, ends here
            kit::test::waitFor([&] { return view->finishedLoads() > loads; }, 3000);
    }
    ASSERT_TRUE(click(view.get(), "next"));
    EXPECT_TRUE(kit::test::waitFor([&] { return requestsFor("/next") == 1; })) << "a link to an allowed host loads";
    QStringList linkTaps;
    for (const auto &[url, type] : asked)
        if (type == kit::WebView::NavigationType::LinkClicked && url.path() != QLatin1String("/next")) linkTaps << url.toString();
    // The link scheme and the foreign host reach the delegate exactly as written; the engine
    // itself stops the others before any navigation.
    EXPECT_EQ(linkTaps, (QStringList{"pm://back", "pm://back/", "https://foreign.invalid/"}));
    EXPECT_TRUE(refused.contains(QUrl("pm://back")));
    EXPECT_TRUE(refused.contains(QUrl("https://foreign.invalid/")));
    EXPECT_TRUE(desktop.opened.isEmpty()) << qPrintable(desktop.opened.value(0).toString());
    // One page load per ask (1 + 7, more when a load had to be asked again): nothing else.
    EXPECT_GE(requestsFor("/"), 1 + 7);
    EXPECT_LE(requestsFor("/"), loadsAsked) << "the refused links loaded nothing";
    EXPECT_EQ(requestsFor("/next"), 1);
}

TEST_F(WebViewTest, TheDelegateMayRefuseANavigation)
{
    ASSERT_TRUE(server.start());
    auto view = makeView();
    view->setDelegate(view.get(), [](const QUrl &url, kit::WebView::NavigationType) { return url.path() != QLatin1String("/next"); });
    ASSERT_TRUE(loaded(view.get(), QUrl(server.url("/"))));
    bool refused = false;
    QObject::connect(view.get(), &kit::WebView::navigationRefused, [&] { refused = true; });
    ASSERT_TRUE(click(view.get(), "next"));
    ASSERT_TRUE(kit::test::waitFor([&] { return refused; }));
    EXPECT_EQ(requestsFor("/next"), 0);
}

// A page's view (and a web view in it) is deleted a turn after the page: a navigation the
// engine asks about meanwhile must not call into the page that is gone.
TEST_F(WebViewTest, ADelegateWhoseOwnerIsGoneIsNotAskedAndTheNavigationIsRefused)
{
    auto view = makeView();
    auto owner = std::make_unique<QObject>();
    QList<QUrl> asked;
    view->setDelegate(owner.get(), [&](const QUrl &url, kit::WebView::NavigationType) {
        asked << url;
        return true;
    });
    QList<QUrl> refused;
    QObject::connect(view.get(), &kit::WebView::navigationRefused, [&](const QUrl &url) { refused << url; });
    const QUrl allowed(QStringLiteral("http://127.0.0.1/next"));
    EXPECT_TRUE(kit::test::askNavigation(view.get(), allowed, true));
    owner.reset();
    EXPECT_FALSE(kit::test::askNavigation(view.get(), allowed, true));
    EXPECT_EQ(asked, QList<QUrl>{allowed}) << "asked only while its owner lived";
    EXPECT_EQ(refused, QList<QUrl>{allowed});
}

TEST_F(WebViewTest, CertificatesAreTrustedExactlyAsTheTransportTrustsThem)
{
    kit::test::TestAuthority authority;
    kit::test::TestAuthority stranger(QStringLiteral("Stranger Authority"));
    QTemporaryDir dir;
    const QString caFile = dir.filePath(QStringLiteral("ca.pem"));
    ASSERT_TRUE(authority.writeCertificate(caFile));
    const struct {
        const char *name;
        bool byStranger;
        QStringList trustedHosts;
        bool loads;
    } cases[] = {
        {"the test authority for this loopback host", false, {"127.0.0.1"}, true},
        {"a certificate of another authority", true, {"127.0.0.1"}, false},
        {"the test authority for another host only", false, {"localhost"}, false},
    };
    for (const auto &c : cases) {
        kit::test::ScopedService<kit::HttpTransport> transport(std::make_shared<kit::HttpTransport>());
        ASSERT_FALSE(kit::HttpTransport::shared()->setExtraCertificateAuthorities({caFile}, c.trustedHosts).isSet());
        kit::test::HttpTestServer tls([](const kit::test::TestHttpRequest &) {
            return kit::test::TestHttpResponse::withType("text/html", "<p>secure</p>");
        });
        tls.useTls(c.byStranger ? stranger.issue() : authority.issue());
        ASSERT_TRUE(tls.start());
        auto view = makeView();
        bool certificateRefused = false;
        QObject::connect(view.get(), &kit::WebView::certificateRefused, [&] { certificateRefused = true; });
        EXPECT_EQ(loadEnded(view.get(), QUrl(tls.url("/"))), c.loads) << c.name;
        EXPECT_EQ(tls.requestCount() > 0, c.loads) << c.name;
        EXPECT_EQ(certificateRefused, !c.loads) << c.name;
    }
}

TEST_F(WebViewTest, SiteCookiesStayInTheirViewAndGoOnlyToTheirHost)
{
    ASSERT_TRUE(server.start());
    auto withSession = makeView();
    auto other = makeView();
    const QUrl site(server.url("/"));
    EXPECT_FALSE(withSession->setSiteCookies(QUrl("http://intranet.example.com/"), {{"ppu", "x"}}));
    EXPECT_FALSE(withSession->setSiteCookies(QUrl("https://foreign.invalid/"), {{"ppu", "x"}}));
    ASSERT_TRUE(withSession->setSiteCookies(site, {{"ppu", "secret"}}));
    ASSERT_TRUE(loaded(withSession.get(), site));
    ASSERT_TRUE(loaded(other.get(), site));
    ASSERT_EQ(server.requestCount() >= 2, true);
    QList<QByteArray> cookies;
    for (const auto &r : server.requests())
        if (r.path == "/") cookies.append(r.header("cookie"));
    EXPECT_TRUE(cookies.contains("ppu=secret"));
    EXPECT_TRUE(cookies.contains(QByteArray())) << "another view has no cookie of this one";
}

TEST_F(WebViewTest, WithoutTheEngineModuleAViewSaysSoAndEveryLoadFailsAtOnce)
{
    kit::webengine::setModuleFileNameForTesting(QStringLiteral("belvix_webengine_absent.so"));
    auto waiting = std::make_unique<kit::WebView>();
    waiting->setAllowedHosts({QStringLiteral("127.0.0.1")});
    waiting->loadUrl(QUrl("http://127.0.0.1/")); // asked for before the engine's start
    auto view = makeView();
    kit::webengine::setModuleFileNameForTesting(QString());
    ASSERT_TRUE(kit::test::waitForEngine(waiting.get()));
    EXPECT_EQ(waiting->finishedLoads(), 1) << "a waiting page is not left waiting";
    EXPECT_FALSE(waiting->lastLoadSucceeded());

    EXPECT_EQ(view->engineView(), nullptr);
    EXPECT_TRUE(view->engineError().contains("not installed")) << qPrintable(view->engineError());
    auto *label = view->findChild<QLabel *>(QStringLiteral("webEngineError"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(label->text().isEmpty());

    view->setPageBackground(Qt::white);
    EXPECT_FALSE(view->setSiteCookies(QUrl("http://127.0.0.1/"), {{"ppu", "x"}}));
    view->loadUrl(QUrl("http://127.0.0.1/"));
    EXPECT_EQ(view->finishedLoads(), 1) << "a waiting page is not left waiting";
    EXPECT_FALSE(view->lastLoadSucceeded());
    EXPECT_TRUE(view->url().isEmpty());

    // The module is found again once it is there.
    auto later = makeView();
    EXPECT_NE(later->engineView(), nullptr) << qPrintable(later->engineError());
}

} // namespace

// A page with a web view shows at once: where the content will be, a loading indicator. The
// engine, whose first start holds the event loop a second or more, starts once the screen
// stands still (never while a page slides in), takes the load asked for meanwhile, and the
// indicator goes when that load ends.
TEST_F(WebViewTest, TheEngineStartsOnceNothingMovesAndAnIndicatorShowsUntilTheFirstLoadEnds)
{
    ASSERT_TRUE(server.start());
    kit::test::ManualTime time;
    kit::test::AnimationFactor animated(1.0);
    kit::Window window;
    window.makeKeyAndVisible();
    auto *sliding = new kit::View(&window); // a page sliding in
    sliding->show();
    kit::Animation::animate(0.3, [&] { kit::ui::setAlpha(sliding, 0.5); });
    auto view = std::make_unique<kit::WebView>(&window);
    view->setAllowedHosts({QStringLiteral("127.0.0.1")});
    view->setGeometry(window.rect());
    view->show();
    const QUrl page(server.url("/"));
    view->loadUrl(page);
    kit::test::drainEvents(20);
    EXPECT_FALSE(view->hasStartedEngine()) << "not while something moves";
    EXPECT_EQ(view->engineView(), nullptr);
    ASSERT_TRUE(view->loadingIndicator());
    EXPECT_TRUE(view->loadingIndicator()->isVisible());
    EXPECT_EQ(view->loadingIndicator()->geometry().center(), view->rect().center());
    EXPECT_EQ(view->url(), page) << "the load waits for the engine";

    time.advance(0.3);
    ASSERT_TRUE(kit::test::waitForEngine(view.get()));
    EXPECT_NE(view->engineView(), nullptr);
    EXPECT_TRUE(view->loadingIndicator()->isVisible()) << "until the load ends";
    ASSERT_TRUE(kit::test::waitForLoad(view.get()));
    EXPECT_TRUE(view->lastLoadSucceeded());
    EXPECT_EQ(requestsFor("/"), 1);
    EXPECT_FALSE(view->loadingIndicator()->isVisible());
}
