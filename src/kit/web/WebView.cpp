#include "kit/web/WebView.h"

#include "kit/core/Debug.h"
#include "kit/net/HttpTransport.h"
#include "kit/web/WebCertificates.h"

#include <QHostAddress>
#include <QNetworkCookie>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>


namespace kit {

namespace {

struct WebLinkSchemes {
    QList<QByteArray> names;
    bool registered = false;
};

WebLinkSchemes &webLinkSchemes()
{
    static WebLinkSchemes schemes;
    return schemes;
}

// Link schemes never load: every request for them fails.
class WebLinkSchemeRefusal final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

void registerWebLinkSchemesOnce()
{
    WebLinkSchemes &schemes = webLinkSchemes();
    if (schemes.registered) return;
    schemes.registered = true;
    for (const QByteArray &name : schemes.names) {
        // Path syntax keeps the address exactly as written ("pm://back" stays without a "/").
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

} // namespace

// The page: asks the view about every navigation, chooses no files, opens no windows.
class WebViewPage final : public QWebEnginePage {
public:
    WebViewPage(QWebEngineProfile *profile, WebView *view) : QWebEnginePage(profile, view), view_(view) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!view_) return false;
        const auto kind = type == NavigationTypeLinkClicked ? WebView::NavigationType::LinkClicked
                                                            : WebView::NavigationType::Other;
        return view_->decideNavigation(url, kind, isMainFrame);
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override { return {}; }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    QPointer<WebView> view_;
};

void WebView::addLinkScheme(const QByteArray &scheme)
{
    WebLinkSchemes &schemes = webLinkSchemes();
    const QByteArray name = scheme.toLower();
    if (schemes.registered) {
        debugLine(QStringLiteral("web view: link scheme %1 named after the first web view; ignored").arg(QString::fromLatin1(name)));
        return;
    }
    if (!schemes.names.contains(name) && name != "http" && name != "https") schemes.names.append(name);
}

WebView::WebView(QWidget *parent) : QWebEngineView(parent)
{
    registerWebLinkSchemesOnce();

    // No storage name: off the record, everything in memory, gone with the profile.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->setSpellCheckEnabled(false);
    for (const QByteArray &name : webLinkSchemes().names)
        profile_->installUrlSchemeHandler(name, new WebLinkSchemeRefusal(profile_));
    connect(profile_, &QWebEngineProfile::downloadRequested, this, [](QWebEngineDownloadRequest *download) {
        download->cancel();
    });

    QWebEngineSettings *s = profile_->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);

    page_ = new WebViewPage(profile_, this);
    connect(page_, &QWebEnginePage::featurePermissionRequested, page_,
            [page = page_.data()](const QUrl &origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(page_, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError &error) {
        QWebEngineCertificateError answer = error;
        const QString host = error.url().host();
        const bool trusted = error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid
                             && isAllowedTopLevel(error.url())
                             && verifyCertificateChain(error.certificateChain(),
                                                       HttpTransport::shared()->sslConfiguration(host).caCertificates(), host);
        if (trusted) {
            answer.acceptCertificate();
            return;
        }
        answer.rejectCertificate();
        emit certificateRefused(error.url());
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        lastLoadOk_ = ok;
        ++finishedLoads_;
    });
    setPage(page_);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

WebView::~WebView()
{
    // The page goes before its profile.
    delete page_.data();
    delete profile_.data();
}

void WebView::setAllowedHosts(const QStringList &hosts)
{
    allowedHosts_.clear();
    for (const QString &h : hosts)
        if (!h.isEmpty()) allowedHosts_.append(h.toLower());
}

bool WebView::isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool WebView::isAllowedTopLevel(const QUrl &url) const
{
    if (!url.isValid() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (host.isEmpty() || !allowedHosts_.contains(host)) return false;
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && isLoopbackHost(host);
}

bool WebView::decideNavigation(const QUrl &url, NavigationType type, bool isMainFrame)
{
    const QString scheme = url.scheme().toLower();
    if (!isMainFrame) {
        // Frames inside a page: web content only.
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return true;
        emit navigationRefused(url);
        return false;
    }
    if (delegate_) {
        // The delegate may drop this view (a closing page): keep it until the answer is in.
        QPointer<WebView> alive(this);
        const Delegate delegate = delegate_;
        const bool goOn = delegate(url, type);
        if (!alive) return false;
        if (!goOn) {
            emit navigationRefused(url);
            return false;
        }
    }
    if (isAllowedTopLevel(url)) return true;
    emit navigationRefused(url);
    return false;
}

bool WebView::setSiteCookies(const QUrl &site, const QList<QPair<QByteArray, QByteArray>> &cookies)
{
    if (!isAllowedTopLevel(site) || !profile_) return false;
    const bool secure = site.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QUrl origin;
    origin.setScheme(site.scheme());
    origin.setHost(site.host());
    origin.setPort(site.port());
    for (const auto &[name, value] : cookies) {
        // No domain attribute: a host-only cookie, never sent to another host.
        QNetworkCookie cookie(name, value);
        cookie.setPath(QStringLiteral("/"));
        cookie.setHttpOnly(true);
        cookie.setSecure(secure);
        cookie.setSameSitePolicy(QNetworkCookie::SameSite::Strict);
        profile_->cookieStore()->setCookie(cookie, origin);
    }
    return true;
}

void WebView::loadUrl(const QUrl &url)
{
    // An address the rule refuses never reaches the engine (not even to fail there).
    if (!isAllowedTopLevel(url)) {
        emit navigationRefused(url);
        return;
    }
    load(url);
}

void WebView::setPageBackground(const QColor &color)
{
    if (page_) page_->setBackgroundColor(color);
}

} // namespace kit
