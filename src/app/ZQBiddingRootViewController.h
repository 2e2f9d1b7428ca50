#pragma once

#include "ui/pages/ZQBaseViewController.h"

#include <QVariantMap>

#include <memory>

class ZQBiddingMainViewController;
class ZQBiddingSlideViewController;

namespace kit {
class NavigationController;
}

// The page the window shows while a merchant is signed in. It builds the signed-in page tree:
// on its first appearance it pushes the side-menu container (the user center underneath, the
// main navigation controller with the main page on top) onto its own navigation controller,
// and it is the one place through which the rest of the app opens the secondary pages, moves
// the side menu and hands over remote notifications.
//
//   auto root = kit::make<ZQBiddingRootViewController>();
//   auto rootNav = std::make_shared<kit::NavigationController>(root);
//   window->setRootPage(rootNav);
//   root->showMyOrderViewControllerWithAnimation(true);
//
// The secondary pages come from PageFactory by their class names. The side menu can be swiped
// or dragged open only while the main navigation controller shows the main page. Main thread
// only.
class ZQBiddingRootViewController : public ZQBaseViewController {
    Q_OBJECT
public:
    ZQBiddingRootViewController();
    ~ZQBiddingRootViewController() override;

    void showMessageCenterViewControllerWithAnimation(bool animated);
    void showHelpViewControllerWithAnimation(bool animated);
    void showAboutViewControllerWithAnimation(bool animated);
    void showSettingViewControllerWithAnimation(bool animated);
    void showMyWalletViewControllerWithAnimation(bool animated);
    void showMyOrderViewControllerWithAnimation(bool animated);
    // Pushes `page` only when it is a detail page (of the detail subsystem's base class).
    void showDetailViewController(const std::shared_ptr<ZQBaseViewController> &page, bool animated);
    // Dismisses what the root presents, without animation, then pops back to the main page.
    void backToMainViewControllerWithAnimation(bool animated);
    void showSlider();
    void resetSlider();
    void enableSlide();
    void disableSlide();
    double userCenterViewOffset() const;
    // Hands the notification and the application state (0 in front, 2 in the background) to the
    // push router.
    void didReceivePush(const QVariantMap &payload, qint64 applicationState);

    bool firstLoad() const { return firstLoad_; }
    std::shared_ptr<ZQBiddingMainViewController> mainViewController() const { return mainViewController_; }
    std::shared_ptr<ZQBaseViewController> userCenterViewController() const { return userCenterViewController_; }
    std::shared_ptr<ZQBiddingSlideViewController> slideViewController() const { return slideViewController_; }
    std::shared_ptr<kit::NavigationController> mainNavigationController() const { return mainNavigationController_; }

    // The detail subsystem's page base, by its class name.
    static const char *const kDetailPageClass;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void push(const QString &className, bool animated);
    void mainNavigationWillShow(kit::Page *page);

    bool firstLoad_ = false;
    std::shared_ptr<ZQBiddingMainViewController> mainViewController_;
    std::shared_ptr<ZQBaseViewController> userCenterViewController_;
    std::shared_ptr<ZQBiddingSlideViewController> slideViewController_;
    std::shared_ptr<kit::NavigationController> mainNavigationController_;
};
