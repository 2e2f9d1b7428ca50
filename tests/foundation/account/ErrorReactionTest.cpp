#include "../FoundationFixture.h"
#include "foundation/account/StandardErrorReaction.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/network/ErrorDomain.h"
#include "kit/net/NetError.h"
#include "kit/ui/dialogs/DialogView.h"
#include "kit/ui/dialogs/WidgetDialogPresenter.h"
#include "kit/ui/windows/Window.h"
#include "support/RecordingDialogPresenter.h"
#include "support/RecordingUrlOpener.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace {

using Dialogs = kit::test::RecordingDialogPresenter;

class ErrorReaction : public FoundationTest {
protected:
    ErrorReaction()
    {
        launch();
        signIn("42");
        // The app's re-login signs the account out, as the application delegate does.
        hooks->reLoginAction = [this] { manager->logout(); };
        hooks->steps.clear();
    }

    QStringList shown() const
    {
        QStringList lines;
        for (const auto &d : dialogs->shown) lines << d.title + "|" + d.message + "|" + d.buttons.join(",");
        return lines;
    }

    kit::test::RecordingDialogs dialogs;
    kit::test::RecordingUrlOpener opener;
};

const QString kNetwork = "提示|网络连接异常，请检查网络设置|好";
const QString kUpdate = "app有更新|您的版本不是最新版本！|确定,稍后再说";
const QString kForcedUpdate = "app有更新|您的版本不是最新版本！|确定";
const QString kOtherDevice = "提示|账号在其他手机登录，您已被迫下线。请注意密码安全。|确定";

} // namespace

TEST_F(ErrorReaction, EachCodeHasOneReactionInEveryVariant)
{
    const kit::Error refusal = appError(3, "余额不足");
    const kit::Error timeout = kit::networkError(kit::NetError::TimedOut);
    struct Case {
        const char *name;
        kit::Error error;
        QString standard;  // what react() shows; the caller's own handling is not run for it
        bool reLogin;      // whether react() signs out
        bool own;          // whether react() hands it to the caller
        QString alert;     // what reactWithAlert() shows
        QString update;    // what reactToUpdate() shows (the version check's variant)
    } cases[] = {
        {"no network", appError(-1009, "网络连接失败"), kNetwork, false, false, kNetwork, ""},
        {"no network, transport domain", kit::networkError(kit::NetError::NotConnected), kNetwork, false, false, kNetwork, ""},
        {"update offered", appError(2002, "app不是最新版本", {{"forceUpdate", false}}), kUpdate, false, false, kUpdate, kUpdate},
        {"update forced", appError(2002, "app不是最新版本", {{"forceUpdate", true}}), kForcedUpdate, false, false, kForcedUpdate,
         kForcedUpdate},
        {"signed in elsewhere", appError(2000, "多设备登录异常，请稍后重新尝试。"), kOtherDevice, false, false, kOtherDevice, ""},
        {"sign-in expired", appError(2001, "ppu过期"), "", true, false, "", ""},
        {"server refusal", refusal, "", false, true, "提示|余额不足|好", ""},
        {"time-out", timeout, "", false, true, "提示|" + timeout.localizedDescription + "|好", ""},
        {"refusal without a text", appError(7, ""), "", false, true, "", ""},
        {"cancelled, another domain", kit::Error{"OtherDomain", -999, "cancelled", {}}, "", false, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int variant : {0, 1, 2}) {
            // Every variant starts from a fresh run: signed in, no guard up, nothing shown.
            if (!manager->isLogin()) signIn("42");
            manager->setHasShowUpdateAppAlertView(false);
            manager->setHasShowForceQuitAlertView(false);
            dialogs->shown.clear();
            hooks->steps.clear();
            QList<kit::Error> own;
            QString expected;
            if (variant == 0) {
                EXPECT_EQ(StandardErrorReaction::react(c.error, [&](const kit::Error &e) { own << e; }), !c.own);
                EXPECT_EQ(own.size(), c.own ? 1 : 0);
                if (c.own) {
                    EXPECT_EQ(own[0], c.error);
                }
                EXPECT_EQ(hooks->count("reLogin"), c.reLogin ? 1 : 0);
                expected = c.standard;
            } else if (variant == 1) {
                StandardErrorReaction::reactWithAlert(c.error);
                expected = c.alert;
            } else {
                EXPECT_EQ(StandardErrorReaction::reactToUpdate(c.error), !c.update.isEmpty());
                EXPECT_EQ(hooks->count("reLogin"), 0);
                expected = c.update;
            }
            EXPECT_EQ(shown(), expected.isEmpty() ? QStringList() : QStringList{expected}) << "variant " << variant;
        }
    }
}

TEST_F(ErrorReaction, OfferedUpdateIsShownOnceAndLaterSilencesItForTheRun)
{
    const kit::Error offered = appError(2002, "", {{"forceUpdate", false}});
    StandardErrorReaction::react(offered);
    StandardErrorReaction::react(offered);
    ASSERT_EQ(shown(), QStringList{kUpdate});

    ASSERT_TRUE(dialogs->tap(1)); // "稍后再说"
    StandardErrorReaction::react(offered);
    StandardErrorReaction::reactToUpdate(offered);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_TRUE(manager->hasShowUpdateAppAlertView());
}

TEST_F(ErrorReaction, PuttingOffAnOfferedUpdateNeverHidesAForcedOne)
{
    const kit::Error offered = appError(2002, "", {{"forceUpdate", false}});
    const kit::Error forced = appError(2002, "", {{"forceUpdate", true}});
    StandardErrorReaction::react(offered);
    ASSERT_TRUE(dialogs->tap(1)); // "稍后再说"

    // The server now requires the update: it is shown at once, and only once while it is up.
    StandardErrorReaction::react(forced);
    StandardErrorReaction::reactToUpdate(forced);
    StandardErrorReaction::react(offered);
    ASSERT_EQ(shown(), (QStringList{kUpdate, kForcedUpdate}));
    EXPECT_TRUE(dialogs->shown[1].choiceRequired) << "nothing but 确定 closes it";
    EXPECT_FALSE(dialogs->shown[0].choiceRequired) << "an offered update may be put off";
    ASSERT_TRUE(dialogs->tap(0));
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(ZQBiddingURLProxy::updateAppVersionUrl())});
}

// The real dialog on a window: Escape, the key that puts an alert away, leaves a forced update's
// alert where it is and opens nothing; its one button still does what it says.
TEST_F(ErrorReaction, EscapeLeavesAForcedUpdateUp)
{
    kit::test::ScopedService<kit::DialogPresenter> widgets{std::make_shared<kit::WidgetDialogPresenter>()};
    kit::test::ManualTime time;
    kit::Window window;
    window.makeKeyAndVisible();
    QApplication::setActiveWindow(&window);
    const auto openDialog = [&]() -> kit::DialogView * {
        for (auto *d : window.findChildren<kit::DialogView *>())
            if (!d->isClosed()) return d;
        return nullptr;
    };
    // Once the merchant has seen the alert: a key that acts obeys the hold a click obeys.
    const auto escape = [&time] {
        time.advance(1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    };

    StandardErrorReaction::react(appError(2002, "", {{"forceUpdate", true}}));
    kit::DialogView *alert = openDialog();
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->buttonTitles(), QStringList{"确定"});
    ASSERT_TRUE(QApplication::focusWidget() && alert->isAncestorOf(QApplication::focusWidget()));
    escape();
    EXPECT_EQ(openDialog(), alert);
    EXPECT_TRUE(opener->opened.isEmpty());
    alert->button(0)->click();
    EXPECT_FALSE(openDialog());
    EXPECT_EQ(opener->opened.size(), 1);

    // An offered update still goes away with Escape, as "稍后再说".
    StandardErrorReaction::react(appError(2002, "", {{"forceUpdate", false}}));
    ASSERT_TRUE(openDialog());
    escape();
    EXPECT_FALSE(openDialog());
    EXPECT_TRUE(manager->hasShowUpdateAppAlertView());
    EXPECT_EQ(opener->opened.size(), 1);
}

TEST_F(ErrorReaction, ConfirmedUpdateOpensTheUpdatePageAndMayShowAgain)
{
    const kit::Error forced = appError(2002, "", {{"forceUpdate", true}});
    StandardErrorReaction::react(forced);
    ASSERT_TRUE(dialogs->tap(0)); // "确定", the only way out
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(ZQBiddingURLProxy::updateAppVersionUrl())});
    EXPECT_FALSE(manager->hasShowUpdateAppAlertView());

    // Back in the app, the next outdated answer asks again.
    StandardErrorReaction::react(forced);
    EXPECT_EQ(shown(), (QStringList{kForcedUpdate, kForcedUpdate}));
}

TEST_F(ErrorReaction, BurstOfSessionFailuresSignsOutOnce)
{
    // Signed in elsewhere: two failures, one alert; its button re-logs in once.
    const kit::Error otherDevice = appError(2000, "");
    StandardErrorReaction::react(otherDevice);
    StandardErrorReaction::reactWithAlert(otherDevice);
    ASSERT_EQ(shown(), QStringList{kOtherDevice});
    EXPECT_EQ(hooks->count("reLogin"), 0);
    ASSERT_TRUE(dialogs->tap(0));
    EXPECT_EQ(hooks->count("reLogin"), 1);
    EXPECT_FALSE(manager->hasShowForceQuitAlertView());
    EXPECT_FALSE(manager->isLogin());

    // Expired: every list of the main page fails at once; one silent re-login.
    signIn("42");
    hooks->steps.clear();
    for (int i = 0; i < 3; ++i) StandardErrorReaction::react(appError(2001, "ppu过期"));
    EXPECT_EQ(hooks->count("reLogin"), 1);
    EXPECT_EQ(shown().size(), 1);

    // A new session expires again: signed out again.
    signIn("42");
    StandardErrorReaction::react(appError(2001, "ppu过期"));
    EXPECT_EQ(hooks->count("reLogin"), 2);
}
