#include "foundation/account/StandardErrorReaction.h"

#include "foundation/account/AppShell.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/session/SessionBoard.h"
#include "kit/net/NetError.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/system/UrlOpener.h"

#include <QUrl>

namespace {
const QString kTip = QStringLiteral("提示");
const QString kOk = QStringLiteral("好");
const QString kConfirm = QStringLiteral("确定");

bool g_updateAlertShown = false;
bool g_forceQuitAlertShown = false;
} // namespace

bool StandardErrorReaction::updateAlertShown() { return g_updateAlertShown; }
void StandardErrorReaction::setUpdateAlertShown(bool on) { g_updateAlertShown = on; }
bool StandardErrorReaction::forceQuitAlertShown() { return g_forceQuitAlertShown; }
void StandardErrorReaction::setForceQuitAlertShown(bool on) { g_forceQuitAlertShown = on; }

bool StandardErrorReaction::react(const kit::Error &error, const OtherErrors &otherErrors)
{
    if (kit::isCancel(error)) return true;
    switch (error.code) {
    case ErrorCodeNoNetwork:
        showNetworkAlert();
        return true;
    case ErrorCodeUpdate:
        reactToUpdate(error);
        return true;
    case ErrorCodeOtherDevice:
        showForceQuitAlert();
        return true;
    case ErrorCodeExpired:
        reLoginIfSignedIn();
        return true;
    default:
        if (otherErrors) otherErrors(error);
        return false;
    }
}

void StandardErrorReaction::reactWithAlert(const kit::Error &error) { react(error, &showDescriptionAlert); }

bool StandardErrorReaction::reactToUpdate(const kit::Error &error)
{
    if (error.code != ErrorCodeUpdate) return false;
    showUpdateAlert(error.userInfo.value(QStringLiteral("forceUpdate")).toBool());
    return true;
}

void StandardErrorReaction::showNetworkAlert()
{
    kit::DialogPresenter::shared()->showPopup(kTip, QStringLiteral("网络连接异常，请检查网络设置"), {kOk}, 0, nullptr);
}

void StandardErrorReaction::showUpdateAlert(bool forceUpdate)
{
    if (g_updateAlertShown) return;
    g_updateAlertShown = true;
    QStringList buttons{kConfirm};
    if (!forceUpdate) buttons.append(QStringLiteral("稍后再说"));
    kit::DialogPresenter::shared()->showPopup(QStringLiteral("app有更新"), QStringLiteral("您的版本不是最新版本！"), buttons, 0,
                                              [](int index) {
                                                  if (index != 0) return; // later: the guard stays up for this run
                                                  g_updateAlertShown = false;
                                                  kit::UrlOpener::shared()->openUrl(QUrl(ZQBiddingURLProxy::updateAppVersionUrl()));
                                              });
}

void StandardErrorReaction::showForceQuitAlert()
{
    if (g_forceQuitAlertShown) return;
    g_forceQuitAlertShown = true;
    kit::DialogPresenter::shared()->showPopup(kTip, QStringLiteral("账号在其他手机登录，您已被迫下线。请注意密码安全。"), {kConfirm}, 0,
                                              [](int) {
                                                  g_forceQuitAlertShown = false;
                                                  AppShell::shared()->reLogin();
                                              });
}

void StandardErrorReaction::reLoginIfSignedIn()
{
    // The re-login signs out; later failures of requests sent with the same expired session
    // find nobody signed in and leave the login page as it is.
    if (!SessionBoard::current().isSignedIn()) return;
    AppShell::shared()->reLogin();
}

void StandardErrorReaction::showDescriptionAlert(const kit::Error &error)
{
    if (error.localizedDescription.isEmpty()) return;
    kit::DialogPresenter::shared()->showPopup(kTip, error.localizedDescription, {kOk}, 0, nullptr);
}
