/*
 * Forwards the shell's routing calls: the page switches and reLogin() go to the AppDelegate, and
 * the root-page operations go to the delegate's current root page. Every call first locks the weak
 * delegate. Once the delegate is gone, each call does nothing; the root operations also do nothing
 * while the delegate has no root page.
 */
#include "app/AppShellRouting.h"

#include "app/AppDelegate.h"
#include "app/ZQBiddingRootViewController.h"

AppShellRouting::AppShellRouting(std::weak_ptr<AppDelegate> delegate) : delegate_(std::move(delegate)) {}

std::shared_ptr<ZQBiddingRootViewController> AppShellRouting::root() const
{
    // The root is looked up on each call rather than kept, so every call reaches whichever root
    // the delegate holds at that moment.
    const auto delegate = delegate_.lock();
    return delegate ? delegate->root() : nullptr;
}

void AppShellRouting::launchRoot()
{
    // The locked shared_ptr keeps the delegate alive until the forwarded call returns.
    if (auto delegate = delegate_.lock()) delegate->launchRoot();
}

void AppShellRouting::makeRootVisible()
{
    if (auto delegate = delegate_.lock()) delegate->makeRootVisible();
}

void AppShellRouting::launchPhoneValidate()
{
    if (auto delegate = delegate_.lock()) delegate->launchPhoneValidate();
}

void AppShellRouting::makePhoneValidateVisible()
{
    if (auto delegate = delegate_.lock()) delegate->makePhoneValidateVisible();
}

void AppShellRouting::reLogin()
{
    if (auto delegate = delegate_.lock()) delegate->reLogin();
}

void AppShellRouting::showMessageCenterViewControllerWithAnimation(bool animated)
{
    // With no root page the request is dropped, not queued, so a call made before launchRoot() has
    // no later effect.
    if (auto r = root()) r->showMessageCenterViewControllerWithAnimation(animated);
}

void AppShellRouting::showHelpViewControllerWithAnimation(bool animated)
{
    if (auto r = root()) r->showHelpViewControllerWithAnimation(animated);
}

void AppShellRouting::showAboutViewControllerWithAnimation(bool animated)
{
    if (auto r = root()) r->showAboutViewControllerWithAnimation(animated);
}

void AppShellRouting::showSettingViewControllerWithAnimation(bool animated)
{
    if (auto r = root()) r->showSettingViewControllerWithAnimation(animated);
}

void AppShellRouting::showMyWalletViewControllerWithAnimation(bool animated)
{
    if (auto r = root()) r->showMyWalletViewControllerWithAnimation(animated);
}

void AppShellRouting::showMyOrderViewControllerWithAnimation(bool animated)
{
    if (auto r = root()) r->showMyOrderViewControllerWithAnimation(animated);
}

void AppShellRouting::showDetailViewController(const std::shared_ptr<ZQBaseViewController> &page, bool animated)
{
    if (auto r = root()) r->showDetailViewController(page, animated);
}

void AppShellRouting::backToMainViewControllerWithAnimation(bool animated)
{
    if (auto r = root()) r->backToMainViewControllerWithAnimation(animated);
}

void AppShellRouting::showSlider()
{
    if (auto r = root()) r->showSlider();
}

void AppShellRouting::resetSlider()
{
    if (auto r = root()) r->resetSlider();
}

void AppShellRouting::enableSlide()
{
    if (auto r = root()) r->enableSlide();
}

void AppShellRouting::disableSlide()
{
    if (auto r = root()) r->disableSlide();
}

// Answers 0 while there is no delegate or no root page.
double AppShellRouting::userCenterViewOffset() const
{
    const auto r = root();
    return r ? r->userCenterViewOffset() : 0;
}
