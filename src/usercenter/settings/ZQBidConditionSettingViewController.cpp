/*
 * Shows the business server's custom order-receiving settings page in a web view. viewDidLoad sets
 * the sign-in cookie and only then loads the page. The link hook and the confirmed back button
 * both end in popAnimated, which pops only while this page is on top.
 */
#include "usercenter/settings/ZQBidConditionSettingViewController.h"

#include "usercenter/web/ServerWebView.h"

#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Guard.h"
#include "kit/ui/Style.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/View.h"


namespace {
namespace conditionpage {
const QColor pageGrey = kit::rgb(248, 249, 250);
const QString backLink = QStringLiteral("pm://back");
} // namespace conditionpage
} // namespace

ZQBidConditionSettingViewController::ZQBidConditionSettingViewController() = default;

ZQBidConditionSettingViewController::~ZQBidConditionSettingViewController() = default;

void ZQBidConditionSettingViewController::viewDidLoad()
{
    ZQBaseStaticViewController::viewDidLoad();
    if (kit::View *v = pageView()) v->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("自定义接单设置"));
    navigationItem()->setLeftItem(ZQBiddingTools::createCommonBackButton([this] { goBack(); }));

    // Created without an address, so the cookie can be set before the first load.
    settingWebView_ = ServerWebView::add(this, QString(), conditionpage::pageGrey);
    settingWebView_->setDelegate(this, [this](const QUrl &url, kit::WebView::NavigationType type) {
        return webViewShouldStartLoad(url, type);
    });
    // The server knows the merchant by the sign-in value, sent only to the business host.
    const QUrl address(ZQBiddingURLProxy::autoSettingPage());
    const Session session = SessionBoard::current();
    // With no session or an empty ppu, the page loads without the cookie.
    if (session.isSignedIn() && !session.ppu.isEmpty())
        settingWebView_->setSiteCookies(address, {{QByteArrayLiteral("ppu"), session.ppu.toUtf8()}});
    settingWebView_->loadUrl(address);
}

void ZQBidConditionSettingViewController::viewWillAppear(bool animated)
{
    ZQBaseStaticViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

bool ZQBidConditionSettingViewController::webViewShouldStartLoad(const QUrl &url, kit::WebView::NavigationType type)
{
    // Only tapped links are inspected; every other navigation type goes on.
    if (type != kit::WebView::NavigationType::LinkClicked) return true;
    if (url.toString(QUrl::FullyEncoded) == conditionpage::backLink) {
        // Not from inside the web view's own call: the pop may free the view.
        kit::dispatchTo(this, [this] { popAnimated(); });
    }
    // Allowed even for the back link, since the pop is already queued.
    return true;
}

void ZQBidConditionSettingViewController::goBack()
{
    kit::DialogPresenter::shared()->showPopup(QStringLiteral("提示"), QStringLiteral("您确定要返回吗？"),
                                              {QStringLiteral("取消"), QStringLiteral("确定")}, 1, kit::guard(this, [this](int index) {
                                                  // Index 1 is "确定"; "取消" (index 0) leaves the page
                                                  // open.
                                                  if (index == 1) popAnimated();
                                              }));
}

void ZQBidConditionSettingViewController::popAnimated()
{
    kit::NavigationController *nav = navigationController();
    // Stops a second pop, such as the back link and the dialog both answering, from removing
    // whatever page lies beneath.
    if (!nav || nav->topPage() != this) return;
    nav->popPage(true);
}

void ZQBidConditionSettingViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    if (!needShowMesageBar() || !ServerWebView::isOnScreen(this)) return;
    // Called without the inset argument that the help page passes.
    ServerWebView::slide(this, settingWebView_, true);
}

void ZQBidConditionSettingViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    if (!isViewLoaded()) return;
    ServerWebView::slide(this, settingWebView_, false);
}
