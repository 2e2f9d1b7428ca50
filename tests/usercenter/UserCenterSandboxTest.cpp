/*
 * Runs the user center, wallet and consumption-record pages against the sandbox server of
 * ListSandboxTest, with the user-center pages registered and a recording shell routing installed
 * for each test. The helpers open the center and wait until its balance request stops executing,
 * find cells of a given class among the visible rows, and click controls with synthesised mouse
 * events. Tests inject faults into the sandbox by path, then compare queries, dialogs, re-login
 * counts and shell calls. The record tests run in both paged and incremental mode through
 * setIncremental, checking the rows, the footer and the stored freshness mark.
 */
#include "ui/ListSandbox.h"
#include "ui/RecordingShellRouting.h"

#include "usercenter/UserCenterRegistration.h"
#include "usercenter/center/ZQBidUserBalanceCell.h"
#include "usercenter/center/ZQBidUserCenterTableViewSource.h"
#include "usercenter/center/ZQBidUserMessageCell.h"
#include "usercenter/center/ZQUserCenterViewController.h"
#include "usercenter/center/ZQUserinfoDataSource.h"
#include "usercenter/wallet/ZQBidConsumeRecordModel.h"
#include "usercenter/wallet/ZQBidConsumeRecordViewController.h"
#include "usercenter/wallet/ZQBidMyWalletViewController.h"

#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/empty/ZQEmptyIndicatorView.h"
#include "ui/pages/PageFactory.h"
#include "ui/pages/ShellRouting.h"

#include "foundation/account/ZQBiddingUser.h"
#include "foundation/network/OVBaseRequest.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "kit/core/NotificationCenter.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/views/Badge.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"
#include "support/ScopedService.h"
#include "support/Screenshots.h"

#include <QMouseEvent>

// The user center, the wallet and the consumption records against the sandbox: the balance
// refreshed silently and on a tap, the rows, the logout; the records in both modes.
namespace {

class UserCenterSandbox : public listsandbox::ListSandboxTest {
protected:
    UserCenterSandbox() { registerUserCenter(); }
    // Clearing the factory afterwards keeps the registrations from this suite out of any later
    // test.
    ~UserCenterSandbox() override { PageFactory::clear(); }

    // The user center as the slide shows it: loaded in the window, its first balance answered.
    std::shared_ptr<ZQUserCenterViewController> openCenter()
    {
        // The company name is stored before the page is created, so the header reads it on load.
        manager->userHistory()->currentUser()->updateUserInfo(QStringLiteral("北京优家装饰工程有限公司"), QStringLiteral("companyName"));
        auto page = std::dynamic_pointer_cast<ZQUserCenterViewController>(PageFactory::create(QStringLiteral("ZQUserCenterViewController")));
        EXPECT_TRUE(page);
        show(page);
        // An EXPECT and not an ASSERT, because a fatal assertion cannot return from a function
        // that returns a value.
        EXPECT_TRUE(answered(page.get()));
        look();
        return page;
    }
    static bool answered(ZQUserCenterViewController *page)
    {
        const auto call = page->userCenterSource()->dataSource();
        // False if the page has no call or the wait gives up; events are drained and layout forced
        // either way, so callers can read the cells.
        const bool done = call && kit::test::waitFor([&] { return !call->request()->isExecuting(); });
        kit::test::drainEvents();
        kit::layoutIfNeeded(page->view());
        return done;
    }
    template <class Cell>
    static Cell *cellOf(ZQUserCenterViewController *page)
    {
        // Only visible rows are searched, and the first cell of the class wins; nullptr if none is
        // showing.
        kit::TableView *table = page->tableView();
        for (const kit::IndexPath &row : table->indexPathsForVisibleRows())
            if (auto *cell = qobject_cast<Cell *>(table->cellForRow(row))) return cell;
        return nullptr;
    }
    static QString shownBalance(ZQUserCenterViewController *page)
    {
        auto *cell = cellOf<ZQBidUserBalanceCell>(page);
        // A placeholder text makes a missing cell fail the comparison readably instead of crashing
        // on a null pointer.
        return cell ? cell->balanceNumberLabel()->text() : QStringLiteral("(no cell)");
    }
    static void click(QWidget *control)
    {
        const QPointF at(control->width() / 2.0, control->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The release reports no buttons held, since the left button is up once it has been
        // released.
        QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // Both events are sent synchronously, so the control has handled the click by the time
        // this returns.
        QCoreApplication::sendEvent(control, &press);
        QCoreApplication::sendEvent(control, &release);
    }
    static QString demoBalance() { return sandbox->merchant(kit::test::SandboxProcess::demoUserId()).value("balance").toString(); }
    // The texts of the overlays on the page and on the key window.
    static QStringList hudTexts(ZQUserCenterViewController *page)
    {
        QStringList out;
        // Both the page's view and the key window are searched, because an overlay can be attached
        // to either.
        for (QWidget *view : {page->view(), kit::Hud::keyWindowView()})
            for (kit::Hud *hud : kit::Hud::huds(view)) out << hud->text();
        return out;
    }

    std::shared_ptr<uitest::RecordingShellRouting> shell = std::make_shared<uitest::RecordingShellRouting>();
    // Members are initialised in declaration order, so shell exists before the scoped service
    // installs it for the fixture's lifetime.
    kit::test::ScopedService<ShellRouting> scopedShellRouting{shell};
};

} // namespace

TEST_F(UserCenterSandbox, TheBalanceComesSilentlyOnLoadAndOnEveryOpeningOfTheMenu)
{
    auto page = openCenter();
    EXPECT_EQ(page->companyLabel()->text(), "北京优家装饰工程有限公司");
    EXPECT_EQ(shownBalance(page.get()), demoBalance());
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(queriesTo("/app/userinfo").size(), 1);
    // A failing refresh on opening the menu shows nothing at all, not even a sign-out.
    ASSERT_NE(sandbox->injectFault("expired", {}, "/app/userinfo", 1), 0);
    // Opening the menu posts this notification, and the page answers it with a silent refresh.
    kit::NotificationCenter::defaultCenter().post(QStringLiteral("slideViewShowLeftView"));
    answered(page.get());
    EXPECT_EQ(queriesTo("/app/userinfo").size(), 2);
    EXPECT_TRUE(dialogs->shown.isEmpty());
    // Even an expired session on this refresh must not trigger a re-login.
    EXPECT_EQ(hooks->reLogins, 0);
    EXPECT_EQ(shownBalance(page.get()), demoBalance());
    kit::test::screenshotIfAsked(&window);
}

TEST_F(UserCenterSandbox, ATappedRefreshReportsItsOutcome)
{
    auto page = openCenter();
    // Success: the overlay, then "余额刷新成功！".
    click(cellOf<ZQBidUserBalanceCell>(page.get())->balanceRefreshButton());
    // The overlay flag is set as soon as the button is clicked, before the request is answered.
    EXPECT_TRUE(page->isRefreshBalanceHUDShow());
    answered(page.get());
    EXPECT_FALSE(page->isRefreshBalanceHUDShow());
    EXPECT_TRUE(hudTexts(page.get()).contains("余额刷新成功！")) << hudTexts(page.get()).join(", ").toStdString();
    EXPECT_TRUE(reporters->lines.contains("event ZQBidUCRefreshBalanceBtn ZQBidUCRefreshBalanceBtn"));

    struct Case {
        const char *kind;
        const char *value;
        QString dialog; // empty: none
        bool reLogin;
    } const failures[] = {
        {"status", "7", QStringLiteral("余额刷新失败！"), false},
        {"http", "500", QStringLiteral("余额刷新失败！"), false},
        {"expired", "", QString(), true},
    };
    for (const Case &c : failures) {
        dialogs->shown.clear();
        const int reLogins = hooks->reLogins;
        ASSERT_NE(sandbox->injectFault(QString::fromLatin1(c.kind), QString::fromLatin1(c.value), "/app/userinfo", 1), 0);
        // Selecting the balance row refreshes the same way the button does.
        page->didSelectRow(page->tableView(), {0, 0}); // the balance row
        answered(page.get());
        EXPECT_FALSE(page->isRefreshBalanceHUDShow()) << c.kind;
        EXPECT_EQ(dialogs->shown.isEmpty() ? QString() : dialogs->shown.last().message, c.dialog) << c.kind;
        // Only the expired case adds one re-login, and it shows no dialog; the status and HTTP
        // failures show the failure dialog instead.
        EXPECT_EQ(hooks->reLogins - reLogins, c.reLogin ? 1 : 0) << c.kind;
        // A failed refresh leaves the earlier balance on screen.
        EXPECT_EQ(shownBalance(page.get()), demoBalance()) << c.kind;
    }
}

TEST_F(UserCenterSandbox, RowsOpenTheirPagesAndTheBadgeShowsTheUnreadTotal)
{
    auto page = openCenter();
    const struct {
        int section, row;
        const char *call;
    } rows[] = {{0, 1, "wallet 0"}, {1, 0, "settings 0"}, {1, 1, "messages 0"}, {1, 2, "help 0"}, {1, 3, "about 0"}};
    for (const auto &r : rows) {
        shell->calls.clear();
        page->didSelectRow(page->tableView(), {r.section, r.row});
        // Every row gives three shell calls in this order: the row's own call, then resetSlider,
        // then disableSlide.
        EXPECT_EQ(shell->calls, (QStringList{QString::fromLatin1(r.call), "resetSlider", "disableSlide"})) << r.call;
    }
    const struct {
        qint64 count;
        bool shown;
        const char *text;
    } badges[] = {{0, false, ""}, {7, true, "7"}, {150, true, "99+"}};
    for (const auto &b : badges) {
        manager->userSetting()->setUserNewMessageDetainCount(b.count);
        // The cell only updates on this notification, so it is posted after the count is stored.
        kit::NotificationCenter::defaultCenter().post(QStringLiteral("userNewDetainMessageCountChanged"));
        auto *cell = cellOf<ZQBidUserMessageCell>(page.get());
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->badgeView()->isVisible(), b.shown) << b.count;
        if (b.shown) {
            EXPECT_EQ(cell->badgeView()->displayedText(), QString::fromLatin1(b.text));
        }
    }
    EXPECT_EQ(page->supportMessageBarType() != 0 && page->needShowMesageBar(), false) << "no banners";
}

TEST_F(UserCenterSandbox, LogoutAsksThenSignsOutWithoutWaitingForTheServer)
{
    auto page = openCenter();
    click(page->logoutButton());
    ASSERT_EQ(dialogs->open().size(), 1);
    EXPECT_EQ(dialogs->open()[0]->message, "确定要退出当前账号吗？");
    EXPECT_EQ(dialogs->open()[0]->buttons, (QStringList{"取消", "确定"}));
    ASSERT_TRUE(dialogs->tap(0));
    // Cancelling leaves the shell untouched.
    EXPECT_TRUE(shell->calls.isEmpty());
    // Clearing the requests makes the logout query the only one counted below.
    sandbox->clearRequests();
    click(page->logoutButton());
    ASSERT_TRUE(dialogs->tap(1));
    // reLogin is already recorded before any logout query has reached the sandbox.
    EXPECT_EQ(shell->calls, QStringList{"reLogin"}) << "at once";
    // The logout call is sent after the sign-out, so the test waits for it to arrive.
    kit::test::waitFor([&] { return !queriesTo("/api/logout").isEmpty(); });
    EXPECT_EQ(queriesTo("/api/logout").size(), 1);
    QStringList codes;
    for (const QVariantMap &e : takeEvents()) codes << e.value("co").toString();
    EXPECT_TRUE(codes.contains("324"));
}

TEST_F(UserCenterSandbox, TheWalletOpensTheRecords)
{
    auto wallet = std::dynamic_pointer_cast<ZQBidMyWalletViewController>(PageFactory::create(QStringLiteral("ZQBidMyWalletViewController")));
    ASSERT_TRUE(wallet);
    show(kit::make<ZQBaseViewController>());
    nav->pushPage(wallet, false);
    kit::test::drainEvents();
    EXPECT_EQ(wallet->title(), "我的钱包");
    EXPECT_EQ(wallet->tableView()->numberOfRows(0), 1);
    kit::test::screenshotIfAsked(&window, "wallet");
    wallet->didSelectRow(wallet->tableView(), {0, 0});
    kit::test::drainEvents();
    auto *records = dynamic_cast<ZQBidConsumeRecordViewController *>(nav->topPage());
    ASSERT_TRUE(records);
    // settle waits until the records page's first load is done, which yields 10 rows.
    EXPECT_TRUE(settle(records));
    EXPECT_EQ(records->title(), "消费记录");
    EXPECT_EQ(rows(records), 10);
    kit::test::screenshotIfAsked(&window, "records");
}

// Records whose call failed show the failure, never "暂无记录"; in incremental mode also when
// no database is open (the records could not be kept), and the mark stays.
TEST_F(UserCenterSandbox, RecordsWhoseCallFailedShowTheFailureNotTheEmptyView)
{
    const struct {
        bool incremental;
        const char *path;
        QString text;
    } cases[] = {{false, "/app/costRecord", "服务器内部错误"}, {true, "/app/costRecords", "本地数据无法打开，请重新登录"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // Each case runs in its own mode, and its faults and scoped services end with the loop
        // body.
        setIncremental(c.incremental);
        const QDateTime mark = manager->userHistory()->currentUser()->userCostRecordListFreshTimestamp();
        std::optional<kit::test::ScopedService<ZQBidDBManager>> noDatabase;
        // An empty database manager installed for this iteration means no database is open in
        // incremental mode; paged mode instead gets a one-off HTTP 500.
        if (c.incremental) noDatabase.emplace(std::make_shared<ZQBidDBManager>());
        else ASSERT_GT(sandbox->injectFault("http", "500", c.path, 1), 0);
        auto page = kit::make<ZQBidConsumeRecordViewController>();
        show(page);
        ASSERT_TRUE(settle(page.get()));
        EXPECT_EQ(rows(page.get()), 0);
        // The empty view stays hidden and the error view shows the failure text.
        EXPECT_TRUE(page->emptyIndicatorView()->isHidden());
        EXPECT_FALSE(page->emtpyErrorRefreshView()->isHidden());
        EXPECT_EQ(page->emtpyErrorRefreshView()->label()->text(), c.text);
        // The freshness mark is not moved by a failed load.
        EXPECT_EQ(manager->userHistory()->currentUser()->userCostRecordListFreshTimestamp(), mark);
    }
}

TEST_F(UserCenterSandbox, RecordsInBothModesPageToTheEnd)
{
    for (const bool incremental : {false, true}) {
        setIncremental(incremental);
        sandbox->clearRequests();
        const QDateTime before = QDateTime::currentDateTimeUtc();
        auto page = kit::make<ZQBidConsumeRecordViewController>();
        show(page);
        ASSERT_TRUE(settle(page.get()));
        const QDateTime after = QDateTime::currentDateTimeUtc();
        const struct {
            int rows;
            bool more;
        } steps[] = {{10, true}, {20, true}, {25, false}};
        for (const auto &s : steps) {
            if (&s != &steps[0]) loadMore(page.get());
            EXPECT_EQ(rows(page.get()), s.rows) << incremental;
            EXPECT_EQ(footerOffered(page.get()), s.more) << incremental << s.rows;
        }
        if (incremental) {
            const QList<QJsonObject> q = queriesTo("/app/costRecords");
            // Incremental mode fetches all 25 rows in one query; the later pages come from local
            // storage.
            ASSERT_EQ(q.size(), 1);
            // A user with no mark yet sends the earliest possible timestamp.
            EXPECT_EQ(q[0].value("timestamp").toString(), "0001-01-01 00:00:00 +0000");
            // When the sandbox read the call, by its clock (the real one): whole seconds, less the
            // margin for a server whose clock runs ahead of the one that stamps rows.
            const qint64 margin = OVBaseRequest::kServerClocksMargin;
            const QDateTime mark = manager->userHistory()->currentUser()->userCostRecordListFreshTimestamp();
            // The lower bound allows two more seconds for the mark being cut to whole seconds.
            EXPECT_GE(mark, before.addSecs(-margin - 2));
            EXPECT_LE(mark, after.addSecs(-margin));
        } else {
            QStringList pages;
            for (const QJsonObject &q : queriesTo("/app/costRecord")) pages << q.value("pageNum").toString();
            // Paged mode asks for pages 1, 2 and 3 in turn.
            EXPECT_EQ(pages, (QStringList{"1", "2", "3"}));
        }
        EXPECT_TRUE(footerSaysAllLoaded(page.get())) << incremental << ": the footer stays at the end and says so";
        const auto first = std::dynamic_pointer_cast<ZQBidConsumeRecordModel>(page->tableViewSource()->modelAt({0, 0}));
        // Index 24 is the 25th and last row, so the two models span the whole list.
        const auto last = std::dynamic_pointer_cast<ZQBidConsumeRecordModel>(page->tableViewSource()->modelAt({0, 24}));
        ASSERT_TRUE(first && last);
        EXPECT_GT(first->costTime(), last->costTime()) << "newest first";
    }
}
