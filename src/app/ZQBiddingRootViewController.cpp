/*
 * Builds and drives the signed-in page tree. On load it creates the user center from PageFactory,
 * the main page, the side-menu container, and a navigation controller holding the main page. It
 * then gives the container the user center as its left page and that navigation controller as its
 * main page. The first appearance pushes the container onto the root's own navigation controller.
 * Secondary pages are created by class name and pushed on the main navigation controller, whose
 * willShowPage signal enables the menu gestures only while the main page shows.
 */
#include "app/ZQBiddingRootViewController.h"

#include "app/ZQBiddingMainViewController.h"
#include "app/ZQBiddingSlideViewController.h"

#include "ui/pages/PageFactory.h"
#include "ui/pages/PushRouting.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/ui/pages/NavigationController.h"

const char *const ZQBiddingRootViewController::kDetailPageClass = "ZQDetailBaseViewController";

ZQBiddingRootViewController::ZQBiddingRootViewController() = default;
ZQBiddingRootViewController::~ZQBiddingRootViewController() = default;

void ZQBiddingRootViewController::viewDidLoad()
{
    ZQBaseViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("ZQBiddingRootViewController"));
    // The flag is cleared only after the push succeeds, so if no navigation controller exists yet,
    // the push waits for a later appearance.
    firstLoad_ = true;
    userCenterViewController_ = PageFactory::create(QStringLiteral("ZQUserCenterViewController"));
    mainViewController_ = kit::make<ZQBiddingMainViewController>();
    slideViewController_ = kit::make<ZQBiddingSlideViewController>();
    slideViewController_->setLeftViewController(userCenterViewController_);
    mainNavigationController_ = std::make_shared<kit::NavigationController>(mainViewController_);
    // Every page the main navigation controller is about to show decides the slide gestures; the
    // animated flag is ignored.
    connect(mainNavigationController_.get(), &kit::NavigationController::willShowPage, this,
            [this](kit::Page *page, bool) { mainNavigationWillShow(page); });
    slideViewController_->setMainViewController(mainNavigationController_);
}

void ZQBiddingRootViewController::viewWillAppear(bool animated)
{
    ZQBaseViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(0);
    kit::NavigationController *nav = navigationController();
    if (nav) nav->setNavigationBarHidden(true);
    if (firstLoad_ && nav) {
        nav->pushPage(slideViewController_, false);
        firstLoad_ = false;
    }
}

void ZQBiddingRootViewController::mainNavigationWillShow(kit::Page *page)
{
    // The cast succeeds only for the main page or a subclass of it, so any pushed page, or a null
    // page, disables swiping and dragging.
    if (qobject_cast<ZQBiddingMainViewController *>(page)) enableSlide();
    else disableSlide();
}

void ZQBiddingRootViewController::push(const QString &className, bool animated)
{
    if (!mainNavigationController_) return;
    // An unknown class name yields no page, and nothing is pushed.
    if (auto page = PageFactory::create(className)) mainNavigationController_->pushPage(page, animated);
}

void ZQBiddingRootViewController::showMessageCenterViewControllerWithAnimation(bool animated)
{
    push(QStringLiteral("ZQBiddingMessageViewController"), animated);
}

void ZQBiddingRootViewController::showHelpViewControllerWithAnimation(bool animated)
{
    push(QStringLiteral("ZQBiddingHelpViewController"), animated);
}

void ZQBiddingRootViewController::showAboutViewControllerWithAnimation(bool animated)
{
    push(QStringLiteral("ZQBiddingAboutViewController"), animated);
}

void ZQBiddingRootViewController::showSettingViewControllerWithAnimation(bool animated)
{
    push(QStringLiteral("ZQBidSettingViewController"), animated);
}

void ZQBiddingRootViewController::showMyWalletViewControllerWithAnimation(bool animated)
{
    push(QStringLiteral("ZQBidMyWalletViewController"), animated);
}

void ZQBiddingRootViewController::showMyOrderViewControllerWithAnimation(bool animated)
{
    push(QStringLiteral("ZQBiddingOrderCenterViewController"), animated);
}

void ZQBiddingRootViewController::showDetailViewController(const std::shared_ptr<ZQBaseViewController> &page,
                                                           bool animated)
{
    // The detail pages live in a subsystem above this one's includes: asked by class name.
    if (!page || !page->inherits(kDetailPageClass) || !mainNavigationController_) return;
    mainNavigationController_->pushPage(page, animated);
}

void ZQBiddingRootViewController::backToMainViewControllerWithAnimation(bool animated)
{
    // The dismissal always runs unanimated, with an empty completion; `animated` only governs the
    // pop that follows.
    dismissPage(false, [] {});
    if (mainNavigationController_) mainNavigationController_->popToRootPage(animated);
}

void ZQBiddingRootViewController::showSlider()
{
    if (slideViewController_) slideViewController_->showLeftView();
}

void ZQBiddingRootViewController::resetSlider()
{
    if (slideViewController_) slideViewController_->showMainView();
}

void ZQBiddingRootViewController::enableSlide()
{
    if (slideViewController_) slideViewController_->enableSlide();
}

void ZQBiddingRootViewController::disableSlide()
{
    if (slideViewController_) slideViewController_->disableSlide();
}

double ZQBiddingRootViewController::userCenterViewOffset() const
{
    // Before viewDidLoad has created the container, the offset reads 0.
    return slideViewController_ ? slideViewController_->leftViewOffset() : 0;
}

void ZQBiddingRootViewController::didReceivePush(const QVariantMap &payload, qint64 applicationState)
{
    PushRouting::shared()->didReceivePush(payload, applicationState);
}
