/*
 * Puts a server web page into a page's view. The allowed hosts come from the server settings, and
 * the web view is pinned to the page's edges. slide moves the web view and the page's message bar
 * together when a banner shows or hides. isOnScreen lets callers skip moving anything for a page
 * that is not shown.
 */
#include "usercenter/web/ServerWebView.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/pages/ZQBaseViewController.h"

#include "foundation/network/ServerSettings.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/View.h"

#include <QUrl>

namespace {
constexpr double kServerWebSlideSeconds = 0.2;
}

QStringList ServerWebView::serverHosts()
{
    const auto settings = ServerSettings::shared();
    QStringList hosts;
    for (const QString &base : {settings->businessBase, settings->passportBase, settings->staticPagesBase}) {
        // Hosts are lowercased and listed once each; a base with no host is skipped, and two bases
        // on one host give one entry.
        const QString host = QUrl(base).host().toLower();
        if (!host.isEmpty() && !hosts.contains(host)) hosts << host;
    }
    return hosts;
}

kit::WebView *ServerWebView::add(ZQBaseViewController *page, const QString &address, const QColor &background,
                                 double bottomInset)
{
    QWidget *root = page->view();
    auto *web = new kit::WebView;
    web->setObjectName(QStringLiteral("serverWebView"));
    web->setAllowedHosts(serverHosts());
    web->setPageBackground(background);
    // A root that is not a kit::View only parents the web view; the same edge constraints apply
    // either way.
    if (auto *v = qobject_cast<kit::View *>(root)) v->addSubview(web);
    else web->setParent(root);
    kit::makeConstraints(web, [&](kit::ConstraintMaker &make) {
        make.top().left().right().equalTo(root);
        make.bottom().equalTo(root).offset(-bottomInset);
    });
    if (!address.isEmpty()) web->loadUrl(QUrl(address));
    return web;
}

void ServerWebView::slide(ZQBaseViewController *page, kit::WebView *web, bool shown, double bottomInset)
{
    QWidget *root = page->view();
    // The bar's bottom is tied to the root's top with the same offset, so the banner and the web
    // view's top move down and back up together.
    const double top = shown ? ZQBiddingMessageBar::kHeight : 0;
    if (web)
        kit::updateConstraints(web, [&](kit::ConstraintMaker &make) {
            make.top().equalTo(root).offset(top);
            make.bottom().equalTo(root).offset(-bottomInset);
        });
    if (ZQBiddingMessageBar *bar = page->messageBar())
        kit::updateConstraints(bar, [&](kit::ConstraintMaker &make) { make.bottom().equalTo(kit::topOf(root)).offset(top); });
    kit::animateLayout(root, kServerWebSlideSeconds);
}

bool ServerWebView::isOnScreen(const ZQBaseViewController *page)
{
    const QWidget *v = page->viewIfLoaded();
    // A view that is its own window is not inside a page's window, so it counts as off screen.
    return v && v->window() != v && v->isVisible();
}
