/*
 * Maps the app-wide error codes to their reactions: react shows the network alert, the update
 * alert or the forced sign-out alert, or starts a re-login, and hands any other error to the
 * caller's function. The update alert and the forced sign-out alert each have a guard flag in the
 * setting manager that stays set while the alert is up, so repeated errors show one alert at a
 * time.
 */
#include "foundation/account/ZQStandardErrorReaction.h"

#include "foundation/account/ZQApplicationHooks.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/network/ZQErrorDomain.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/system/UrlOpener.h"

#include <QUrl>

namespace {
const QString kTip = QStringLiteral("提示");
const QString kOk = QStringLiteral("好");
const QString kConfirm = QStringLiteral("确定");
} // namespace

// Returns true only for the four handled codes; for any other code the fallback, when one is
// given, gets the error and the result is false.
bool ZQStandardErrorReaction::react(const kit::Error &error, const OtherErrors &otherErrors)
{
    switch (error.code) {
    case ZQErrorCodeNoNetwork:
        showNetworkAlert();
        return true;
    case ZQErrorCodeUpdate:
        reactToUpdate(error);
        return true;
    case ZQErrorCodeOtherDevice:
        showForceQuitAlert();
        return true;
    case ZQErrorCodeExpired:
        reLoginIfSignedIn();
        return true;
    default:
        if (otherErrors) otherErrors(error);
        return false;
    }
}

// Any error outside the four handled codes shows its description.
void ZQStandardErrorReaction::reactWithAlert(const kit::Error &error) { react(error, &showDescriptionAlert); }

bool ZQStandardErrorReaction::reactToUpdate(const kit::Error &error)
{
    if (error.code != ZQErrorCodeUpdate) return false;
    // A missing "forceUpdate" entry reads as false, so the alert then also offers the later
    // button.
    showUpdateAlert(error.userInfo.value(QStringLiteral("forceUpdate")).toBool());
    return true;
}

void ZQStandardErrorReaction::showNetworkAlert()
{
    kit::DialogPresenter::shared()->showPopup(kTip, QStringLiteral("网络连接异常，请检查网络设置"), {kOk}, 0, nullptr);
}

void ZQStandardErrorReaction::showUpdateAlert(bool forceUpdate)
{
    auto manager = ZQBiddingSettingManager::sharedManager();
    // While the flag is set, a second update error shows nothing.
    if (manager->hasShowUpdateAppAlertView()) return;
    manager->setHasShowUpdateAppAlertView(true);
    QStringList buttons{kConfirm};
    if (!forceUpdate) buttons.append(QStringLiteral("稍后再说"));
    kit::DialogPresenter::shared()->showPopup(QStringLiteral("app有更新"), QStringLiteral("您的版本不是最新版本！"), buttons, 0,
                                              [](int index) {
                                                  if (index != 0) return; // later: the guard stays up for this run
                                                  // Confirm clears the guard before opening the update
                                                  // address, so a later update error can show the
                                                  // alert again.
                                                  ZQBiddingSettingManager::sharedManager()->setHasShowUpdateAppAlertView(false);
                                                  kit::UrlOpener::shared()->openUrl(QUrl(ZQBiddingURLProxy::updateAppVersionUrl()));
                                              });
}

void ZQStandardErrorReaction::showForceQuitAlert()
{
    auto manager = ZQBiddingSettingManager::sharedManager();
    // Whichever button is pressed, the guard is cleared and the re-login starts.
    if (manager->hasShowForceQuitAlertView()) return;
    manager->setHasShowForceQuitAlertView(true);
    kit::DialogPresenter::shared()->showPopup(kTip, QStringLiteral("账号在其他手机登录，您已被迫下线。请注意密码安全。"), {kConfirm}, 0,
                                              [](int) {
                                                  ZQBiddingSettingManager::sharedManager()->setHasShowForceQuitAlertView(false);
                                                  ZQApplicationHooks::shared()->reLogin();
                                              });
}

void ZQStandardErrorReaction::reLoginIfSignedIn()
{
    // The re-login signs out; later failures of requests sent with the same expired session
    // find nobody signed in and leave the login page as it is.
    if (!ZQBiddingSettingManager::sharedManager()->isLogin()) return;
    ZQApplicationHooks::shared()->reLogin();
}

void ZQStandardErrorReaction::showDescriptionAlert(const kit::Error &error)
{
    // An error without a description shows nothing.
    if (error.localizedDescription.isEmpty()) return;
    kit::DialogPresenter::shared()->showPopup(kTip, error.localizedDescription, {kOk}, 0, nullptr);
}
