#pragma once

#include "kit/core/Error.h"

#include <functional>

// The one way every caller of the business server reacts to the failures they all meet. By
// the error's code alone, whatever its domain:
//   -1009  popup "提示" / "网络连接异常，请检查网络设置" with the button "好";
//   2002   the update alert "app有更新" / "您的版本不是最新版本！" with "确定" (opens the update
//          page) and "稍后再说", or "确定" alone when userInfo "forceUpdate" is true (then nothing
//          else closes it, not even Escape); while one is up no other is shown, and after
//          "稍后再说" no offered update is shown for the rest of the run, while a forced one
//          still is (putting off an optional update never hides a required one);
//   2000   "提示" / "账号在其他手机登录，您已被迫下线。请注意密码安全。" with "确定", then the
//          re-login; one such alert at a time, so a burst gives one alert and one re-login;
//   2001   the re-login at once, without a word; only while an account is signed in, so the
//          failures of a burst of requests sent with the same expired session sign out once;
//   other  the caller's own handling.
// A cancellation (-999, whatever its domain) is nobody's failure: it shows nothing.
//
//   void dataSourceFailed(OVDataSource *, const kit::Error &error) override
//   {
//       StandardErrorReaction::reactWithAlert(error);            // alert variant
//       StandardErrorReaction::react(error, [this](const kit::Error &e) { showEmpty(e); });
//   }
//
// The guards of the two alerts live here for the whole process run (the setting manager's
// hasShowUpdateAppAlertView/hasShowForceQuitAlertView read and set them); the re-login is
// AppShell::reLogin(); dialogs go through kit::DialogPresenter. Main thread only.
class StandardErrorReaction {
public:
    using OtherErrors = std::function<void(const kit::Error &error)>;

    StandardErrorReaction() = delete;

    // Runs the row of the error's code; any other code goes to `otherErrors` (when set).
    // True when a row of the table took the error.
    static bool react(const kit::Error &error, const OtherErrors &otherErrors = {});
    // Whether react() takes `error` by a row of its own (a cancellation included), so that the
    // reaction, not the caller, answers it. Runs nothing.
    static bool takes(const kit::Error &error);
    // react() whose other errors show "提示" with their description (nothing for an empty one).
    static void reactWithAlert(const kit::Error &error);
    // The 2002 row alone (the version check, the login screen): true for an update error.
    static bool reactToUpdate(const kit::Error &error);

    // The single rows and the alert variant's own handling.
    static void showNetworkAlert();
    static void showUpdateAlert(bool forceUpdate);
    static void showForceQuitAlert();
    static void reLoginIfSignedIn();
    static void showDescriptionAlert(const kit::Error &error);

    // The guards: true while the update alert is up or after "稍后再说" (for the rest of the
    // run; setting it stands for that), and while the forced sign-out alert is up.
    static bool updateAlertShown();
    static void setUpdateAlertShown(bool on);
    static bool forceQuitAlertShown();
    static void setForceQuitAlertShown(bool on);
};
