/*
 * Shows the usage-protocol page: a white page with the protocol title, a web view created by
 * ServerWebView::add on the grey background, and a back button in the navigation bar. The
 * message-bar overrides move that web view themselves instead of calling the base class.
 */
#include "usercenter/about/ZQBidProtocolViewController.h"

#include "usercenter/web/ServerWebView.h"

#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/View.h"

ZQBidProtocolViewController::ZQBidProtocolViewController() = default;

ZQBidProtocolViewController::~ZQBidProtocolViewController() = default;

void ZQBidProtocolViewController::viewDidLoad()
{
    ZQListBaseViewController::viewDidLoad();
    if (kit::View *v = pageView()) v->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("软件许可使用协议"));
    protocolWebView_ = ServerWebView::add(this, ZQBiddingURLProxy::protocolPage(), kit::rgb(248, 249, 250));
}

void ZQBidProtocolViewController::configNavibar()
{
    ZQListBaseViewController::configNavibar();
    // Clears the bar's hidden flag after the base setup, so this page shows the bar even when an
    // earlier page hid it.
    if (kit::NavigationController *nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void ZQBidProtocolViewController::configNavButton()
{
    navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton([this] { goBack(); }));
}

void ZQBidProtocolViewController::goBack()
{
    kit::NavigationController *nav = navigationController();
    // Pops only when this page is on top. A repeated tap, or a tap after another page was pushed,
    // therefore does not pop a different page.
    if (nav && nav->topPage() == this) nav->popPage(true);
}

void ZQBidProtocolViewController::viewWillAppear(bool animated)
{
    ZQListBaseViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

void ZQBidProtocolViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    if (!needShowMesageBar() || !ServerWebView::isOnScreen(this)) return;
    ServerWebView::slide(this, protocolWebView_, true);
}

void ZQBidProtocolViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    if (!isViewLoaded()) return;
    ServerWebView::slide(this, protocolWebView_, false);
}
