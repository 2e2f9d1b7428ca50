/*
 * Registers the user center's web-backed pages with PageFactory under their class names, and adds
 * the back-link scheme to kit::WebView.
 */
#include "usercenter/web/UserCenterWebPages.h"

#include "usercenter/about/ZQBidProtocolViewController.h"
#include "usercenter/about/ZQBiddingAboutViewController.h"
#include "usercenter/about/ZQBiddingFunctionViewController.h"
#include "usercenter/help/ZQBiddingHelpViewController.h"
#include "usercenter/settings/ZQBidConditionSettingViewController.h"
#include "usercenter/settings/ZQBidSettingViewController.h"

#include "ui/pages/PageFactory.h"

#include "kit/core/Registry.h"
#include "kit/web/WebView.h"

namespace {

template <class Page>
void addUserCenterWebPage(const char *className)
{
    PageFactory::add(QLatin1String(className), [](const std::shared_ptr<ZQContext> &) { return kit::make<Page>(); });
}

} // namespace

void registerUserCenterWebPages()
{
    // Added before any of these pages exists, so a web view they create already knows the scheme.
    kit::WebView::addLinkScheme(ZQBidConditionSettingViewController::kBackLinkScheme);
    addUserCenterWebPage<ZQBidSettingViewController>("ZQBidSettingViewController");
    addUserCenterWebPage<ZQBidConditionSettingViewController>("ZQBidConditionSettingViewController");
    addUserCenterWebPage<ZQBiddingHelpViewController>("ZQBiddingHelpViewController");
    addUserCenterWebPage<ZQBiddingAboutViewController>("ZQBiddingAboutViewController");
    addUserCenterWebPage<ZQBiddingFunctionViewController>("ZQBiddingFunctionViewController");
    addUserCenterWebPage<ZQBidProtocolViewController>("ZQBidProtocolViewController");
}
