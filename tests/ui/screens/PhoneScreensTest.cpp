/*
 * Tests the phone binding page and the phone change page against the sandbox's phone calls, plus
 * the number and code patterns both pages use. The PhoneScreens fixture reads overlay texts and
 * images, advances the fake clock past the result overlay, finds the last query sent to a sandbox
 * path and collects logged event codes. PhoneBinding adds a merchant without a phone, so the
 * session needs validation, and opens the binding page as the root. PhoneChange opens the demo
 * merchant's session and pushes the change page over a settings page with a delegate that records
 * each new number. Answers arrive asynchronously, so tests wait on overlays, shell calls or
 * delegate calls before checking.
 */
#include "ui/screens/ScreenFixture.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/screens/PhoneFormSupport.h"
#include "ui/screens/ResendCountdown.h"
#include "ui/screens/ZQBidUpdatePhoneViewController.h"
#include "ui/screens/ZQBiddingValidateViewController.h"

#include "foundation/account/ZQBidInitAppDataSource.h"
#include "foundation/log/ZQLogKey.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationItem.h"


// The phone binding and phone change screens: their checks, their countdown and their answers,
// against the sandbox's phone calls.
using namespace screentest;

// --- what both share ---

TEST(PhonePatterns, WholeTextsOfAsciiDigits)
{
    // The good numbers are 11 digits starting with 1 and then 3, 4, 5, 7 or 8. The bad cases show
    // that other second digits, 10 or 12 digits, a non-digit, a trailing newline, full-width
    // digits and the empty string all fail, so validate must match the whole text.
    const auto &phone = PhoneFormSupport::phonePattern();
    for (const char *good : {"13800138000", "14712345678", "15012345678", "17712345678", "18612345678"})
        EXPECT_TRUE(PhoneFormSupport::validate(QString::fromUtf8(good), phone)) << good;
    for (const char *bad : {"10812345678", "11812345678", "12812345678", "16812345678", "19812345678",
                            "1381234567", "138123456789", "1|812345678", "13800138000\n", "１３８００１３８０００", ""})
        EXPECT_FALSE(PhoneFormSupport::validate(QString::fromUtf8(bad), phone)) << bad;

    // Exactly six ASCII digits are required; a leading zero is allowed, while five, seven, a
    // letter, a trailing newline or full-width digits fail.
    const auto &code = PhoneFormSupport::codePattern();
    EXPECT_TRUE(PhoneFormSupport::validate(QStringLiteral("012345"), code));
    for (const char *bad : {"12345", "1234567", "12a456", "12345\n", "１２３４５６", ""})
        EXPECT_FALSE(PhoneFormSupport::validate(QString::fromUtf8(bad), code)) << bad;
}

namespace {

class PhoneScreens : public SandboxScreenTest {
protected:
    QStringList overlays(QWidget *view) { return huds(view); }
    // The names of the images the overlays on `view` show ("" for one without).
    static QStringList overlayImages(QWidget *view)
    {
        // An overlay without an image adds an empty name, which keeps this list aligned with
        // overlays() index for index.
        QStringList names;
        for (kit::Hud *hud : kit::Hud::huds(view)) names << hud->image().name();
        return names;
    }
    // The result overlay covers the screen (and takes its taps) for 2 s.
    void overlayGone() { time.advance(PhoneFormSupport::kOverlaySeconds); }
    // The query of the last request to `path` at the business server (empty: none).
    QJsonObject lastQuery(const QString &path)
    {
        // Later matches overwrite earlier ones, so the query returned is that of the last request
        // to the path.
        QJsonObject query;
        for (const QJsonValue &r : sandbox.requests())
            if (r.toObject().value("path").toString() == path) query = r.toObject().value("query").toObject();
        return query;
    }
    QStringList eventCodes()
    {
        QStringList codes;
        // Each event's code is read under ZQLogKey::co. Tests take the events beforehand so that
        // the codes start from a known point.
        for (const QVariantMap &e : takeEvents()) codes << e.value(ZQLogKey::co).toString();
        return codes;
    }
};

class PhoneBinding : public PhoneScreens {
protected:
    void SetUp() override
    {
        PhoneScreens::SetUp();
        // An empty phone is what makes needValidate true, as the assertion after openSession
        // checks.
        const QJsonObject merchant = sandbox.addMerchant({{"userName", "li"}, {"password", "li123456"}, {"phone", ""}});
        ASSERT_FALSE(merchant.isEmpty());
        openSession(merchant.value("userId").toString());
        ASSERT_TRUE(manager->needValidate());
        page = kit::make<ZQBiddingValidateViewController>();
        // The page becomes the window's root instead of being pushed, so its back button has no
        // earlier page to return to.
        window.setRootPage(page);
        window.makeKeyAndVisible();
        look();
        // Events logged while the page opened are discarded, so the first eventCodes() call sees
        // only the test's taps.
        takeEvents();
    }
    void requestCode(const QString &phone)
    {
        type(page->phoneNumTextField(), phone);
        tap(page->getValidateButton());
    }
    bool codeAnswered()
    {
        // The waiting overlay is skipped. An empty list keeps the wait going, so it ends only when
        // a result overlay is on top.
        return kit::test::waitFor([&] {
            const QStringList shown = overlays(page->view());
            return !shown.isEmpty() && shown.last() != "正在提交";
        });
    }

    std::shared_ptr<ZQBiddingValidateViewController> page;
};

} // namespace

TEST_F(PhoneBinding, ChecksComeFirstAndTheEventsAreLoggedAnyway)
{
    tap(page->getValidateButton()); // no number
    EXPECT_EQ(overlays(page->view()), QStringList{"请填写正确的手机号码！"});
    EXPECT_EQ(overlayImages(page->view()), QStringList{"phoneValidate_warning"});
    overlayGone();
    type(page->phoneNumTextField(), QStringLiteral("13912340000"));
    type(page->validateCodeTextField(), QStringLiteral("12345"));
    tap(page->postButton());
    EXPECT_EQ(overlays(page->view()), QStringList{"请填写正确的验证码！"}) << "the code is checked before the number";
    overlayGone();
    type(page->validateCodeTextField(), QStringLiteral("123456"));
    type(page->phoneNumTextField(), QStringLiteral("16912340000"));
    tap(page->postButton());
    EXPECT_EQ(overlays(page->view()), QStringList{"请填写正确的手机号码！"});
    // One event per tap, logged even though every check failed: 298 once for the code button and
    // 299 for each of the two submits, matching the two statistics counts below.
    EXPECT_EQ(eventCodes(), (QStringList{"298", "299", "299"}));
    EXPECT_EQ(reporters->lines.filter("ZQBidGetCheckCodeBtn").size(), 1);
    EXPECT_EQ(reporters->lines.filter("ZQBidPVSubmitBtn").size(), 2);
    overlayGone();
    EXPECT_TRUE(overlays(page->view()).isEmpty()) << "the overlay goes by itself after 2 s";
    // No SMS code was issued, so none of the refused taps reached the server.
    EXPECT_TRUE(sandbox.lastSmsCode().isEmpty());
}

TEST_F(PhoneBinding, ACodeIsSentAndTheButtonCountsDownSixtySeconds)
{
    kit::Button *button = page->getValidateButton();
    requestCode(QStringLiteral("13912340000"));
    ASSERT_TRUE(codeAnswered());
    EXPECT_EQ(overlays(page->view()).last(), "验证码已发送");
    EXPECT_EQ(overlayImages(page->view()).last(), "phoneValidate_right");
    EXPECT_FALSE(sandbox.lastSmsCode(QStringLiteral("13912340000")).isEmpty());
    // The button is disabled as soon as the code is sent, before the first tick.
    EXPECT_FALSE(button->isEnabled());

    // The first tick shows 60, so after 60 s the title reads 1 s, and the 61st tick re-enables the
    // button with its normal title and resets currentTime to 0.
    time.advance(1);
    EXPECT_EQ(button->title(kit::ControlState::Disabled), "60s后重新发送");
    time.advance(59);
    EXPECT_EQ(button->title(kit::ControlState::Disabled), "1s后重新发送");
    EXPECT_FALSE(button->isEnabled());
    time.advance(1); // the 61st tick
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "获取验证码");
    EXPECT_EQ(page->currentTime(), 0);

    // The next countdown starts again at 60.
    overlayGone();
    // The result overlay covers the screen and takes its taps, so it is cleared first, then the
    // next request starts the count again at 60.
    tap(button);
    ASSERT_TRUE(kit::test::waitFor([&] { return !button->isEnabled(); }));
    time.advance(1);
    EXPECT_EQ(button->title(kit::ControlState::Disabled), "60s后重新发送");
}

TEST_F(PhoneBinding, ARefusedCodeRequestLeavesTheButtonEnabled)
{
    // The demo merchant already owns this number, so the sandbox refuses it, and the button stays
    // enabled with no countdown, even 5 s later.
    requestCode(kit::test::SandboxProcess::demoPhone()); // the demo merchant's number
    ASSERT_TRUE(codeAnswered());
    EXPECT_EQ(overlays(page->view()).last(), "该手机号已被其他账号绑定");
    EXPECT_TRUE(page->getValidateButton()->isEnabled());
    time.advance(5);
    EXPECT_TRUE(page->getValidateButton()->isEnabled());
}

TEST_F(PhoneBinding, AWrongCodeIsRefusedAndTheRightOneBindsAndOpensTheRoot)
{
    requestCode(QStringLiteral("13912340000"));
    ASSERT_TRUE(codeAnswered());
    const QString code = sandbox.lastSmsCode(QStringLiteral("13912340000"));
    // A six-digit code that is certain to differ from the real one.
    const QString wrong = code == "000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    overlayGone();

    type(page->validateCodeTextField(), wrong);
    tap(page->postButton());
    // While the binding is on its way, the overlay shows the submitting text with no image.
    EXPECT_EQ(overlays(page->view()), QStringList{"正在提交"});
    EXPECT_EQ(overlayImages(page->view()), QStringList{""});
    ASSERT_TRUE(codeAnswered());
    EXPECT_EQ(overlays(page->view()).last(), "验证码错误");
    EXPECT_EQ(overlayImages(page->view()).last(), "phoneValidate_warning");
    EXPECT_TRUE(shell->calls.isEmpty());
    // A refused code leaves the session still needing validation and routes nowhere.
    EXPECT_TRUE(manager->needValidate());
    overlayGone();

    type(page->validateCodeTextField(), code);
    tap(page->postButton());
    ASSERT_TRUE(kit::test::waitFor([&] { return !shell->calls.isEmpty(); }));
    EXPECT_EQ(shell->calls, (QStringList{"launchRoot", "makeRootVisible"}));
    EXPECT_FALSE(manager->needValidate());
    // Saved: a new launch goes to the root page.
    manager->prepareApplication();
    // After the application is prepared again the binding still holds, so a new launch would go to
    // the root page.
    EXPECT_FALSE(manager->needValidate());
    EXPECT_EQ(lastQuery("/api/validate").value("mobile").toString(), "13912340000");
}

TEST_F(PhoneBinding, TheBackButtonSignsOutEvenDuringACountdown)
{
    requestCode(QStringLiteral("13912340000"));
    ASSERT_TRUE(codeAnswered());
    overlayGone();
    ASSERT_FALSE(page->getValidateButton()->isEnabled());
    // The back button works while the code button is disabled by the countdown and asks the shell
    // to sign in again.
    tap(page->backButton());
    EXPECT_EQ(shell->calls, QStringList{"reLogin"});
}

TEST_F(PhoneBinding, TheSubmitButtonHintsWhetherBothFieldsAreFilled)
{
    QApplication::setActiveWindow(&window);
    // Gray means the form is still waiting and red means it is ready; the button starts gray
    // because both fields are empty.
    const QColor gray = PhoneFormSupport::kWaitingColor, red = PhoneFormSupport::kReadyColor;
    EXPECT_EQ(page->postButton()->backgroundColor(), gray);
    page->phoneNumTextField()->becomeFirstResponder();
    type(page->phoneNumTextField(), QStringLiteral("13912340000"));
    // The color is recomputed as focus moves between fields, not on each keystroke.
    page->validateCodeTextField()->becomeFirstResponder(); // phone filled: red as the code begins
    EXPECT_EQ(page->postButton()->backgroundColor(), red);
    page->phoneNumTextField()->becomeFirstResponder(); // code empty as the code ends
    EXPECT_EQ(page->postButton()->backgroundColor(), gray);
}

TEST_F(PhoneBinding, TheReturnKeyEndsEditingAndSubmitsAndTabWalksTheFields)
{
    QApplication::setActiveWindow(&window);
    type(page->phoneNumTextField(), QStringLiteral("13912340000"));
    // Return in the number field ends editing and presses submit; the code check fails first, and
    // one submit event is logged.
    press(page->phoneNumTextField(), Qt::Key_Return);
    EXPECT_FALSE(page->phoneNumTextField()->isFirstResponder()) << "editing ended";
    EXPECT_EQ(overlays(page->view()), QStringList{"请填写正确的验证码！"}) << "the submit button was pressed";
    EXPECT_EQ(eventCodes(), QStringList{"299"});

    // Tab walks the form as it reads: the number, its code button, the code, the submit button,
    // and round to the back button at the top.
    EXPECT_EQ(tabWalk(page->phoneNumTextField(), 6),
              (QStringList{"phoneNumTextField", "getValidateButton", "validateCodeTextField", "postButton",
                           "backButton", "phoneNumTextField"}));
}

// A double click (or Return pressed twice) while the code or the binding is on its way sends
// nothing more: one SMS, one binding. Each tap is logged all the same.
TEST_F(PhoneBinding, ASecondTapWhileTheCodeOrTheBindingIsOnItsWaySendsNothingMore)
{
    // Counts every recorded request to the path, unlike lastQuery, which keeps only the last one.
    auto requestsTo = [&](const QString &path) {
        int n = 0;
        for (const QJsonValue &r : sandbox.requests()) n += r.toObject().value("path").toString() == path;
        return n;
    };
    type(page->phoneNumTextField(), QStringLiteral("13912340000"));
    tap(page->getValidateButton());
    // The second tap comes before the first answer, and the sandbox must see a single send.
    tap(page->getValidateButton());
    ASSERT_TRUE(codeAnswered());
    EXPECT_EQ(requestsTo("/api/sendCode"), 1);
    overlayGone();

    // The binding's answer is slow: its "正在提交" overlay is gone (after 2 s) before it comes.
    ASSERT_GT(sandbox.injectFault(QStringLiteral("slow"), QStringLiteral("500"), QStringLiteral("/api/validate"), 1), 0);
    type(page->validateCodeTextField(), sandbox.lastSmsCode(QStringLiteral("13912340000")));
    // Events from sending the code are dropped, so only the two submit taps remain to be counted.
    takeEvents();
    tap(page->postButton());
    overlayGone();
    // The overlay has gone while the request is still pending, so the second tap reaches the
    // enabled-looking form.
    ASSERT_TRUE(overlays(page->view()).isEmpty());
    tap(page->postButton());
    ASSERT_TRUE(kit::test::waitFor([&] { return !shell->calls.isEmpty(); }));
    EXPECT_EQ(requestsTo("/api/validate"), 1);
    EXPECT_EQ(shell->calls, (QStringList{"launchRoot", "makeRootVisible"}));
    // Both taps are logged, but only one binding request went out.
    EXPECT_EQ(eventCodes(), (QStringList{"299", "299"}));
}

namespace {

// Keeps each number the page reports, in order, so tests can wait for the first one and compare
// the whole list.
class RecordingPhoneDelegate : public ZQBidUpdatePhoneDelegate {
public:
    void updateSuccessWithNewPhone(const QString &phone) override { phones << phone; }
    QStringList phones;
};

class PhoneChange : public PhoneScreens {
protected:
    void SetUp() override
    {
        PhoneScreens::SetUp();
        openSession(kit::test::SandboxProcess::demoUserId(), kit::test::SandboxProcess::demoPhone());
        // A settings page sits underneath, so closing the change page leaves exactly one page in
        // the navigation stack.
        auto settings = kit::make<ZQBaseViewController>();
        settings->setTitle(QStringLiteral("设置"));
        show(settings);
        page = kit::make<ZQBidUpdatePhoneViewController>();
        // The page gets a raw pointer; phoneDelegate is declared before page in the fixture, so it
        // is destroyed after it.
        page->setUpdatePhoneDelegate(&phoneDelegate);
        nav->pushPage(page, false);
        look();
    }
    void sendCode()
    {
        tap(page->getValidateButton());
        // The disabled button shows that the code was sent and the countdown began; the overlay is
        // then cleared so later taps reach the form.
        ASSERT_TRUE(kit::test::waitFor([&] { return !page->getValidateButton()->isEnabled(); }));
        overlayGone();
    }
    void fillAndSubmit(const QString &phone, const QString &code)
    {
        type(page->phoneNumTextField(), phone);
        type(page->validateCodeTextField(), code);
        tap(page->postButton());
    }

    RecordingPhoneDelegate phoneDelegate;
    std::shared_ptr<ZQBidUpdatePhoneViewController> page;
};

} // namespace

TEST_F(PhoneChange, TheCodeGoesToTheBoundNumberAndTheChangeIsConfirmedFirst)
{
    EXPECT_EQ(page->oldPhoneLabel()->text(), "13800138000");
    sendCode(); // the new-number field is still empty
    // With the new-number field empty, the code goes to the number already bound, not to the new
    // one.
    EXPECT_EQ(lastQuery("/api/sendCode").value("mobile").toString(), "13800138000");
    const QString code = sandbox.lastSmsCode(QStringLiteral("13800138000"));
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(eventCodes(), QStringList{"325"});

    // The same number is refused before any dialog.
    fillAndSubmit(QStringLiteral("13800138000"), code);
    // Entering the bound number again is refused with an alert before any confirmation is asked.
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].message, "请填写另外一个手机号！");

    // "取消" sends nothing.
    fillAndSubmit(QStringLiteral("13912345678"), code);
    ASSERT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(dialogs->shown[1].title, "确定将绑定号码修改为：");
    EXPECT_EQ(dialogs->shown[1].message, "13912345678");
    // Button 0 cancels the confirmation, and nothing reaches the server.
    dialogs->tap(0);
    kit::test::drainEvents();
    EXPECT_TRUE(lastQuery("/api/updatePhoneNumber").isEmpty());

    // "确定" changes it: the delegate hears, the screen closes.
    tap(page->postButton());
    ASSERT_TRUE(dialogs->tap(1));
    ASSERT_TRUE(kit::test::waitFor([&] { return !phoneDelegate.phones.isEmpty(); }));
    EXPECT_EQ(phoneDelegate.phones, QStringList{"13912345678"});
    // The change request carries the new number, the old number and the code sent to the old
    // number.
    EXPECT_EQ(lastQuery("/api/updatePhoneNumber"),
              (QJsonObject{{"mobile", "13912345678"}, {"oldPhone", "13800138000"}, {"code", code}}));
    EXPECT_EQ(sandbox.merchant(kit::test::SandboxProcess::demoUserId()).value("phone").toString(), "13912345678");
    // On success the page pops itself, and the result overlay shows on the navigation view instead
    // of the closed page.
    EXPECT_EQ(nav->pages().size(), 1);
    EXPECT_EQ(overlays(nav->view()).value(0), "更改成功");
    EXPECT_EQ(eventCodes().filter("326").size(), 3);
    // The user record keeps its number until the next initial configuration reports the new one.
    EXPECT_EQ(manager->userHistory()->currentUser()->userPhoneNumber(), "13800138000");
    // Preparing the application again does not change the stored number; only the initial
    // configuration fetched next brings the new one.
    manager->prepareApplication();
    EXPECT_EQ(manager->userHistory()->currentUser()->userPhoneNumber(), "13800138000");
    kit::make<ZQBidInitAppDataSource>()->initAppConfig();
    EXPECT_TRUE(kit::test::waitFor(
        [&] { return manager->userHistory()->currentUser()->userPhoneNumber() == QStringLiteral("13912345678"); }));
}

TEST_F(PhoneChange, AChangeConfirmedTwiceWhileOnItsWayIsSentOnce)
{
    sendCode();
    const QString code = sandbox.lastSmsCode(QStringLiteral("13800138000"));
    fillAndSubmit(QStringLiteral("13912345678"), code);
    // Two confirmation dialogs are open at once. Confirming both must still send one change
    // request, which the count over all sandbox requests checks.
    tap(page->postButton()); // a second confirmation asked for before the first is answered
    ASSERT_EQ(dialogs->open().size(), 2);
    ASSERT_TRUE(dialogs->tap(1));
    ASSERT_TRUE(dialogs->tap(1));
    ASSERT_TRUE(kit::test::waitFor([&] { return !phoneDelegate.phones.isEmpty(); }));
    kit::test::drainEvents();
    int changes = 0;
    for (const QJsonValue &r : sandbox.requests()) changes += r.toObject().value("path").toString() == "/api/updatePhoneNumber";
    EXPECT_EQ(changes, 1);
}

TEST_F(PhoneChange, AWrongCodeIsRefusedAndTheScreenStays)
{
    sendCode();
    const QString code = sandbox.lastSmsCode(QStringLiteral("13800138000"));
    // The code is certain to differ from the real one, and button 1 confirms the change so the
    // wrong code reaches the server.
    fillAndSubmit(QStringLiteral("13912345678"), code == "000000" ? QStringLiteral("111111") : QStringLiteral("000000"));
    ASSERT_TRUE(dialogs->tap(1));
    ASSERT_TRUE(kit::test::waitFor([&] {
        const QStringList shown = overlays(page->view());
        return !shown.isEmpty() && shown.last() != "正在提交";
    }));
    EXPECT_EQ(overlays(page->view()).last(), "验证码错误");
    EXPECT_TRUE(phoneDelegate.phones.isEmpty());
    // A refused change leaves the page on top, the delegate silent and the stored number
    // unchanged.
    EXPECT_EQ(nav->topPage(), page.get());
    EXPECT_EQ(manager->userHistory()->currentUser()->userPhoneNumber(), "13800138000");
}

TEST_F(PhoneChange, TheReturnKeySubmitsAndTabWalksTheFields)
{
    QApplication::setActiveWindow(&window);
    type(page->phoneNumTextField(), QStringLiteral("13912345678"));
    type(page->validateCodeTextField(), QStringLiteral("123456"));
    // Enter in the code field submits, and because the number differs from the bound one the
    // confirmation dialog opens.
    press(page->validateCodeTextField(), Qt::Key_Enter);
    EXPECT_FALSE(page->validateCodeTextField()->isFirstResponder());
    ASSERT_EQ(dialogs->shown.size(), 1) << "the submit button was pressed";
    EXPECT_EQ(dialogs->shown[0].title, "确定将绑定号码修改为：");

    // The bar's back button appears in the walk under its class name, after the submit button.
    EXPECT_EQ(tabWalk(page->phoneNumTextField(), 6),
              (QStringList{"phoneNumTextField", "getValidateButton", "validateCodeTextField", "postButton",
                           "QAbstractButton", "phoneNumTextField"}))
        << "round by the bar's back button";
}

TEST_F(PhoneChange, LeavingAfterAnEditAsksFirst)
{
    // Without edits: at once.
    page->navigationItem()->leftItem()->trigger();
    // With no edits, the back item closes the page at once without a dialog.
    EXPECT_EQ(nav->pages().size(), 1);
    EXPECT_TRUE(dialogs->shown.isEmpty());

    auto again = kit::make<ZQBidUpdatePhoneViewController>();
    nav->pushPage(again, false);
    // Typing into the number field counts as an edit, so leaving asks for confirmation.
    type(again->phoneNumTextField(), QStringLiteral("139"));
    again->navigationItem()->leftItem()->trigger();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].message, "确认要取消更改手机绑定吗？");
    // Button 0 cancels, so the page stays; the confirmation counts as answered and the next back
    // press closes at once.
    dialogs->tap(0); // 取消
    EXPECT_EQ(nav->pages().size(), 2);
    again->navigationItem()->leftItem()->trigger(); // no further edit: at once
    EXPECT_EQ(nav->pages().size(), 1);
    EXPECT_EQ(dialogs->shown.size(), 1);
}

TEST_F(PhoneChange, ABannerMovesThePanelDown)
{
    // The panel's top offset is 20 without a banner and 65 while one is shown, and it returns to
    // 20 when the banner hides.
    EXPECT_EQ(page->mainViewTopOffset()->constant(), 20);
    auto model = banner(ZQPushTypeSystem, QStringLiteral("系统通知"));
    post(QStringLiteral("MessageBarShow"), model);
    EXPECT_EQ(page->mainViewTopOffset()->constant(), 65);
    // The message bar is placed at the top of the page while the banner is up.
    EXPECT_EQ(page->messageBar()->frame().top(), 0);
    post(QStringLiteral("MessageBarHide"), model);
    EXPECT_EQ(page->mainViewTopOffset()->constant(), 20);
    EXPECT_EQ(page->mainPhoneView()->frame().top(), 20);
}
