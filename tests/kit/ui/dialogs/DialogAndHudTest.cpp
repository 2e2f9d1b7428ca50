/*
 * Checks the dialog presenter and the Hud overlay with real windows, a manual clock and synthetic
 * input. Dialog tests find the open DialogView children of a host. They click buttons or send
 * keys, then check the order of the handlers, where the focus ends up and how dialogs stack over
 * windows and pages. Hud tests show text, spinner and image overlays on a view and step the clock
 * to reach their own hide. They check that an overlay blocks mouse and keys only until its hide
 * begins. One test uses a recording fake for the shared presenter instead of widgets.
 */
#include "kit/core/Integration.h"
#include "kit/ui/Style.h"
#include "kit/ui/dialogs/DialogView.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/dialogs/WidgetDialogPresenter.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/windows/Window.h"

#include "kit/ui/UiTestSupport.h"
#include "support/AnimationFactor.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"
#include "support/RecordingDialogPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Uses `findChildren`, which searches all descendants. Closed dialogs can stay children until
// their deferred deletion runs, so filtering on `isClosed()` keeps the counts to dialogs still
// open.
QList<kit::DialogView *> openDialogs(QWidget *host)
{
    QList<kit::DialogView *> result;
    for (auto *d : host->findChildren<kit::DialogView *>())
        if (!d->isClosed()) result.append(d);
    return result;
}

TEST(Dialogs, AlertHandlerRunsAfterTheAlertClosed)
{
    kit::Window window;
    window.makeKeyAndVisible();
    kit::WidgetDialogPresenter presenter;
    int calls = 0;
    bool closedWhenCalled = false;
    presenter.showAlert("提示", "网络连接失败", "确定", [&] {
        ++calls;
        // Records whether any dialog was still open at the moment the handler ran.
        closedWhenCalled = openDialogs(&window).isEmpty();
    });
    auto dialogs = openDialogs(&window);
    ASSERT_EQ(dialogs.size(), 1);
    kit::DialogView *alert = dialogs.first();
    EXPECT_EQ(alert->geometry(), window.rect());
    EXPECT_EQ(alert->findChild<QLabel *>("kit.dialog.title")->text(), "提示");
    EXPECT_EQ(alert->findChild<QLabel *>("kit.dialog.message")->textFormat(), Qt::PlainText);
    EXPECT_EQ(alert->buttonTitles(), QStringList{"确定"});

    QPointer<kit::DialogView> guard(alert);
    alert->button(0)->click();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(closedWhenCalled);
    EXPECT_FALSE(guard->isVisible());
    // A choice made after the alert has closed must not run the handler again.
    alert->choose(0); // a second tap does nothing
    EXPECT_EQ(calls, 1);
    // Runs the pending `deleteLater` deletions, which should destroy the closed alert and null the
    // guard.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(Dialogs, PopupReportsTheTappedButtonAndStacksOverTheKeyWindow)
{
    kit::Window window;
    window.makeKeyAndVisible();
    kit::Window popupWindow(&window);
    popupWindow.makeKeyAndVisible();
    kit::WidgetDialogPresenter presenter;
    QList<int> chosen;
    // Three titles with index 1 highlighted; the test expects only the first two to be kept as
    // buttons.
    presenter.showPopup("app有更新", "您的版本不是最新版本！", {"确定", "稍后再说", "第三个"}, 1,
                        [&](int i) { chosen << i; });
    // An empty button list gets one button titled with the default dialog phrase; the offset of 10
    // tells this handler's calls apart from the first one's.
    presenter.showPopup("提示", "第二个", {}, 0, [&](int i) { chosen << 10 + i; });

    auto dialogs = openDialogs(&window); // dialogs sit on the top-level window, above the overlay
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0]->buttonTitles(), (QStringList{"确定", "稍后再说"}));
    EXPECT_EQ(dialogs[0]->highlightedIndex(), 1);
    EXPECT_EQ(dialogs[1]->buttonTitles(), QStringList{kit::phrase(kit::Phrase::DialogDefaultButton)});
    dialogs[1]->button(0)->click();
    dialogs[0]->button(1)->click();
    // Closing the newer dialog first, then the older, shows each choice reaching its own dialog's
    // handler.
    EXPECT_EQ(chosen, (QList<int>{10, 1}));
}

TEST(Dialogs, TheKeyboardStaysWithAnOpenDialogAndGoesBackWhenItCloses)
{
    kit::test::ManualTime time;
    kit::Window window;
    window.makeKeyAndVisible();
    QApplication::setActiveWindow(&window);
    auto *field = new QLineEdit(&window); // a sign-in field: Enter there would sign in again
    field->show();
    int fieldReturns = 0;
    QObject::connect(field, &QLineEdit::returnPressed, [&] { ++fieldReturns; });
    kit::WidgetDialogPresenter presenter;
    const QStringList one{"确定"}, two{"取消", "呼叫"}, plain{"甲", "乙"};
    // `keys` are pressed in order once the dialog is up, and `chosen` is the index the handler
    // must receive; −1 in `highlighted` means no highlighted button.
    struct Case {
        const char *name;
        QStringList buttons;
        int highlighted;
        QList<int> keys;
        int chosen;
        bool required = false; // showRequiredPopup()
    } cases[] = {
        {"Enter on an alert", one, 0, {Qt::Key_Return}, 0},
        {"Escape on an alert", one, 0, {Qt::Key_Escape}, 0},
        {"Enter takes the highlighted action", two, 1, {Qt::Key_Enter}, 1},
        {"Escape takes the one beside it", two, 1, {Qt::Key_Escape}, 0},
        {"Tab moves to the other button", two, 1, {Qt::Key_Tab, Qt::Key_Return}, 0},
        {"Tab cycles within the dialog", two, 1, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 1},
        {"the arrows move too", two, 1, {Qt::Key_Left, Qt::Key_Return}, 0},
        {"without a highlighted one Escape waits", plain, -1, {Qt::Key_Escape, Qt::Key_Backtab, Qt::Key_Return}, 0},
        {"a required choice waits through Escape", two, 1, {Qt::Key_Escape, Qt::Key_Return}, 1, true},
        {"so does a required alert", one, 0, {Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Return}, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The field takes focus before each case, so the test can check that focus comes back to
        // it once the dialog closes.
        field->setFocus();
        int chosen = -1;
        if (c.required) presenter.showRequiredPopup("提示", "网络连接失败", c.buttons, c.highlighted, [&](int i) { chosen = i; });
        else presenter.showPopup("提示", "网络连接失败", c.buttons, c.highlighted, [&](int i) { chosen = i; });
        ASSERT_EQ(openDialogs(&window).size(), 1);
        time.advance(1); // the merchant sees it: a key that acts obeys the hold a click obeys
        for (int key : c.keys) kit::test::pressKey(key);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_TRUE(openDialogs(&window).isEmpty());
        // Checks that focus returns to the field, not merely that it leaves the dialog.
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
    EXPECT_EQ(fieldReturns, 0) << "no key reached the page below";

    // A sign-in page ends editing before it signs in; the alert of a failed sign-in gives the
    // keys back to the field all the same, so that Enter signs in again.
    field->setFocus();
    // The field had focus and then lost it before the popup opened; the test still expects focus
    // back on it once the popup closes.
    field->clearFocus();
    presenter.showPopup("提示", "密码错误", one, 0, {});
    time.advance(1);
    kit::test::pressKey(Qt::Key_Return);
    EXPECT_TRUE(openDialogs(&window).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), field);
    time.advance(1); // the page the alert uncovered, seen
    kit::test::pressKey(Qt::Key_Return);
    // Only this Enter, sent after the alert has closed, reaches the field.
    EXPECT_EQ(fieldReturns, 1);
}

// A page's popup is the page's: over its view only, hidden while another page or an overlay
// covers it, back with the page; keys stay with it meanwhile.
TEST(Dialogs, APopupBelongsToItsOwnersView)
{
    kit::test::ManualTime time;
    kit::Window window;
    window.makeKeyAndVisible();
    QApplication::setActiveWindow(&window);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 64, 375, 603);
    page->show();
    kit::WidgetDialogPresenter presenter;
    int chosen = -1;
    presenter.showPopup(
        "提示", "是否现在进行设置？", {"暂不设置", "去设置"}, 1, [&](int i) { chosen = i; }, page);
    // Passing `page` as the last argument makes the dialog a child of the page, sized to the
    // page's rect instead of the window's.
    ASSERT_EQ(openDialogs(page).size(), 1);
    kit::DialogView *reminder = openDialogs(page).first();
    EXPECT_EQ(reminder->parentWidget(), page);
    EXPECT_EQ(reminder->geometry(), page->rect());

    auto *banner = new QWidget(page); // a banner the page adds while the reminder is open
    banner->setGeometry(0, 0, 375, 45);
    banner->show();
    kit::test::drainEvents();
    EXPECT_EQ(page->childAt(187, 20), reminder) << "the banner comes under the dialog's dimming";

    kit::Window overlay(&window); // the pop-up: above the page and its dialog
    overlay.makeKeyAndVisible();
    // A child window made key afterwards sits above both the page and its dialog.
    EXPECT_EQ(window.childAt(187, 333), &overlay);
    overlay.hide();

    page->hide(); // a page pushed over it
    EXPECT_FALSE(reminder->isVisible());
    page->show();
    EXPECT_TRUE(reminder->isVisible());
    EXPECT_TRUE(reminder->isAncestorOf(QApplication::focusWidget())) << "the keys are the dialog's again";
    time.advance(1);
    kit::test::pressKey(Qt::Key_Return);
    EXPECT_EQ(chosen, 1);
}

TEST(Dialogs, PopupDetailAlignmentIsAppWide)
{
    kit::Window window;
    window.makeKeyAndVisible();
    kit::WidgetDialogPresenter presenter;
    presenter.showPopup("提示", "居中", {"好"}, 0, {});
    // The alignment is read when each popup is built: the first popup keeps centred text.
    // Resetting it afterwards keeps this app-wide setting from reaching later popups.
    kit::DialogPresenter::setPopupDetailAlignment(Qt::AlignLeft);
    presenter.showPopup("提示", "1、第一行\n2、第二行", {"确定"}, -1, {});
    kit::DialogPresenter::setPopupDetailAlignment(Qt::AlignHCenter);
    auto dialogs = openDialogs(&window);
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0]->messageAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(dialogs[1]->messageAlignment(), Qt::AlignLeft);
}

TEST(Dialogs, RecordingFakeStandsInForTheSharedPresenter)
{
    // While it exists, `dialogs` records what the shared presenter is asked to show, and `tap()`
    // answers the open one by index.
    kit::test::RecordingDialogs dialogs;
    QStringList order;
    kit::DialogPresenter::shared()->showAlert("提示", "验证码不能为空！", "确定", [&] {
        // The alert already counts as closed when its handler runs, so a popup opened from the
        // handler is the only open dialog.
        order << QStringLiteral("handler, open: %1").arg(dialogs->open().size());
        kit::DialogPresenter::shared()->showPopup("提示", "再来", {"好", "不"}, 0, [&](int i) { order << QString::number(i); });
    });
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, kit::test::RecordingDialogPresenter::Kind::Alert);
    EXPECT_TRUE(dialogs->tap(0));
    // The second tap answers the popup opened inside the handler, choosing index 1.
    EXPECT_TRUE(dialogs->tap(1));
    EXPECT_FALSE(dialogs->tap(0)); // nothing open any more
    EXPECT_EQ(order, (QStringList{"handler, open: 0", "1"}));
}

TEST(Hud, TextHidesItselfAfterTwoSecondsOnTheManualClock)
{
    kit::test::ManualTime time;
    kit::Window window;
    window.makeKeyAndVisible();
    kit::Hud *hud = kit::Hud::showText(kit::Hud::keyWindowView(), "保存成功");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->geometry(), window.rect());
    EXPECT_EQ(kit::Hud::huds(&window), QList<kit::Hud *>{hud});
    int dismissed = 0;
    QObject::connect(hud, &kit::Hud::dismissed, [&] { ++dismissed; });
    // The default text duration is 2 s: at 1.999 s the overlay is still listed, and at exactly 2 s
    // it is gone and `dismissed` has fired once.
    time.advance(1.999);
    EXPECT_EQ(kit::Hud::huds(&window).size(), 1);
    time.advance(0.001);
    EXPECT_TRUE(kit::Hud::huds(&window).isEmpty());
    EXPECT_EQ(dismissed, 1);
}

TEST(Hud, SpinnerStaysUntilHiddenAndHideAllClearsTheView)
{
    kit::test::ManualTime time;
    QWidget view;
    view.resize(375, 667);
    view.show();
    kit::Hud *first = kit::Hud::showSpinner(&view, "正在登录...");
    EXPECT_EQ(time.scheduler->pendingCount(), 0); // animations off: the spinner sets no timer
    // The explicit 5 s duration ends well before 60 s, while the spinner has no timer and stays.
    kit::Hud *second = kit::Hud::showText(&view, "请稍候", 5);
    time.advance(60);
    EXPECT_EQ(kit::Hud::huds(&view), (QList<kit::Hud *>{first}));

    kit::Hud::showSpinner(&view, "二");
    // `hideTopmost` removes the most recent overlay, "二", and leaves `first`.
    EXPECT_TRUE(kit::Hud::hideTopmost(&view));
    EXPECT_EQ(kit::Hud::huds(&view), (QList<kit::Hud *>{first}));
    kit::Hud::showText(&view, "三");
    // `hideAll` returns how many it removed: `first` and "三".
    EXPECT_EQ(kit::Hud::hideAll(&view), 2);
    EXPECT_TRUE(kit::Hud::huds(&view).isEmpty());
    EXPECT_FALSE(kit::Hud::hideTopmost(&view));
    Q_UNUSED(second);

    QImage pixels(48, 48, QImage::Format_ARGB32);
    pixels.fill(Qt::green);
    // 48 px at scale 2.0 gives a 24 × 24 image, as the check on `size()` shows.
    const kit::Image tick(pixels, 2.0);
    kit::Hud *image = kit::Hud::showImage(&view, tick, "完成", 1.0);
    EXPECT_EQ(image->mode(), kit::Hud::Mode::Image);
    EXPECT_EQ(image->image(), tick);
    EXPECT_EQ(image->image().size(), QSizeF(24, 24));
    time.advance(1.0);
    EXPECT_TRUE(kit::Hud::huds(&view).isEmpty());
}

// The text is drawn in the font its caller asks for, else in the overlay's own.
TEST(Hud, DrawsItsTextInTheFontItsCallerAsksFor)
{
    kit::test::ManualTime time;
    QWidget view;
    view.resize(345, 200);
    const QString text = QStringLiteral("正在加载图片...");
    // How wide the drawn text is: the white pixels over a black ground.
    const auto inkWidth = [&](const std::optional<QFont> &font) {
        kit::Hud *hud = kit::Hud::showText(&view, text, 5, false);
        if (font) hud->setTextFont(*font);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        // Renders the overlay onto black. Every column with a red value above 128 counts as ink,
        // so `right − left + 1` is the drawn text's width.
        hud->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) > 128) left = std::min(left, x), right = std::max(right, x);
        const QFont drawn = hud->textFont();
        kit::Hud::hideAll(&view);
        return std::pair{right - left + 1, drawn};
    };
    const QFont asked = kit::systemFont(14);
    const auto [askedWidth, askedFont] = inkWidth(asked);
    EXPECT_EQ(askedFont, asked);
    EXPECT_NEAR(askedWidth, QFontMetrics(asked).boundingRect(text).width(), 3);
    const auto [ownWidth, ownFont] = inkWidth(std::nullopt);
    // Without a font from the caller, the overlay draws in 15 px demibold.
    EXPECT_EQ(ownFont.pixelSize(), 15);
    EXPECT_EQ(ownFont.weight(), QFont::DemiBold);
    EXPECT_NEAR(ownWidth, QFontMetrics(ownFont).boundingRect(text).width(), 3);
    // The 15 px demibold text draws more than 4 px wider than the 14 px system font, so the two
    // cases cannot pass on the same font.
    EXPECT_GT(ownWidth, askedWidth + 4);
}

TEST(Hud, AnimatedHideFadesOutBeforeLeavingTheView)
{
    kit::test::ManualTime time;
    kit::test::AnimationFactor animated(1.0);
    QWidget view;
    view.resize(200, 200);
    kit::Hud *hud = kit::Hud::showSpinner(&view, "加载中", true);
    time.advance(0.3);
    // An animated dismiss takes the overlay out of `huds()` at once but keeps it parented during
    // the 0.3 s fade, half way at 0.15 s and detached at the end.
    hud->dismiss(true);
    EXPECT_TRUE(kit::Hud::huds(&view).isEmpty()); // hiding ones no longer count
    EXPECT_EQ(hud->parentWidget(), &view);
    time.advance(0.15);
    EXPECT_EQ(hud->parentWidget(), &view);
    time.advance(0.15);
    EXPECT_EQ(hud->parentWidget(), nullptr);
}

// While shown, the overlay takes the clicks meant for what it covers; from the start of its
// hide it takes none: a notice fading away, or gone from sight, lets them through.
TEST(Hud, TakesTheClicksOfWhatItCoversUntilItsHideBegins)
{
    kit::test::ManualTime time;
    kit::test::AnimationFactor animated(1.0);
    QWidget view;
    view.resize(375, 667);
    view.show();
    auto *button = new kit::Button(&view);
    button->setGeometry(0, 300, 375, 60);
    button->show();
    const auto taps = kit::test::countSignal(button, &kit::Control::touchUpInside);

    kit::Hud::showText(&view, "余额刷新成功！"); // hides itself after 2 s, fading for 0.3 s
    time.advance(1.0);
    kit::test::tapCenter(button);
    EXPECT_EQ(*taps, 0) << "covered";
    // At 2.05 s the 2 s timer has started the fade, which ends at 2.3 s, so the tap passes through
    // while the overlay still exists.
    time.advance(1.05);
    ASSERT_EQ(view.findChildren<kit::Hud *>().size(), 1) << "still fading";
    kit::test::tapCenter(button);
    EXPECT_EQ(*taps, 1);
    time.advance(0.3);
    EXPECT_TRUE(view.findChildren<kit::Hud *>().isEmpty());
    kit::test::tapCenter(button);
    EXPECT_EQ(*taps, 2);
}

// The busy overlay takes the keyboard as it takes the mouse: a focused "提交" under "正在提交..."
// must not be pressed again by Enter or Space, nor a field typed into. A notice takes no keys.
TEST(Hud, TheKeysOfWhatItCoversGoNowhereUntilItsHideBegins)
{
    kit::test::ManualTime time;
    kit::test::AnimationFactor animated(1.0);
    kit::Window window;
    window.makeKeyAndVisible();
    QApplication::setActiveWindow(&window);
    auto *page = new QWidget(&window); // the page's view; the window's bar stays outside it
    page->setGeometry(0, 64, window.width(), window.height() - 64);
    page->show();
    auto *field = new QLineEdit(page);
    int returns = 0;
    QObject::connect(field, &QLineEdit::returnPressed, [&] { ++returns; });
    auto *bar = new QLineEdit(&window);
    // Sends the key straight to `target`, bypassing focus, so the overlay's hold must act on
    // events addressed to covered widgets.
    const auto type = [](QWidget *target, int key, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    };
    const auto overridden = [](QWidget *target) { // what decides whether a window shortcut fires
        QKeyEvent e(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
        // Starts ignored, so `isAccepted()` reports only what a handler did with the event.
        e.ignore();
        QApplication::sendEvent(target, &e);
        return e.isAccepted();
    };

    kit::Hud *hud = kit::Hud::showSpinner(page, "正在提交...");
    // Created after the overlay, this sibling stacks above it by default.
    auto *above = new QLineEdit(page); // raised over the overlay later, as a dialog is
    above->show();
    type(field, Qt::Key_Return, "\r");
    type(field, Qt::Key_A, "a");
    EXPECT_EQ(returns, 0);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(overridden(field)) << "no window shortcut either";
    type(page, Qt::Key_Space, " ");
    // Neither `above` nor `bar` is covered, so their keys arrive.
    type(above, Qt::Key_B, "b");
    type(bar, Qt::Key_C, "c");
    EXPECT_EQ(above->text(), "b") << "above the overlay";
    EXPECT_EQ(bar->text(), "c") << "outside the covered view";
    // The attribute is set by hand here to show that the key hold follows the same switch as the
    // mouse one.
    hud->setAttribute(Qt::WA_TransparentForMouseEvents); // lets taps through
    type(field, Qt::Key_D, "d");
    EXPECT_EQ(field->text(), "d") << "lets the keys through too";
    field->clear();
    hud->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    hud->dismiss(true); // its hold ends as the fade-out starts
    ASSERT_EQ(hud->parentWidget(), page);
    // From the start of the animated dismiss, Enter and typing reach the field again, though the
    // overlay is still a child of the page.
    type(field, Qt::Key_Return, "\r");
    type(field, Qt::Key_A, "a");
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(field->text(), "a");
    EXPECT_FALSE(overridden(field));
    time.advance(0.3);

    // A text notice holds no keys, so the field keeps taking input while it shows.
    kit::Hud::showText(page, "请填写正确的验证码！"); // a notice, gone in two seconds
    type(field, Qt::Key_E, "e");
    EXPECT_EQ(field->text(), "ae") << "leaves the keys to the field being corrected";
}

} // namespace
