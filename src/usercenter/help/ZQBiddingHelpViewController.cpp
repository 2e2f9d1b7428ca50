/*
 * Hosts the help page: a web view showing the help address, with the customer-service bar pinned
 * along the bottom. This controller is the bar's phone delegate; it reports the tap and then
 * dials. The message-bar callbacks slide the web view.
 */
#include "usercenter/help/ZQBiddingHelpViewController.h"

#include "usercenter/help/ZQBidHelpPageBottomView.h"
#include "usercenter/web/ServerWebView.h"

#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/system/Reporters.h"
#include "kit/system/TelephoneDialer.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/View.h"

namespace {
const QString kHelpPhoneEvent = QStringLiteral("ZQBidHelpPhoneBtn");
}

ZQBiddingHelpViewController::ZQBiddingHelpViewController() = default;

ZQBiddingHelpViewController::~ZQBiddingHelpViewController() = default;

void ZQBiddingHelpViewController::viewDidLoad()
{
    ZQBaseStaticViewController::viewDidLoad();
    kit::View *root = pageView();
    root->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("帮助"));
    helpWebView_ = ServerWebView::add(this, ZQBiddingURLProxy::helpPage(), Qt::white, kBarHeight);
    bottomView_ = new ZQBidHelpPageBottomView;
    bottomView_->setObjectName(QStringLiteral("helpBottomView"));
    // The bar holds this weakly, so a tap after the controller is gone dials nothing.
    bottomView_->setPhoneDelegate(this);
    root->addSubview(bottomView_);
    kit::makeConstraints(bottomView_, [&](kit::ConstraintMaker &make) {
        make.left().right().bottom().equalTo(root);
        make.height().equalTo(kBarHeight);
    });
}

void ZQBiddingHelpViewController::viewWillAppear(bool animated)
{
    ZQBaseStaticViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
}

void ZQBiddingHelpViewController::callPhoneWithPhoneNumber(const QString &phoneNumber)
{
    // Checked before reporting, so an empty number is neither counted nor dialled.
    if (phoneNumber.isEmpty()) return;
    kit::Reporters::shared()->event(kHelpPhoneEvent, kHelpPhoneEvent);
    kit::TelephoneDialer::dial(phoneNumber);
}

void ZQBiddingHelpViewController::showMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    // Slides only when the message bar should show and the page is on screen; hiding below runs
    // whenever the view is loaded.
    if (!needShowMesageBar() || !ServerWebView::isOnScreen(this)) return;
    ServerWebView::slide(this, helpWebView_, true, kWebBottomInsetAfterBanner);
}

void ZQBiddingHelpViewController::hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &)
{
    if (!isViewLoaded()) return;
    ServerWebView::slide(this, helpWebView_, false, kWebBottomInsetAfterBanner);
}
