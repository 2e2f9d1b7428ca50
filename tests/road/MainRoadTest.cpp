#include "road/RoadFixture.h"

#include "detail/components/service/ZQBiddingBidPriceCell.h"
#include "detail/components/service/ZQBiddingServiceTypeCell.h"
#include "detail/pages/ZQBiddingOrderDetailViewController.h"
#include "messages/center/ZQBiddingMessageCell.h"
#include "messages/center/ZQBiddingMessageViewController.h"
#include "myorders/pages/OrderTabPage.h"
#include "myorders/pages/ZQBiddingOrderCenterViewController.h"
#include "myorders/rows/ZQOrderModel.h"
#include "photos/browser/PVGridCell.h"
#include "photos/browser/PVGridViewController.h"
#include "photos/browser/PVPhotoBrowser.h"
#include "returns/pages/ZQBidCancelOrderViewController.h"
#include "returns/views/ZQBidCancelReasonArea.h"
#include "returns/views/ZQBidMediaControl.h"
#include "usercenter/center/ZQBidUserBalanceCell.h"
#include "usercenter/center/ZQUserCenterViewController.h"
#include "usercenter/settings/ZQBidSettingViewController.h"

#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "kit/ui/table/GridView.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/views/TextView.h"

#include <QMouseEvent>
#include <QPlainTextEdit>

// The main road a merchant walks, through the widgets of the real window: from the first launch
// to the logout, against the sandbox.
using namespace roadtest;

namespace {

class MainRoad : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The demo merchant has no phone bound yet, money to grab with, and two photos to show.
        ASSERT_TRUE(sandbox.controlPost("/merchants/unbind", {{"userId", SandboxProcess::demoUserId()}}).ok());
        ASSERT_TRUE(sandbox.controlPost("/merchants/update", {{"userId", SandboxProcess::demoUserId()},
                                                              {"balanceCents", 100000}, {"kstExpired", false}})
                        .ok());
        photos.addPhoto(QStringLiteral("Camera/door.jpg"), {800, 600}, QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC));
        photos.addPhoto(QStringLiteral("Camera/wall.jpg"), {600, 800}, QDateTime(QDate(2024, 5, 3), QTime(9, 0), Qt::UTC));
    }

    // Types the account on the login page and presses Enter in the password field.
    void signIn(const QString &password, const QString &captcha = {})
    {
        ZQBiddingLoginViewController *login = loginPage();
        ASSERT_TRUE(login);
        type(login->userNameTextField(), SandboxProcess::demoUserName());
        if (!captcha.isEmpty()) type(login->passportValidCodeTextField(), captcha);
        type(login->passwordTextField(), password);
        look(); // Return sends the form as a click would: once the page could be seen
        press(login->passwordTextField(), Qt::Key_Return);
    }
    bool signInSettled()
    {
        return until([&] { return !loginPage() || !huds(loginPage()).contains(QStringLiteral("正在登录...")); });
    }
    // Walks the guide to its last picture and taps its start button: the login page.
    void throughTheGuide()
    {
        auto guide = delegate->userGuideViewController();
        ASSERT_TRUE(guide);
        ASSERT_EQ(window()->rootPage(), guide);
        shot("guide");
        guide->scrollView()->setContentOffset(QPointF(3 * 375, 0));
        settle();
        tap(guide->startButton());
        settle();
        ASSERT_TRUE(guide->presentedPage()) << "the login page comes over the guide";
    }
    // Signs in: a wrong password first (the sandbox then wants a captcha), then the right one
    // with the captcha.
    void signInWithTheCaptcha()
    {
        signIn(QStringLiteral("wrong-one"));
        ASSERT_TRUE(signInSettled());
        EXPECT_EQ(takeDialogs(), QStringList{"提示/用户名或密码错误"});
        signIn(SandboxProcess::demoPassword());
        ASSERT_TRUE(until([&] { return loginPage()->isCaptchaShown(); }));
        EXPECT_TRUE(takeDialogs().isEmpty()) << "the captcha row is the answer";
        EXPECT_FALSE(loginPage()->validCodeImageButton()->backgroundImage().isNull());
        shot("captcha");
        const QString captcha = sandbox.lastCaptcha().value("text").toString();
        ASSERT_FALSE(captcha.isEmpty());
        signIn(SandboxProcess::demoPassword(), captcha);
        ASSERT_TRUE(until([&] { return delegate->userPhoneValidateViewController() != nullptr; }));
        EXPECT_TRUE(manager->isLogin());
        EXPECT_EQ(manager->userHistory()->currentUser()->userId(), SandboxProcess::demoUserId());
    }
    // Binds a new phone with the code the sandbox sent: the main page.
    void bindPhone(const QString &phone)
    {
        auto page = delegate->userPhoneValidateViewController();
        ASSERT_TRUE(page);
        EXPECT_EQ(window()->rootPage(), page);
        type(page->phoneNumTextField(), phone);
        tap(page->getValidateButton());
        ASSERT_TRUE(until([&] { return huds(page.get()).contains(QStringLiteral("验证码已发送")); }));
        const QString code = sandbox.lastSmsCode(phone);
        ASSERT_EQ(code.size(), 6);
        shot("phone");
        time.advance(2); // the overlay goes
        type(page->validateCodeTextField(), code);
        tap(page->postButton());
        ASSERT_TRUE(until([&] { return mainPage() != nullptr && window()->rootPage() == delegate->rootNav(); }));
        EXPECT_FALSE(manager->needValidate());
        EXPECT_EQ(sandbox.merchant(SandboxProcess::demoUserId()).value("phone").toString(), phone);
    }
    // The main page in service mode, its push channel registered at the sandbox.
    void onTheMainPage()
    {
        ASSERT_TRUE(mainPage());
        EXPECT_EQ(topPage(), mainPage());
        EXPECT_EQ(mainPage()->segmentControl()->selectedIndex(), 0);
        EXPECT_EQ(manager->userSetting()->userServiceType(), ZQUserServiceTypeService);
        EXPECT_TRUE(mainPage()->serviceController()->view()->isVisible());
        // The channel can ask the gateway before the business server has the merchant's device
        // token; refused, it tries again after its back-off, which runs on the app's clock.
        ASSERT_TRUE(until([&] {
            kit::PushChannel &channel = kit::PushCenter::shared()->channel();
            if (channel.state() == kit::PushChannel::State::Waiting) time.advance(channel.retryDelay());
            return !sandbox.merchant(SandboxProcess::demoUserId()).value("pushTokens").toArray().isEmpty()
                && !sandbox.pushDevices().isEmpty();
        })) << "the push channel is open";
        // A first start offers the order-receiving settings once.
        ASSERT_TRUE(until([&] { return !dialogs->open().isEmpty(); }));
        EXPECT_EQ(dialogs->open().first()->message, "是否现在进行“我的自定义接单”设置？设置后将提高订单匹配度，为您推送您最想要的订单。");
        shot("main");
        ASSERT_TRUE(dialogs->tap(0));
        takeDialogs();
    }
    // The sandbox pushes a bid: the pop-up shows it, speaks it and counts down. Its bid id.
    QString popUp()
    {
        QString voice;
        const QString bidId = pushBid(7, &voice);
        EXPECT_TRUE(until([&] { return popUpShows(); })) << "the pop-up came";
        if (!popUpShows()) return bidId;
        EXPECT_EQ(card()->bidID(), bidId);
        EXPECT_EQ(speech->spoken.value(speech->spoken.size() - 1), voice);
        EXPECT_TRUE(until([&] {
            for (const QJsonValue &r : sandbox.controlGet("/receipts").body.value("receipts").toArray())
                if (r.toObject().value("bidId").toString() == bidId) return true;
            return false;
        })) << "the app acknowledged the notification";
        time.advance(3);
        kit::Label *timer = part(card(), "timeLabel");
        EXPECT_TRUE(timer);
        if (timer) {
            EXPECT_EQ(timer->text(), "13S后自动关闭!");
        }
        shot("popup");
        return bidId;
    }
    // Taps the card's grab button.
    void grab()
    {
        kit::Button *button = popUpShows() ? part<kit::Button>(card(), "robButton") : nullptr;
        ASSERT_TRUE(button);
        tap(button);
    }
    QStringList messageRows(ZQBiddingMessageViewController *page)
    {
        QStringList out;
        kit::TableView *table = page->tableView();
        for (const kit::IndexPath &row : table->indexPathsForVisibleRows())
            if (auto *cell = qobject_cast<ZQBiddingMessageCell *>(table->cellForRow(row)))
                out << cell->messageTypeLabel()->text() + "/" + cell->messageContentLabel()->text();
        return out;
    }
    // The merchant's whole road, with the network dropped during the sign-in, the grab and
    // the photo upload when `drops`; each time the system says so, loses nothing, and the road
    // goes on once the network is back.
    void walk(bool drops)
    {
        launchProgram();
        EXPECT_TRUE(window()->isVisible());
        EXPECT_EQ(window()->windowTitle(), "Belvix");

        // First launch: the guide, then the login page over it.
        throughTheGuide();
        ASSERT_FALSE(HasFatalFailure());
        shot("login");
        if (drops) {
            // The network goes as the merchant signs in: said, the account kept in the fields.
            {
                NetworkGone gone;
                signIn(SandboxProcess::demoPassword());
                ASSERT_TRUE(signInSettled());
                EXPECT_EQ(takeDialogs(), QStringList{"提示/网络异常！请检查网络设置，重新登录!"});
                EXPECT_EQ(loginPage()->userNameTextField()->text(), SandboxProcess::demoUserName());
                EXPECT_EQ(loginPage()->passwordTextField()->text(), SandboxProcess::demoPassword());
                EXPECT_FALSE(manager->isLogin());
                shot("signin-offline");
            }
            EXPECT_TRUE(requestsTo("/api/login").isEmpty());
        }
        signInWithTheCaptcha();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(requestsTo("/api/login").size(), 1) << "one business sign-in, after the account server's";

        // Bind a phone: the main page, in service mode.
        bindPhone(QStringLiteral("13912340000"));
        ASSERT_FALSE(HasFatalFailure());
        onTheMainPage();
        ASSERT_FALSE(HasFatalFailure());

        // A bid pops up; grab it: the outcome page, charged its fee once.
        const qint64 before = balanceCents();
        const QString bidId = popUp();
        if (drops) {
            // The network goes as the merchant grabs: told to try again, nothing charged, the card
            // stays; back online, the same card grabs the bid.
            {
                NetworkGone gone;
                grab();
                ASSERT_TRUE(until([&] { return !dialogs->shown.isEmpty(); }));
                EXPECT_EQ(takeDialogs(), QStringList{"抢单失败/抢单失败，请稍后再试!"});
                EXPECT_TRUE(popUpShows());
                EXPECT_EQ(outcome(), nullptr);
                shot("grab-offline");
            }
            EXPECT_EQ(balanceCents(), before);
            EXPECT_TRUE(requestsTo("/app/order/bidding").isEmpty());
        }
        grab();
        ASSERT_TRUE(until([&] { return outcome() != nullptr; }));
        EXPECT_EQ(outcome()->state(), ZQRobOrderWaitingViewController::kSuccess);
        EXPECT_EQ(outcome()->title(), "抢单成功");
        EXPECT_EQ(outcome()->successView()->upLabel()->text(), "恭喜您，抢单成功!");
        EXPECT_FALSE(popUpShows());
        EXPECT_EQ(takeDialogs(), QStringList());
        const QJsonObject bid = bidRecord(bidId);
        EXPECT_EQ(bid.value("takenBy").toString(), SandboxProcess::demoUserId());
        const qint64 charged = before - balanceCents();
        EXPECT_EQ(charged, feeCents(bid)) << "charged once";
        const QString fee = QString::number(charged / 100);
        const QString orderId = bid.value("orderId").toString();
        ASSERT_FALSE(orderId.isEmpty());
        // The grab result the sandbox pushes next is stored.
        ASSERT_TRUE(until([&] { return manager->messageHistory()->getMessageHistory(101)->size() == 1; }));
        shot("outcome");

        // My orders, the waiting tab: the new order first.
        tap(outcome()->successView()->checkButton());
        settle();
        auto *orders = top<ZQBiddingOrderCenterViewController>();
        ASSERT_TRUE(orders);
        OrderTabPage *waiting = orders->waitingViewController();
        ASSERT_TRUE(until([&] { return !waiting->tableViewSource()->modelArray().isEmpty(); }));
        EXPECT_TRUE(orders->menuView()->button(1)->isSelected());
        EXPECT_EQ(std::static_pointer_cast<ZQOrderModel>(waiting->tableViewSource()->modelArray().first())->orderId(), orderId);
        shot("orders");

        // Its detail; call the customer.
        tap(waiting->tableView()->cellForRow({0, 0}));
        auto *detail = top<ZQBiddingOrderDetailViewController>();
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->orderId(), orderId);
        ASSERT_TRUE(until([&] { return detail->tableViewSource() && !detail->tableViewSource()->modelArray().isEmpty(); }));
        auto findCell = [&]<class Cell>(Cell *) -> Cell * {
            kit::TableView *table = detail->tableView();
            for (const kit::IndexPath &row : table->indexPathsForVisibleRows())
                if (auto *cell = qobject_cast<Cell *>(table->cellForRow(row))) return cell;
            return nullptr;
        };
        auto *service = findCell(static_cast<ZQBiddingServiceTypeCell *>(nullptr));
        ASSERT_TRUE(service);
        const QString phone = service->clientPhoneLabel()->text();
        ASSERT_FALSE(phone.isEmpty());
        shot("detail");
        tap(service->phoneButton());
        ASSERT_EQ(dialogs->open().size(), 1) << "the call is confirmed first";
        EXPECT_EQ(dialogs->open().first()->message, phone);
        ASSERT_TRUE(dialogs->tap(1));
        EXPECT_EQ(opener->opened, QList<QUrl>{QUrl("tel:" + phone)});
        ASSERT_TRUE(until([&] { return !requestsTo("/app/order/callPhone").isEmpty(); }));
        EXPECT_EQ(requestsTo("/app/order/callPhone").first().value("query").toObject().value("orderId").toString(), orderId);
        takeDialogs();

        // The service opens the return for the order; the detail shows it on its next load.
        ASSERT_TRUE(sandbox.controlPost("/orders/refund", {{"orderId", orderId}, {"refundState", 1}}).ok());
        mainNav()->popPage(false);
        settle();
        tap(waiting->tableView()->cellForRow({0, 0}));
        detail = top<ZQBiddingOrderDetailViewController>();
        ASSERT_TRUE(detail);
        ASSERT_TRUE(until([&] { return detail->tableViewSource() && !detail->tableViewSource()->modelArray().isEmpty(); }));
        auto *price = findCell(static_cast<ZQBiddingBidPriceCell *>(nullptr));
        ASSERT_TRUE(price);
        ASSERT_TRUE(price->isReturnRowShown());
        tap(price->cancelOrderButton());
        auto *apply = top<ZQBidCancelOrderViewController>();
        ASSERT_TRUE(apply);
        ASSERT_TRUE(until([&] { return !apply->cancelOrderDataSource()->request()->isExecuting(); }));

        // Two photos from the library, a reason, submitted.
        QThreadPool::globalInstance()->waitForDone();
        ASSERT_TRUE(until([&] { return library->pendingRequestCount() == 0; }));
        emit apply->mediaControl()->addButton()->touchUpInside();
        time.advance(0.6);
        auto *pickerNav = qobject_cast<kit::NavigationController *>(apply->presentedPage());
        ASSERT_TRUE(pickerNav && !pickerNav->pages().isEmpty()) << "the add tile opened the picker";
        auto *browser = qobject_cast<PVPhotoBrowser *>(pickerNav->pages().first().get());
        ASSERT_TRUE(browser);
        QThreadPool::globalInstance()->waitForDone();
        ASSERT_TRUE(until([&] { return library->pendingRequestCount() == 0; }));
        ASSERT_EQ(browser->numberOfPhotos(), 2u);
        for (int index : {0, 1}) {
            kit::GridView *grid = browser->gridController()->collectionView();
            auto *cell = qobject_cast<PVGridCell *>(grid->cellForItem({0, index}));
            ASSERT_TRUE(cell);
            tap(cell->selectedButton());
        }
        EXPECT_EQ(browser->doneCustomerButton()->title(), QStringLiteral("完成(2/9)"));
        shot("picker");
        browser->doneButtonPressed();
        ASSERT_TRUE(until([&] { return !apply->presentedPage(); }));
        ASSERT_EQ(apply->mediaModel()->source().size(), 2);
        apply->cancelReasonsView()->clickSelect(apply->cancelReasonsView()->reasonButtonAtIndex(0));
        typeKeys(apply->reasonDetailTextView()->editor(), QStringLiteral("客户已另找他人"));
        EXPECT_EQ(apply->limitNumsLabel()->text(), "293/300");
        shot("return");
        if (drops) {
            // The connection drops while the photos go up: said, and nothing is lost: the photos,
            // the reason and the text stay for the next try.
            const int faultId = sandbox.injectFault("drop", {}, "/app/submitCancelOrder", 0);
            ASSERT_NE(faultId, 0);
            apply->applyToSubmit();
            ASSERT_TRUE(until([&] { return !dialogs->shown.isEmpty(); }, 30000));
            EXPECT_EQ(takeDialogs(), QStringList{"提示/网络连接异常，请检查网络设置!"});
            EXPECT_EQ(apply->mediaModel()->source().size(), 2);
            for (const auto &photo : apply->mediaModel()->source()) EXPECT_TRUE(QFile::exists(photo->fileURL()));
            EXPECT_EQ(apply->reasonDetailTextView()->text(), "客户已另找他人");
            EXPECT_EQ(sandbox.controlGet("/returns?orderId=" + orderId).body.value("refundState").toInt(), 1);
            shot("upload-dropped");
            ASSERT_TRUE(sandbox.clearFaults());
        }
        apply->applyToSubmit();
        ASSERT_TRUE(until([&] { return !dialogs->shown.isEmpty(); }, 30000));
        EXPECT_EQ(takeDialogs(), QStringList{"提示/提交成功，请耐心等待客服审核！"});
        const QJsonObject stored = sandbox.controlGet("/returns?orderId=" + orderId).body;
        EXPECT_EQ(stored.value("photos").toArray().size(), 2);
        EXPECT_EQ(stored.value("refundState").toInt(), 2);

        // The message center shows the grab's result.
        ShellRouting::shared()->backToMainViewControllerWithAnimation(false);
        settle();
        ASSERT_EQ(topPage(), mainPage());
        delegate->root()->showMessageCenterViewControllerWithAnimation(false);
        settle();
        auto *messages = top<ZQBiddingMessageViewController>();
        ASSERT_TRUE(messages);
        const QString grabRow = messageRows(messages).value(0);
        EXPECT_TRUE(grabRow.startsWith("抢单结果提醒/抢单成功！")) << qPrintable(grabRow);
        EXPECT_TRUE(grabRow.contains(QStringLiteral("系统扣费￥%1元").arg(fee))) << qPrintable(grabRow);
        shot("messages");

        // The user center in the slide: the balance the sandbox holds.
        ShellRouting::shared()->backToMainViewControllerWithAnimation(false);
        settle();
        tap(mainPage()->badgeButton());
        time.advance(1);
        settle();
        auto center = std::dynamic_pointer_cast<ZQUserCenterViewController>(delegate->root()->userCenterViewController());
        ASSERT_TRUE(center);
        const QString balance = sandbox.merchant(SandboxProcess::demoUserId()).value("balance").toString();
        auto shownBalance = [&] {
            kit::TableView *table = center->tableView();
            for (const kit::IndexPath &row : table->indexPathsForVisibleRows())
                if (auto *cell = qobject_cast<ZQBidUserBalanceCell *>(table->cellForRow(row))) return cell->balanceNumberLabel()->text();
            return QString();
        };
        // Asked again as the menu opens: the balance after the grab.
        EXPECT_TRUE(until([&] { return shownBalance().toDouble() == balance.toDouble(); })) << qPrintable(shownBalance());
        shot("usercenter");

        // The settings page: the phone just bound.
        center->didSelectRow(center->tableView(), {1, 0});
        settle();
        auto *settingsPage = top<ZQBidSettingViewController>();
        ASSERT_TRUE(settingsPage);
        EXPECT_EQ(settingsPage->currentPhoneLabel()->text(), "已绑定13912340000");
        shot("settings");
        mainNav()->popPage(false);
        settle();

        // Log out: asked, then the login page, and the sandbox hears it.
        tap(mainPage()->badgeButton());
        time.advance(1);
        settle();
        tap(center->logoutButton());
        ASSERT_EQ(dialogs->open().size(), 1);
        EXPECT_EQ(dialogs->open().first()->message, "确定要退出当前账号吗？");
        ASSERT_TRUE(dialogs->tap(1));
        settle();
        EXPECT_FALSE(manager->isLogin());
        EXPECT_EQ(window()->rootPage(), delegate->loginNavController());
        EXPECT_EQ(window()->visiblePage(), delegate->loginController().get());
        ASSERT_TRUE(until([&] { return !requestsTo("/api/logout").isEmpty(); }));
        shot("logout");
    }
};

TEST_F(MainRoad, FromTheFirstLaunchToTheLogout)
{
    walk(false);
}

TEST_F(MainRoad, TheSameWalkThroughThreeNetworkDrops)
{
    walk(true);
}

} // namespace
