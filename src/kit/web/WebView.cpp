#include "kit/web/WebView.h"

#include "kit/core/Clock.h"
#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/net/HttpTransport.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/views/ActivityIndicator.h"
#include "kit/web/WebCertificates.h"
#include "kit/web/WebEngineModule.h"

#include <QHostAddress>
#include <QLabel>
#include <QNetworkCookie>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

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

} // namespace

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

WebView::WebView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Where the content will be, until the first load ends.
    loading_ = new ActivityIndicator(ActivityIndicatorStyle::Gray, this);
    loading_->setObjectName(QStringLiteral("webLoading"));
    loading_->startAnimating();
    placeLoadingIndicator();
    startEngineSoon();
}

void WebView::startEngineSoon()
{
    // After the frame that shows the page, and once nothing moves on screen (a page sliding in,
    // a side menu closing): the first start holds the event loop for a second or more, and the
    // screen keeps what it showed then.
    const double until = Clock::shared()->monotonicSeconds() + kStillWait;
    auto attempt = std::make_shared<std::function<void(bool)>>();
    *attempt = [this, until, weak = std::weak_ptr<std::function<void(bool)>>(attempt)](bool moved) {
        const bool moving = Animation::runningCount() > 0 && Clock::shared()->monotonicSeconds() < until;
        if (moving || moved) {
            // Each step of what moves draws a frame, and so does its end (a side menu closed
            // shows the page it covered): after that frame, look again.
            if (const auto again = weak.lock()) dispatchAfterPendingPaint(this, [again, moving] { (*again)(moving); });
            return;
        }
        startEngine();
    };
    dispatchAfterPendingPaint(this, [attempt] { (*attempt)(false); });
}

void WebView::startEngine()
{
    if (engineStarted_) return;
    engineStarted_ = true;
    const webengine::CreateFunction create = webengine::loadModule(&engineError_);
    if (!create) {
        debugLine(QStringLiteral("web view: %1").arg(engineError_));
        // The page cannot be shown: say so where it would be, not in a blank view.
        engineErrorLabel_ = new QLabel(QStringLiteral("无法打开网页：缺少网页组件，请重新安装应用"), this);
        engineErrorLabel_->setObjectName(QStringLiteral("webEngineError"));
        engineErrorLabel_->setAlignment(Qt::AlignCenter);
        engineErrorLabel_->setWordWrap(true);
        layout()->addWidget(engineErrorLabel_);
        // At once, as the engine's view would be: left to the layout, it shows a turn later.
        engineErrorLabel_->show();
        if (pendingBackground_.isValid()) setPageBackground(pendingBackground_);
        loading_->stopAnimating();
        pendingCookies_.clear();
        // A load asked for while the engine was awaited ends, failed.
        if (std::exchange(pendingUrl_, QUrl()).isValid()) loadEnded(false);
        return;
    }

    webLinkSchemes().registered = true;
    webengine::Callbacks callbacks;
    callbacks.decideNavigation = [this](const QUrl &url, bool linkClicked, bool isMainFrame) {
        return decideNavigation(url, linkClicked ? NavigationType::LinkClicked : NavigationType::Other, isMainFrame);
    };
    callbacks.trustCertificate = [this](const QUrl &url, const QList<QSslCertificate> &chain, bool authorityInvalid) {
        return trustCertificate(url, chain, authorityInvalid);
    };
    callbacks.loadFinished = [this](bool ok) { loadEnded(ok); };
    callbacks.frameDrawn = [this] { ++drawnFrames_; };
    engine_.reset(create(webLinkSchemes().names, std::move(callbacks)));
    QWidget *engineWidget = engine_->widget();
    engineWidget->setParent(this);
    layout()->addWidget(engineWidget);
    setFocusProxy(engineWidget);
    engineWidget->show();
    loading_->raise();
    if (pendingBackground_.isValid()) engine_->setBackground(pendingBackground_);
    for (const auto &[cookie, origin] : std::exchange(pendingCookies_, {})) engine_->setCookie(cookie, origin);
    if (const QUrl url = std::exchange(pendingUrl_, QUrl()); url.isValid()) engine_->load(url);
}

QWidget *WebView::loadingIndicator() const { return loading_; }

void WebView::placeLoadingIndicator()
{
    const QSizeF size = loading_->intrinsicContentSize();
    loading_->setGeometry(QRectF((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height())
                              .toRect());
}

void WebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLoadingIndicator();
}

WebView::~WebView()
{
    // The engine's view goes first: nothing of it calls back into a view half gone.
    engine_.reset();
}

QWidget *WebView::engineView() const
{
    return engine_ ? engine_->widget() : nullptr;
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

bool WebView::trustCertificate(const QUrl &url, const QList<QSslCertificate> &chain, bool authorityInvalid)
{
    const QString host = url.host();
    const bool trusted = authorityInvalid && isAllowedTopLevel(url)
                         && verifyCertificateChain(chain, HttpTransport::shared()->sslConfiguration(host).caCertificates(), host);
    if (!trusted) emit certificateRefused(url);
    return trusted;
}

void WebView::loadEnded(bool ok)
{
    lastLoadOk_ = ok;
    ++finishedLoads_;
    loading_->stopAnimating();
}

bool WebView::setSiteCookies(const QUrl &site, const QList<QPair<QByteArray, QByteArray>> &cookies)
{
    if (!isAllowedTopLevel(site) || (engineStarted_ && !engine_)) return false;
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
        if (engine_) engine_->setCookie(cookie, origin);
        else pendingCookies_.append({cookie, origin});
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
    if (!engineStarted_) {
        pendingUrl_ = url;
        return;
    }
    if (!engine_) {
        // Nothing can load: the load ends at once, failed, and the view keeps saying why.
        loadEnded(false);
        return;
    }
    engine_->load(url);
}

QUrl WebView::url() const
{
    return engine_ ? engine_->url() : pendingUrl_;
}

void WebView::setPageBackground(const QColor &color)
{
    pendingBackground_ = color;
    if (engine_) engine_->setBackground(color);
    if (engineErrorLabel_) {
        QPalette palette = engineErrorLabel_->palette();
        palette.setColor(QPalette::Window, color);
        engineErrorLabel_->setPalette(palette);
        engineErrorLabel_->setAutoFillBackground(true);
    }
}

} // namespace kit
