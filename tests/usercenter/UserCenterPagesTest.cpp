/*
 * Drives the settings, help, about, wallet, condition and protocol pages in a window through the
 * web-test fixture, with no server behind them. Each test signs in or not, opens a page by its
 * registered name with open<T>, then taps rows, answers dialogs or calls the page's delegate and
 * web-view hooks. It checks what the navigation stack, labels, dialogs, URL opener and reporters
 * then hold. The tests share the fixture's nav, dialogs, manager and reporters, and read the page
 * a tap pushed from nav->pages().last() right after the tap.
 */
#include "usercenter/UserCenterWebFixture.h"

#include "usercenter/about/ZQBidCopyRightView.h"
#include "usercenter/about/ZQBidProtocolViewController.h"
#include "usercenter/about/ZQBiddingAboutViewController.h"
#include "usercenter/about/ZQBiddingFunctionViewController.h"
#include "usercenter/help/ZQBidHelpPageBottomView.h"
#include "usercenter/help/ZQBiddingHelpViewController.h"
#include "usercenter/settings/ZQBidConditionSettingViewController.h"
#include "usercenter/settings/ZQBidSettingViewController.h"
#include "usercenter/wallet/ZQBidMyWalletViewController.h"

#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/screens/ZQBidUpdatePhoneViewController.h"

#include "kit/media/PhotoLibrary.h"
#include "kit/ui/Style.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/table/TableViewCell.h"
#include "kit/ui/views/ImageView.h"
#include "support/AnimationFactor.h"
#include "support/RecordingUrlOpener.h"
#include "support/Screenshots.h"
#include "support/WebPages.h"

#include <QPointer>

// The settings, help and about pages as a merchant uses them, without a server: rows, what
// they open, the phone shown, the hotline dialled, the back buttons.

namespace {

// Empty subclass that gives these tests their own suite name while keeping every fixture helper
// and member as it is.
class UserCenterPages : public usercentertest::UserCenterWebTest {};

TEST_F(UserCenterPages, EveryPageIsRegisteredUnderItsClassName)
{
    // Both columns hold the same text, so each entry checks that the factory maps the name to a
    // page whose metaObject reports exactly that class, not a base or a different page.
    const struct {
        const char *name;
        const char *className;
    } pages[] = {
        {"ZQBidSettingViewController", "ZQBidSettingViewController"},
        {"ZQBidConditionSettingViewController", "ZQBidConditionSettingViewController"},
        {"ZQBiddingHelpViewController", "ZQBiddingHelpViewController"},
        {"ZQBiddingAboutViewController", "ZQBiddingAboutViewController"},
        {"ZQBiddingFunctionViewController", "ZQBiddingFunctionViewController"},
        // the login page's protocol link opens the page by this name
        {"ZQBidProtocolViewController", "ZQBidProtocolViewController"},
    };
    for (const auto &p : pages) {
        const auto page = PageFactory::create(QLatin1String(p.name));
        // The ASSERT stops the test at the first name the factory does not know, and the streamed
        // name says which one it was.
        ASSERT_TRUE(page) << p.name;
        EXPECT_STREQ(page->metaObject()->className(), p.className);
    }
}

TEST_F(UserCenterPages, SettingsShowTheBoundPhoneAndOpenThePhoneChangeAndTheConditionPage)
{
    signIn(QStringLiteral("10001"));
    // The phone is stored on the current user before the page opens, so the page reads it while
    // loading.
    manager->userHistory()->currentUser()->updateUserInfo(QStringLiteral("13800138000"), QStringLiteral("userPhoneNumber"));
    auto settings = open<ZQBidSettingViewController>(QStringLiteral("ZQBidSettingViewController"));
    ASSERT_TRUE(settings);
    kit::TableView *table = settings->settingTable();
    EXPECT_EQ(settings->title(), QStringLiteral("设置"));
    // Three rows: phone change, custom order settings and the photo row, which the next test
    // covers at index 2.
    EXPECT_EQ(table->numberOfRows(0), 3);
    // Scrolling is off because the table is fixed, so every row must fit; the photo test checks
    // the height for this.
    EXPECT_FALSE(table->isScrollEnabled());
    EXPECT_EQ(table->rectForRow({0, 1}).height(), 44);
    EXPECT_EQ(table->cellForRow({0, 0})->textLabel()->text(), QStringLiteral("更改手机绑定"));
    EXPECT_EQ(table->cellForRow({0, 1})->textLabel()->text(), QStringLiteral("自定义接单设置"));
    // The label puts a fixed prefix in front of the number stored on the user.
    EXPECT_EQ(settings->currentPhoneLabel()->text(), QStringLiteral("已绑定13800138000"));
    kit::test::screenshotIfAsked(&window);

    tapRow(table, 0);
    // Tapping row 0 pushes the phone-change page, so it is the last page on the stack.
    auto change = std::dynamic_pointer_cast<ZQBidUpdatePhoneViewController>(nav->pages().last());
    ASSERT_TRUE(change);
    // Both sides go through the delegate interface type, so the pointers compare equal even if the
    // base sits at an offset inside the settings page.
    EXPECT_EQ(change->updatePhoneDelegate(), static_cast<ZQBidUpdatePhoneDelegate *>(settings.get()));
    // A change accepted there shows at once, without the user record.
    settings->updateSuccessWithNewPhone(QStringLiteral("13900139000"));
    // Popping without animation changes the stack at once; the label and the record are read
    // afterwards.
    nav->popPage(false);
    EXPECT_EQ(settings->currentPhoneLabel()->text(), QStringLiteral("已绑定13900139000"));
    // The user record keeps the old number, which shows that the delegate call changes only the
    // label.
    EXPECT_EQ(manager->userHistory()->currentUser()->userPhoneNumber(), QStringLiteral("13800138000"));

    look();
    tapRow(table, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQBidConditionSettingViewController>(nav->pages().last()));
}

TEST_F(UserCenterPages, ThePhotoRowShowsAndChangesTheAnswerToThePhotoQuestion)
{
    // A fresh library is installed as the service for this test's scope, so the page reads and
    // writes this instance and starts from its default status.
    auto library = std::make_shared<kit::PhotoLibrary>();
    kit::test::ScopedService<kit::PhotoLibrary> scopedLibrary(library);
    signIn(QStringLiteral("10001"));
    auto settings = open<ZQBidSettingViewController>(QStringLiteral("ZQBidSettingViewController"));
    ASSERT_TRUE(settings);
    kit::TableView *table = settings->settingTable();
    EXPECT_EQ(table->cellForRow({0, 2})->textLabel()->text(), QStringLiteral("照片访问"));
    EXPECT_EQ(settings->photoAccessLabel()->text(), QStringLiteral("未设置"));
    // Scrolling is off, so the table must be at least three 44-point rows tall for every row to
    // show in full.
    EXPECT_GE(table->height(), 3 * 44) << "every row shows whole";

    const struct {
        int button;
        kit::PhotoAuthorization answer;
        const char *shown;
    } steps[] = {{0, kit::PhotoAuthorization::Denied, "未允许"}, {1, kit::PhotoAuthorization::Authorized, "已允许"}};
    for (const auto &step : steps) {
        tapRow(table, 2);
        // Asserting exactly one dialog makes the index [0] on the next line valid.
        ASSERT_EQ(dialogs->open().size(), 1);
        EXPECT_EQ(dialogs->open()[0]->buttons, (QStringList{"不允许", "允许"}));
        dialogs->tap(step.button);
        EXPECT_EQ(library->authorizationStatus(), step.answer);
        EXPECT_EQ(settings->photoAccessLabel()->text(), QString::fromUtf8(step.shown));
    }

    // A library the desktop restricts is shown as such and not changed here.
    library->setAuthorizationStatus(kit::PhotoAuthorization::Restricted);
    // The status is changed behind the page's back, so the table is reloaded to make the label
    // read it again.
    table->reloadData();
    EXPECT_EQ(settings->photoAccessLabel()->text(), QStringLiteral("受限制"));
    tapRow(table, 2);
    // A restricted library opens no dialog, so tapping the row changes nothing here.
    EXPECT_TRUE(dialogs->open().isEmpty());
}

// The row hairlines of the fixed user-center rows run from the row's left edge under the
// disclosure arrow to its right edge; `edges` lists those expected, top first.
void expectRowHairlines(kit::TableViewCell *cell, const QList<bool> &topThenBottom)
{
    // The lines are looked up by object name, top first; any that is missing is skipped. A list of
    // {false} therefore means the cell has only a bottom line.
    QList<kit::View *> lines;
    for (const char *name : {"topHairline", "bottomHairline"})
        if (auto *line = cell->findChild<kit::View *>(name)) lines << line;
    // A fatal assertion in a void helper returns from the helper only, so the calling test goes on
    // to check the next cell.
    ASSERT_EQ(lines.size(), topThenBottom.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRectF f = lines.at(i)->frame();
        // Tags every failure below with the name of the line being checked.
        SCOPED_TRACE(lines.at(i)->objectName().toStdString());
        EXPECT_EQ(lines.at(i)->parentWidget(), cell) << "the content view would cut it at the arrow";
        EXPECT_EQ(lines.at(i)->backgroundColor(), kit::rgb(233, 233, 233));
        EXPECT_EQ(f.left(), 0);
        EXPECT_EQ(f.right(), cell->frame().width());
        EXPECT_EQ(f.height(), 0.5);
        // A top line sits at 0 and a bottom line at height minus 0.5; a 44-high cell puts it at
        // 43.5.
        EXPECT_EQ(f.top(), topThenBottom.at(i) ? 0 : cell->frame().height() - 0.5);
    }
}

TEST_F(UserCenterPages, TheSettingsRowsHaveTheirHairlinesToTheEdge)
{
    signIn(QStringLiteral("10001"));
    auto settings = open<ZQBidSettingViewController>(QStringLiteral("ZQBidSettingViewController"));
    ASSERT_TRUE(settings);
    kit::TableView *table = settings->settingTable();
    // Only the first row has a top line; the later rows have just a bottom one, so two rows that
    // meet share a single line.
    expectRowHairlines(table->cellForRow({0, 0}), {true, false});
    expectRowHairlines(table->cellForRow({0, 1}), {false});
    expectRowHairlines(table->cellForRow({0, 2}), {false});
}

// The wallet: its one row 20 points under the top, 44 high with its hairlines, the picture
// (76 × 67) in the middle of the page, all on 248/249/250; a banner moves the row down under it.
TEST_F(UserCenterPages, TheWalletShowsItsRowUnderAGapAndThePictureInTheMiddle)
{
    signIn(QStringLiteral("10001"));
    // A base page is shown first, so the wallet is pushed as the second page on the stack.
    show(kit::make<ZQBaseViewController>());
    auto wallet = kit::make<ZQBidMyWalletViewController>();
    nav->pushPage(wallet, false);
    // Lets the push finish, and the forced layout after it gives the frames their final values
    // before they are read.
    kit::test::drainEvents();
    QWidget *v = wallet->view();
    kit::layoutIfNeeded(v);
    kit::TableView *table = wallet->tableView();
    EXPECT_EQ(static_cast<kit::View *>(v)->backgroundColor(), kit::rgb(248, 249, 250));
    EXPECT_EQ(table->backgroundColor(), kit::rgb(248, 249, 250));
    // The table starts 20 points under the top and is 45 high for its single 44-high row.
    EXPECT_EQ(table->frame(), QRectF(0, 20, v->width(), 45));
    EXPECT_FALSE(table->isScrollEnabled());
    EXPECT_EQ(table->rectForRow({0, 0}).height(), 44);
    kit::TableViewCell *row = table->cellForRow({0, 0});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->textLabel()->text(), QStringLiteral("消费记录"));
    EXPECT_EQ(kit::fontSize(row->textLabel()->font()), 15);
    EXPECT_EQ(row->accessory(), kit::CellAccessory::DisclosureIndicator);
    expectRowHairlines(row, {true, false});
    auto *picture = v->findChild<kit::ImageView *>("walletPicture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame().size(), QSizeF(76, 67));
    // The picture is centred on the view's whole rect, not on the area below the table.
    EXPECT_EQ(picture->frame().center(), QRectF(v->rect()).center());
    kit::test::screenshotIfAsked(&window, QStringLiteral("wallet"));

    // Animations run at normal length, and time.advance(0.2) is expected to carry the banner
    // animation to its end.
    kit::test::AnimationFactor animated(1.0);
    post("MessageBarShow", banner(ZQPushTypeSystem, "系统通知"));
    time.advance(0.2);
    // The banner's bottom is at 45 and the table keeps its 20-point gap below it, giving 45 + 20 =
    // 65.
    EXPECT_EQ(table->frame().top(), 65);
    EXPECT_EQ(wallet->messageBar()->frame().bottom(), 45);
    post("MessageBarHide", banner(ZQPushTypeSystem, ""));
    time.advance(0.2);
    // After the hide the table is back at 20 and the bar's bottom is at 0, so the bar sits wholly
    // above the view.
    EXPECT_EQ(table->frame().top(), 20);
    EXPECT_EQ(wallet->messageBar()->frame().bottom(), 0);
}

TEST_F(UserCenterPages, SettingsWithoutABoundPhoneLeaveTheLabelEmpty)
{
    signIn(QStringLiteral("10001"));
    auto settings = open<ZQBidSettingViewController>(QStringLiteral("ZQBidSettingViewController"));
    ASSERT_TRUE(settings);
    // With no phone stored the label is empty, not the prefix on its own.
    EXPECT_EQ(settings->currentPhoneLabel()->text(), QString());
}

TEST_F(UserCenterPages, TheConditionPageAsksBeforeGoingBack)
{
    signIn(QStringLiteral("10001"));
    auto condition = open<ZQBidConditionSettingViewController>(QStringLiteral("ZQBidConditionSettingViewController"));
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->title(), QStringLiteral("自定义接单设置"));
    condition->goBack();
    ASSERT_EQ(dialogs->open().size(), 1);
    EXPECT_EQ(dialogs->open()[0]->message, QStringLiteral("您确定要返回吗？"));
    EXPECT_EQ(dialogs->open()[0]->buttons, (QStringList{"取消", "确定"}));
    dialogs->tap(0);
    // The stack holds the base page and the condition page, and the first button leaves both in
    // place.
    EXPECT_EQ(nav->pages().size(), 2) << "取消 keeps the page";
    condition->goBack();
    dialogs->tap(1);
    // The second button pops the page through queued events, so they are drained before the stack
    // is counted.
    kit::test::drainEvents();
    EXPECT_EQ(nav->pages().size(), 1);
}

TEST_F(UserCenterPages, OnlyATappedLinkToExactlyPmBackClosesTheConditionPage)
{
    signIn(QStringLiteral("10001"));
    const struct {
        const char *url;
        kit::WebView::NavigationType type;
        bool closes;
    } cases[] = {
        {"pm://back", kit::WebView::NavigationType::LinkClicked, true},
        {"pm://back/", kit::WebView::NavigationType::LinkClicked, false},
        {"pm://back?x=1", kit::WebView::NavigationType::LinkClicked, false},
        {"pm://back", kit::WebView::NavigationType::Other, false}, // a redirect or the app's load
    };
    for (const auto &c : cases) {
        auto condition = open<ZQBidConditionSettingViewController>(QStringLiteral("ZQBidConditionSettingViewController"));
        ASSERT_TRUE(condition);
        // The hook returns true in every case, so the close goes through queued events and not
        // through refusing the load.
        EXPECT_TRUE(condition->webViewShouldStartLoad(QUrl(QString::fromLatin1(c.url)), c.type)) << c.url;
        kit::test::drainEvents();
        EXPECT_EQ(nav->topPage() != condition.get(), c.closes) << c.url;
        // Pops a page that stayed open, so every case opens its page at the same stack depth.
        if (nav->topPage() == condition.get()) nav->popPage(false);
    }
}

// A page goes as soon as it leaves the stack, its view (with the web view in it) a turn later.
// A navigation that the engine asks about in between (the page's own "pm://back" link, tapped
// as the merchant left) is refused without reaching the page that is gone.
TEST_F(UserCenterPages, ANavigationAfterTheConditionPageWentNeverReachesIt)
{
    signIn(QStringLiteral("10001"));
    auto condition = open<ZQBidConditionSettingViewController>(QStringLiteral("ZQBidConditionSettingViewController"));
    ASSERT_TRUE(condition);
    // Guarded pointers go null when their object is deleted, which lets the test see the page die
    // while the web view lives on.
    QPointer<kit::WebView> web = condition->settingWebView();
    ASSERT_TRUE(kit::test::enginePage(web)) << "the web engine is there";
    QList<QUrl> refused;
    // Records each URL the web view refuses, so the test can show the refusal came from the view
    // and not from the page.
    QObject::connect(web.data(), &kit::WebView::navigationRefused, [&](const QUrl &url) { refused << url; });
    QPointer<ZQBidConditionSettingViewController> page = condition.get();
    nav->popPage(false);
    condition.reset();
    // Running the deferred deletions destroys the page; its web view is deleted a turn later, so
    // it is still alive here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(page) << "the page is gone";
    ASSERT_TRUE(web) << "its web view is still there";

    // The engine asks about the page's own back link after the page is gone; the view refuses it
    // and reports the URL once.
    EXPECT_FALSE(kit::test::askNavigation(web, QUrl("pm://back"), true));
    EXPECT_EQ(refused, QList<QUrl>{QUrl("pm://back")});
}

TEST_F(UserCenterPages, TheHelpButtonDialsTheHotlineThroughTheValidatedTelephoneOpener)
{
    // Records the URLs handed to the opener, so the test can check them without any dialling
    // taking place.
    kit::test::RecordingUrlOpener opener;
    auto help = open<ZQBiddingHelpViewController>(QStringLiteral("ZQBiddingHelpViewController"));
    ASSERT_TRUE(help);
    ZQBidHelpPageBottomView *bar = help->bottomView();
    EXPECT_EQ(help->title(), QStringLiteral("帮助"));
    // The number label holds twelve characters, hyphens included.
    EXPECT_EQ(bar->phoneNumberLabel()->text().size(), 12);
    kit::test::screenshotIfAsked(&window);

    // Every tap reports once and dials the number exactly as shown, hyphens included.
    reporters->lines.clear();
    kit::test::tapCenter(bar->phoneViewButton());
    kit::test::tapCenter(bar->phoneViewButton());
    // The expected URL is built from the same class constant the label shows, so any change to the
    // number still tests the exact string.
    const QUrl tel(QStringLiteral("tel:") + ZQBidHelpPageBottomView::kCustomerServiceNumber);
    EXPECT_EQ(opener->opened, (QList<QUrl>{tel, tel}));
    EXPECT_EQ(reporters->lines.filter(QStringLiteral("event ")).size(), 2);
    EXPECT_TRUE(reporters->lines.contains(QStringLiteral("event ZQBidHelpPhoneBtn ZQBidHelpPhoneBtn")));

    // What is not a telephone number is never handed on; nothing at all for no number.
    opener->opened.clear();
    reporters->lines.clear();
    for (const char *bad : {"javascript:alert(1)", "400-010-5858;rm", "sms:10086"}) help->callPhoneWithPhoneNumber(QLatin1String(bad));
    help->callPhoneWithPhoneNumber(QString());
    EXPECT_TRUE(opener->opened.isEmpty());
    // Four calls give three events, so the empty number is the one that reports nothing; the three
    // invalid ones report but are never opened.
    EXPECT_EQ(reporters->lines.filter(QStringLiteral("event ")).size(), 3);
}

TEST_F(UserCenterPages, AboutShowsTheNameAndOpensTheIntroductionAndTheProtocol)
{
    auto about = open<ZQBiddingAboutViewController>(QStringLiteral("ZQBiddingAboutViewController"));
    ASSERT_TRUE(about);
    kit::TableView *table = about->aboutTable();
    EXPECT_EQ(about->title(), QStringLiteral("关于"));
    EXPECT_EQ(table->numberOfRows(0), 2);
    EXPECT_FALSE(table->isScrollEnabled());
    // The name label sits in the table's section header and is found by its object name.
    const auto *name = table->headerView(0)->findChild<kit::Label *>(QStringLiteral("aboutNameLabel"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Belvix v1.0"));
    EXPECT_EQ(table->cellForRow({0, 0})->textLabel()->text(), QStringLiteral("功能介绍"));
    EXPECT_EQ(table->cellForRow({0, 1})->textLabel()->text(), QStringLiteral("软件使用协议"));
    kit::test::screenshotIfAsked(&window);

    tapRow(table, 0);
    // Row 0 pushes the function page, which is popped again before row 1 is tapped.
    auto function = std::dynamic_pointer_cast<ZQBiddingFunctionViewController>(nav->pages().last());
    ASSERT_TRUE(function);
    EXPECT_EQ(function->title(), QStringLiteral("功能介绍"));
    nav->popPage(false);
    look();
    tapRow(table, 1);
    auto protocol = std::dynamic_pointer_cast<ZQBidProtocolViewController>(nav->pages().last());
    ASSERT_TRUE(protocol);
    // The protocol page's title is longer than the row text that opened it.
    EXPECT_EQ(protocol->title(), QStringLiteral("软件许可使用协议"));
}

TEST_F(UserCenterPages, TheProtocolPageShowsTheBarOverAPageWithoutItAndLeavesAtOnce)
{
    show(kit::make<ZQBaseViewController>());
    // The bar is hidden on the root, so the protocol page has to show it again when it opens.
    nav->setNavigationBarHidden(true);
    auto protocol = open<ZQBidProtocolViewController>(QStringLiteral("ZQBidProtocolViewController"));
    ASSERT_TRUE(protocol);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_TRUE(protocol->navigationItem()->leftItem());
    protocol->goBack();
    kit::test::drainEvents();
    // Unlike the condition page, going back asks nothing and pops at once.
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(nav->pages().size(), 1);
}

} // namespace
