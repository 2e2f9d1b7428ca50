#pragma once

#include "kit/core/Service.h"

#include <memory>

class ZQBaseViewController;

// What the pages below the app ask of the application shell: the application delegate's page
// switches (the login and phone-binding screens call them when they finish) and the signed-in
// root page's operations (the user center, the outcome page of a grab and the message lists
// open pages and move the side menu through them). The shell installs its own at start-up;
// until then, and while no root page exists, every operation does nothing.
//
//   // the phone-binding screen, after a binding
//   ShellRouting::shared()->launchRoot();
//   ShellRouting::shared()->makeRootVisible();
//   // the user center, from its wallet row
//   ShellRouting::shared()->showMyWalletViewControllerWithAnimation(false);
//   ShellRouting::shared()->resetSlider();
//
// Main thread only.
class ShellRouting : public kit::Service<ShellRouting> {
public:
    virtual ~ShellRouting() = default;

    // --- the application delegate ---
    virtual void launchRoot() {}
    virtual void makeRootVisible() {}
    virtual void launchPhoneValidate() {}
    virtual void makePhoneValidateVisible() {}
    // Signs the merchant out locally and shows a new login page.
    virtual void reLogin() {}

    // --- the root page (nothing while signed out) ---
    virtual void showMessageCenterViewControllerWithAnimation(bool animated) { (void)animated; }
    virtual void showHelpViewControllerWithAnimation(bool animated) { (void)animated; }
    virtual void showAboutViewControllerWithAnimation(bool animated) { (void)animated; }
    virtual void showSettingViewControllerWithAnimation(bool animated) { (void)animated; }
    virtual void showMyWalletViewControllerWithAnimation(bool animated) { (void)animated; }
    virtual void showMyOrderViewControllerWithAnimation(bool animated) { (void)animated; }
    // Pushes `page` only when it is a detail page (the detail subsystem's base class).
    virtual void showDetailViewController(const std::shared_ptr<ZQBaseViewController> &page, bool animated)
    {
        (void)page;
        (void)animated;
    }
    virtual void backToMainViewControllerWithAnimation(bool animated) { (void)animated; }
    virtual void showSlider() {}
    virtual void resetSlider() {}
    virtual void enableSlide() {}
    virtual void disableSlide() {}
    // Where the side menu's content ends on the right (0 while signed out).
    virtual double userCenterViewOffset() const { return 0; }
};

template <>
std::shared_ptr<ShellRouting> kit::Service<ShellRouting>::makeDefault();
