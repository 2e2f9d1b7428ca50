/*
 * Stands in for the root's routing. Each operation appends its name to calls, and the show
 * operations also append their animation flag; a bool goes through arg as an integer, so an
 * animated wallet call reads "wallet 1".
 */
#pragma once

#include "ui/pages/ShellRouting.h"

#include <QStringList>

#include <memory>

namespace uitest {

// The root's operations as the pages below the app call them, recorded in order ("wallet 0",
// "resetSlider", "detail" …); detail pages are kept.
class RecordingShellRouting : public ShellRouting {
public:
    void reLogin() override { calls << QStringLiteral("reLogin"); }
    // The animation flag is not recorded here. The page's shared pointer is kept in details, so a
    // test can inspect the page after the call.
    void showDetailViewController(const std::shared_ptr<ZQBaseViewController> &page, bool) override
    {
        calls << QStringLiteral("detail");
        details << page;
    }
    void showMessageCenterViewControllerWithAnimation(bool a) override { calls << QStringLiteral("messages %1").arg(a); }
    void showMyWalletViewControllerWithAnimation(bool a) override { calls << QStringLiteral("wallet %1").arg(a); }
    void showSettingViewControllerWithAnimation(bool a) override { calls << QStringLiteral("settings %1").arg(a); }
    void showHelpViewControllerWithAnimation(bool a) override { calls << QStringLiteral("help %1").arg(a); }
    void showAboutViewControllerWithAnimation(bool a) override { calls << QStringLiteral("about %1").arg(a); }
    void resetSlider() override { calls << QStringLiteral("resetSlider"); }
    void disableSlide() override { calls << QStringLiteral("disableSlide"); }

    QStringList calls;
    QList<std::shared_ptr<ZQBaseViewController>> details;
};

} // namespace uitest
