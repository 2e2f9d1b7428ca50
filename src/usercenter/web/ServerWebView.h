#pragma once

#include "kit/web/WebView.h"

#include <QColor>
#include <QString>
#include <QStringList>

class ZQBaseViewController;

// The web view of a page that shows a page of the app's servers (help, introduction, usage
// protocol, the order-receiving settings): kit's locked-down view, allowed to load from the
// hosts of the server settings only (business, account and static pages), on the page grey,
// pinned to the page's view (its top moves under a shown banner).
//
//   web_ = ServerWebView::add(this, ZQBiddingURLProxy::helpPage(), 0, style::barHeight);
//
// Main thread only.
class ServerWebView {
public:
    ServerWebView() = delete;

    // The hosts of ServerSettings::shared()'s addresses.
    static QStringList serverHosts();
    // A web view with those hosts allowed, added to `page`'s view with its edges pinned (the
    // bottom `bottomInset` above the view's), loading `address` when it is not empty.
    static kit::WebView *add(ZQBaseViewController *page, const QString &address, const QColor &background,
                             double bottomInset = 0);
    // Moves the web view's top under a shown banner (45) or back (0), keeping its bottom inset,
    // and the page's banner with it, in 0.2 s.
    static void slide(ZQBaseViewController *page, kit::WebView *web, bool shown, double bottomInset = 0);
    // Whether the page's view is loaded and on screen in a window (banners move nothing else).
    static bool isOnScreen(const ZQBaseViewController *page);
};
