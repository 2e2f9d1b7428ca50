// The module that holds the web engine (see kit/web/WebEngineModule.h): the engine's side of a
// locked-down web view. Links nothing of the app: every decision is asked of kit::WebView
// through the callbacks.
#include "kit/web/WebEngineModule.h"

#include <QChildEvent>
#include <QNetworkCookie>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace {

using kit::webengine::Callbacks;

// Link schemes never load: every request for them fails.
class EngineLinkSchemeRefusal final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// The engine reads schemes once: the first view's list is the list.
const QList<QByteArray> &registerEngineLinkSchemesOnce(const QList<QByteArray> &names)
{
    static const QList<QByteArray> registered = [&names] {
        for (const QByteArray &name : names) {
            // Path syntax keeps the address exactly as written ("pm://back" stays without a "/").
            QWebEngineUrlScheme scheme(name);
            scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
            QWebEngineUrlScheme::registerScheme(scheme);
        }
        return names;
    }();
    return registered;
}

// The engine's scenes are drawn by the processor into the views' own painting, as every other
// widget of the window is. Drawn by the graphics card, a scene needs the whole window composed by
// the card, and the system replaces the window's native window for that (a new id, without the
// maximised state the window manager gave the old one) the first time a page opens. The pages
// are plain documents; the engine itself then draws in software too. Before the first scene
// exists: the engine reads it when it starts, and a later call only warns.
void drawScenesInSoftwareOnce()
{
    static const bool set = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(set);
}

// The page: asks the view about every navigation, chooses no files, opens no windows.
class EnginePage final : public QWebEnginePage {
public:
    EnginePage(QWebEngineProfile *profile, QObject *parent, const Callbacks *callbacks)
        : QWebEnginePage(profile, parent), callbacks_(callbacks)
    {
    }
    void detach() { callbacks_ = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!callbacks_ || !callbacks_->decideNavigation) return false;
        return callbacks_->decideNavigation(url, type == NavigationTypeLinkClicked, isMainFrame);
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override { return {}; }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    const Callbacks *callbacks_;
};

class LockedEngineView final : public QWebEngineView, public kit::webengine::EngineView {
public:
    LockedEngineView(const QList<QByteArray> &linkSchemes, Callbacks callbacks) : callbacks_(std::move(callbacks))
    {
        const QList<QByteArray> &schemes = registerEngineLinkSchemesOnce(linkSchemes);

        // No storage name: off the record, everything in memory, gone with the profile.
        profile_ = new QWebEngineProfile(this);
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile_->setSpellCheckEnabled(false);
        for (const QByteArray &name : schemes) profile_->installUrlSchemeHandler(name, new EngineLinkSchemeRefusal(profile_));
        connect(profile_, &QWebEngineProfile::downloadRequested, this,
                [](QWebEngineDownloadRequest *download) { download->cancel(); });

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

        page_ = new EnginePage(profile_, this, &callbacks_);
        connect(page_, &QWebEnginePage::featurePermissionRequested, page_,
                [page = page_.data()](const QUrl &origin, QWebEnginePage::Feature feature) {
                    page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                });
        connect(page_, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError &error) {
            QWebEngineCertificateError answer = error;
            const bool trusted =
                callbacks_.trustCertificate
                && callbacks_.trustCertificate(error.url(), error.certificateChain(),
                                               error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid);
            if (trusted) answer.acceptCertificate();
            else answer.rejectCertificate();
        });
        connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (callbacks_.loadFinished) callbacks_.loadFinished(ok);
        });
        setPage(page_);
        setContextMenuPolicy(Qt::NoContextMenu);
        setAcceptDrops(false);
    }

protected:
    // The engine draws into a scene widget of its own, made when the page's view is: its
    // frames are the view's.
    void childEvent(QChildEvent *event) override
    {
        QWebEngineView::childEvent(event);
        auto *scene = qobject_cast<QQuickWidget *>(event->child());
        if (event->type() != QEvent::ChildPolished || !scene || watched_.contains(scene)) return;
        watched_.append(scene);
        // Drawn by the widget itself into its picture: the window shows it at its next update.
        connect(scene->quickWindow(), &QQuickWindow::afterRendering, this, [this] {
            if (callbacks_.frameDrawn) callbacks_.frameDrawn();
        }, Qt::QueuedConnection);
    }

public:
    ~LockedEngineView() override
    {
        // Nothing reaches the owner once it lets the view go; the page goes before its profile.
        if (page_) page_->detach();
        callbacks_ = Callbacks();
        delete page_.data();
        delete profile_.data();
    }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { QWebEngineView::load(url); }
    QUrl url() const override { return QWebEngineView::url(); }
    void setCookie(const QNetworkCookie &cookie, const QUrl &origin) override
    {
        if (profile_) profile_->cookieStore()->setCookie(cookie, origin);
    }
    void setBackground(const QColor &color) override
    {
        if (page_) page_->setBackgroundColor(color);
    }

private:
    Callbacks callbacks_;
    QList<QPointer<QQuickWidget>> watched_;
    QPointer<QWebEngineProfile> profile_;
    QPointer<EnginePage> page_;
};

} // namespace

extern "C" Q_DECL_EXPORT int belvixWebEngineInterface()
{
    return kit::webengine::kInterfaceVersion;
}

extern "C" Q_DECL_EXPORT kit::webengine::EngineView *belvixCreateWebEngineView(const QList<QByteArray> &linkSchemes,
                                                                                kit::webengine::Callbacks callbacks)
{
    drawScenesInSoftwareOnce();
    return new LockedEngineView(linkSchemes, std::move(callbacks));
}
