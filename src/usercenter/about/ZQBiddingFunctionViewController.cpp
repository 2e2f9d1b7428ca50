/*
 * Shows the function-introduction page: a white page titled "功能介绍" with a web view created by
 * ServerWebView::add on the grey background. The message-bar overrides slide that web view
 * themselves and do not call the base class.
 */
#include "usercenter/about/ZQBiddingFunctionViewController.h"

#include "usercenter/web/ServerWebView.h"

#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/ui/Style.h"
#include "kit/ui/views/View.h"

ZQBiddingFunctionViewController::ZQBiddingFunctionViewController() = default;

ZQBiddingFunctionViewController::~ZQBiddingFunctionViewController() = default;

void ZQBiddingFunctionViewController::viewDidLoad()
{
    ZQBaseStaticViewController::viewDidLoad();
    if (kit::View *v = pageView()) v->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("功能介绍"));
    functionWebView_ = ServerWebView::add(this, ZQBiddingURLProxy::functionPage(), kit::rgb(248, 249, 250));
}

void ZQBiddingFunctionViewController::viewWillAppear(bool animated)
{
    ZQBaseStaticViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

void ZQBiddingFunctionViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    // Slides only when a bar should be shown and the page is on screen. Hiding needs just a loaded
    // view, so a hide is not skipped when the page is off screen.
    if (!needShowMesageBar() || !ServerWebView::isOnScreen(this)) return;
    ServerWebView::slide(this, functionWebView_, true);
}

void ZQBiddingFunctionViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    if (!isViewLoaded()) return;
    ServerWebView::slide(this, functionWebView_, false);
}
