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

// The update alert's guard is two facts: an alert is on screen, and an offered update was put
// off ("稍后再说") for this run. Putting off an offered update does not put off a forced one.
bool g_updateAlertUp = false;
bool g_updatePutOff = false;
bool g_forceQuitAlertShown = false;
} // namespace

bool StandardErrorReaction::updateAlertShown() { return g_updateAlertUp || g_updatePutOff; }
void StandardErrorReaction::setUpdateAlertShown(bool on)
{
    // Set from outside, the guard stands for a put-off update; cleared, nothing holds it.
    g_updatePutOff = on;
    if (!on) g_updateAlertUp = false;
}
bool StandardErrorReaction::forceQuitAlertShown() { return g_forceQuitAlertShown; }
void StandardErrorReaction::setForceQuitAlertShown(bool on) { g_forceQuitAlertShown = on; }

bool StandardErrorReaction::takes(const kit::Error &error)
{
    if (kit::isCancel(error)) return true;
    switch (error.code) {
    case ErrorCodeNoNetwork:
    case ErrorCodeUpdate:
    case ErrorCodeOtherDevice:
    case ErrorCodeExpired: return true;
    default: return false;
    }
}

bool StandardErrorReaction::react(const kit::Error &error, const OtherErrors &otherErrors)
{
    if (!takes(error)) {
        if (otherErrors) otherErrors(error);
        return false;
    }
    if (kit::isCancel(error)) return true;
    switch (error.code) {
    case ErrorCodeNoNetwork: showNetworkAlert(); break;
    case ErrorCodeUpdate: reactToUpdate(error); break;
    case ErrorCodeOtherDevice: showForceQuitAlert(); break;
    case ErrorCodeExpired: reLoginIfSignedIn(); break;
    default: break;
    }
    return true;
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
    if (g_updateAlertUp || (g_updatePutOff && !forceUpdate)) return;
    g_updateAlertUp = true;
    const QString title = QStringLiteral("app有更新");
    const QString text = QStringLiteral("您的版本不是最新版本！");
    const auto chosen = [](int index) {
        g_updateAlertUp = false;
        if (index != 0) {
            g_updatePutOff = true; // "稍后再说": no offered update again in this run
            return;
        }
        g_updatePutOff = false;
        kit::UrlOpener::shared()->openUrl(QUrl(ZQBiddingURLProxy::updateAppVersionUrl()));
    };
    // A forced update has no way out but "确定": not even the key that dismisses an alert.
    if (forceUpdate) kit::DialogPresenter::shared()->showRequiredPopup(title, text, {kConfirm}, 0, chosen);
    else kit::DialogPresenter::shared()->showPopup(title, text, {kConfirm, QStringLiteral("稍后再说")}, 0, chosen);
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
