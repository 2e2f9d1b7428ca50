#pragma once

#include "ui/pages/ShellRouting.h"

#include <memory>

class AppDelegate;
class ZQBiddingRootViewController;

// ShellRouting of the running app: the page switches go to the application delegate, the root
// operations to its current root page (nothing while there is none).
//
//   ShellRouting::replace(std::make_shared<AppShellRouting>(appDelegate));
//
// Holds the delegate weakly. Main thread only.
class AppShellRouting : public ShellRouting {
public:
    explicit AppShellRouting(std::weak_ptr<AppDelegate> delegate);

    void launchRoot() override;
    void makeRootVisible() override;
    void launchPhoneValidate() override;
    void makePhoneValidateVisible() override;
    void reLogin() override;

    void showMessageCenterViewControllerWithAnimation(bool animated) override;
    void showHelpViewControllerWithAnimation(bool animated) override;
    void showAboutViewControllerWithAnimation(bool animated) override;
    void showSettingViewControllerWithAnimation(bool animated) override;
    void showMyWalletViewControllerWithAnimation(bool animated) override;
    void showMyOrderViewControllerWithAnimation(bool animated) override;
    void showDetailViewController(const std::shared_ptr<ZQBaseViewController> &page, bool animated) override;
    void backToMainViewControllerWithAnimation(bool animated) override;
    void showSlider() override;
    void resetSlider() override;
    void enableSlide() override;
    void disableSlide() override;
    double userCenterViewOffset() const override;

private:
    std::shared_ptr<ZQBiddingRootViewController> root() const;

    std::weak_ptr<AppDelegate> delegate_;
};
