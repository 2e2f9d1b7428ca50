#pragma once

#include "kit/core/Guard.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QNetworkCookie>
#include <QPair>
#include <QSslCertificate>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace kit {

class ActivityIndicator;

namespace webengine {
class EngineView;
}

// A view of the app's own web pages (help, protocol, notices, the order-receiving settings),
// locked down: each view has a private, off-the-record profile of its own (nothing on disk, no
// persistent cookies, no cache on disk, nothing shared with another view), no access to local
// files, no bridge to native code, no pop-up windows, no downloads, no file choosers, no
// permissions (camera, location …), and the same TLS trust as the app's HTTP transport.
//
//   auto *web = new kit::WebView(page->view());
//   web->setAllowedHosts({"api.example.com", "127.0.0.1"});
//   web->setDelegate(this, [this](const QUrl &url, kit::WebView::NavigationType type) {
//       if (type == kit::WebView::NavigationType::LinkClicked && url.toString() == "pm://back") close();
//       return true;
//   });
//   web->loadUrl(QUrl(address));
//
// Every navigation of the main frame is first shown to the delegate (when one is set), which
// may refuse it. The delegate is tied to its owner with kit::guard: the view may outlive the
// page that set it (a page's view is deleted on a later turn of the event loop than the page),
// and once the owner is gone every navigation is refused without asking. Then the view's own
// rule decides: only http and https to an allowed host (and plain http only to a loopback host)
// load. Everything else — "file:", "data:", "javascript:", "mailto:", "tel:", a link scheme —
// is refused and never handed to the desktop; the refusal
// is announced with navigationRefused(). Link schemes (addLinkScheme) exist only so that a
// tapped link to them reaches the delegate; they never load. Frames inside a page may load
// http and https from any host, nothing else.
//
// TLS: a certificate that the engine does not trust on its own is accepted only when it
// verifies (chain and host name) against the authorities the HTTP transport trusts for that
// host (HttpTransport::sslConfiguration): the system's plus a test authority for the sandbox's
// loopback hosts. Anything else is a refused load, never a question to the user.
//
// The engine is a module of the program's own (kit/web/WebEngineModule.h), loaded when the
// first view starts its engine, so that start-up never pays for it. Without the module a view
// shows why in place of the page, and every load ends at once as failed.
//
// Starting the engine: a view starts its engine on a later turn of the event loop, once the
// screen has drawn what it shows and nothing moves on it any more (no kit::Animation runs, and
// the frame after the last step is out; kStillWait seconds at most). The first start in a
// process takes a second or more, with the event loop held: the page that holds the view is on
// screen by then, its bar, its back arrow and, where the web content will be, a loading
// indicator, which stays until the first load ends. Until the engine runs, what the view is
// asked (a load, cookies, the background) waits for it; engineView() is null.
//
// Drawing: the engine's scene is drawn by the processor into the view's own painting, like every
// other widget of the window, so a web view never makes the system replace the window's native
// window (which would lose the window manager's state of it: maximised, its place in task bars).
//
// Main thread only. Qt WebEngine needs, as root or in a container, the Chromium flags
// "--no-sandbox" (QTWEBENGINE_CHROMIUM_FLAGS), and Qt::AA_ShareOpenGLContexts set before the
// application is made.
class WebView : public QWidget {
    Q_OBJECT
public:
    // How a navigation started: a tapped link, or anything else (the app's load, a script, a
    // redirect, a form, history). The engine reports script-driven navigations of the main frame
    // as link taps too; a redirect is never one.
    enum class NavigationType { LinkClicked = 0, Other = 5 };
    // Answers whether the navigation may go on.
    using Delegate = std::function<bool(const QUrl &url, NavigationType type)>;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // The longest the engine's start waits for the screen to stand still.
    static constexpr double kStillWait = 1.0;
    // Whether the engine has been started (it runs, or it could not be loaded).
    bool hasStartedEngine() const { return engineStarted_; }
    // The indicator shown until the first load ends.
    QWidget *loadingIndicator() const;

    // Schemes whose tapped links the app handles itself ("pm" for "pm://back"). Call at start-up,
    // before the first WebView is made (the engine reads them once); later calls do nothing.
    static void addLinkScheme(const QByteArray &scheme);

    // Hosts (as a URL gives them, compared without regard to case) that main-frame loads may go
    // to. None by default: nothing loads.
    void setAllowedHosts(const QStringList &hosts);
    QStringList allowedHosts() const { return allowedHosts_; }
    // `owner`: what the delegate calls into (a QObject such as the page, a kit::Referable, or a
    // shared object held weakly), as kit::guard takes it.
    template <class Owner>
    void setDelegate(const Owner &owner, Delegate delegate)
    {
        delegate_ = guard(owner, std::move(delegate));
    }

    // Cookies for `site`'s host only (HTTP-only; Secure over https), kept in this view's
    // private profile and gone with it; a cookie for a host that is not allowed, or over plain
    // http beyond loopback, or for a view without the engine, is not set (returns false).
    bool setSiteCookies(const QUrl &site, const QList<QPair<QByteArray, QByteArray>> &cookies);

    // Loads the address as a plain request, under the rules above.
    void loadUrl(const QUrl &url);
    // The shown page's address (empty before a load; the address asked for while the engine
    // starts).
    QUrl url() const;
    // Whether a main-frame load of `url` passes the view's own rule (not the delegate's).
    bool isAllowedTopLevel(const QUrl &url) const;
    static bool isLoopbackHost(const QString &host);

    void setPageBackground(const QColor &color);

    // The last load's address and outcome (false before a load ended).
    bool lastLoadSucceeded() const { return lastLoadOk_; }
    int finishedLoads() const { return finishedLoads_; }
    // The frames the engine has drawn into the view so far (a new one follows every new size).
    int drawnFrames() const { return drawnFrames_; }

    // The engine's own view (a QWebEngineView, for tests that script the page), null without
    // the engine or before it started; its error when the engine could not be loaded.
    QWidget *engineView() const;
    QString engineError() const { return engineError_; }

signals:
    // A navigation (of the main frame, or a frame's non-web scheme) that did not happen.
    void navigationRefused(const QUrl &url);
    // A certificate the view refused (the load fails).
    void certificateRefused(const QUrl &url);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Starts the engine once the screen has drawn and nothing slides.
    void startEngineSoon();
    void startEngine();
    void placeLoadingIndicator();
    bool decideNavigation(const QUrl &url, NavigationType type, bool isMainFrame);
    bool trustCertificate(const QUrl &url, const QList<QSslCertificate> &chain, bool authorityInvalid);
    void loadEnded(bool ok);

    std::unique_ptr<webengine::EngineView> engine_;
    bool engineStarted_ = false;
    QUrl pendingUrl_;
    QColor pendingBackground_;
    QList<QPair<QNetworkCookie, QUrl>> pendingCookies_;
    ActivityIndicator *loading_ = nullptr;
    QLabel *engineErrorLabel_ = nullptr;
    QString engineError_;
    QStringList allowedHosts_;
    Delegate delegate_;
    bool lastLoadOk_ = false;
    int finishedLoads_ = 0;
    int drawnFrames_ = 0;
};

} // namespace kit
