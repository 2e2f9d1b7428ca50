/*
 * Registers with PageFactory one factory per class name that builds a StandInPage in place of the
 * real page. Most get a title and a notice that ends in the same coming-later sentence. The two
 * mode lists are marked embedded, the settings page and the user center get rows instead of a
 * notice, and the three return pages read the order id from the context they are opened with. Each
 * factory captures its arguments by value, so every open builds a new page from the same text.
 */
#include "app/StandInPages.h"

#include "app/StandInPage.h"

#include "ui/pages/PageFactory.h"
#include "ui/pages/ShellRouting.h"
#include "ui/screens/ZQBidUpdatePhoneViewController.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/storage/ZQContext.h"
#include "kit/core/Registry.h"
#include "kit/ui/pages/NavigationController.h"

namespace {

using Row = StandInPage::Row;

// Wraps the name of what is missing in the shared coming-later sentence, so every notice reads
// alike.
QString comingLater(const QString &what) { return QStringLiteral("%1即将推出，敬请期待").arg(what); }

void addPage(const char *className, const QString &title, const QString &notice, QList<Row> rows = {},
             StandInPage::Options options = {})
{
    PageFactory::add(QLatin1String(className), [=](const std::shared_ptr<ZQContext> &) {
        return kit::make<StandInPage>(title, notice, rows, options);
    });
}

// A return page's stand-in names the order it was opened for.
void addReturnPage(const char *className, const QString &title, const QString &what)
{
    PageFactory::add(QLatin1String(className), [=](const std::shared_ptr<ZQContext> &context) {
        // A null context, or one without orderId, gives an empty id, and then the notice has no
        // order line. With id 123, the notice is the order line for 123, a line break, and then
        // the coming-later sentence.
        const QString orderId = context ? context->contextDic().value(QStringLiteral("orderId")).toString() : QString();
        const QString notice = orderId.isEmpty() ? comingLater(what) : QStringLiteral("订单%1\n").arg(orderId) + comingLater(what);
        return kit::make<StandInPage>(title, notice);
    });
}

// A user-center row: the root opens the page without animation, then the menu closes.
Row menuRow(const QString &title, void (ShellRouting::*open)(bool))
{
    // Each press calls the shell's member function with animation off, then resets the slider and
    // disables sliding, so the menu closes.
    return Row{title, {}, [open](StandInPage *) {
                   auto shell = ShellRouting::shared();
                   (shell.get()->*open)(false);
                   shell->resetSlider();
                   shell->disableSlide();
               }};
}

QString boundPhone()
{
    // Any step may come back empty: with no history, no current user or no phone number, the row's
    // detail is an empty string rather than the bound-number text.
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    const QString phone = user ? user->userPhoneNumber() : QString();
    return phone.isEmpty() ? QString() : QStringLiteral("已绑定%1").arg(phone);
}

void openPhoneChange(StandInPage *settings)
{
    kit::NavigationController *nav = settings->navigationController();
    // The settings page may not sit in a navigation controller; in that case the row does nothing.
    if (!nav) return;
    auto screen = kit::make<ZQBidUpdatePhoneViewController>();
    screen->setUpdatePhoneDelegate(settings);
    nav->pushPage(screen, true);
}

} // namespace

void registerStandInPages()
{
    // Shared options for the two mode lists, which the main page adds as its own children rather
    // than pushing them.
    StandInPage::Options list;
    list.embedded = true;
    addPage("ZQBiddingServiceStateViewController", QStringLiteral("服务"),
            comingLater(QStringLiteral("可抢订单列表")) + QStringLiteral("\n新订单会在这里出现"), {}, list);
    addPage("ZQBiddingRelaxStateViewController", QStringLiteral("休息"),
            comingLater(QStringLiteral("休息中的订单列表")) + QStringLiteral("\n新订单以通知条提醒"), {}, list);

    addPage("ZQBiddingMessageViewController", QStringLiteral("消息中心"), comingLater(QStringLiteral("消息中心")));
    addPage("ZQBiddingDetainViewController", QStringLiteral("抢单结果"), comingLater(QStringLiteral("抢单结果列表")));
    addPage("ZQBiddingCountDownViewController", QStringLiteral("联系提醒"), comingLater(QStringLiteral("联系提醒列表")));
    addPage("ZQBidSystemInfoViewController", QStringLiteral("系统通知"), comingLater(QStringLiteral("系统通知列表")));
    addPage("ZQBiddingHelpViewController", QStringLiteral("帮助"), comingLater(QStringLiteral("帮助页面")));
    addPage("ZQBiddingAboutViewController", QStringLiteral("关于"), comingLater(QStringLiteral("关于页面")));
    addPage("ZQBidMyWalletViewController", QStringLiteral("我的钱包"), comingLater(QStringLiteral("我的钱包")));
    addPage("ZQBidConditionSettingViewController", QStringLiteral("我的自定义接单"),
            comingLater(QStringLiteral("自定义接单设置")));
    addPage("ZQBidProtocolViewController", QStringLiteral("软件许可使用协议"), comingLater(QStringLiteral("协议页面")));
    // The settings page has no notice, only the phone-binding row: boundPhone gives its detail,
    // and a press pushes the phone-change screen with the settings page as that screen's delegate.
    addPage("ZQBidSettingViewController", QStringLiteral("设置"), QString(),
            {Row{QStringLiteral("更改手机绑定"), boundPhone, openPhoneChange}});

    StandInPage::Options userCenter;
    userCenter.header = true;
    userCenter.showsNavigationBar = false;
    // Signing out calls the shell's re-login. This row also sets two more flags that the other
    // rows leave at their defaults.
    Row signOut{QStringLiteral("退出登录"), {}, [](StandInPage *) { ShellRouting::shared()->reLogin(); }, true, true};
    addPage("ZQUserCenterViewController", QStringLiteral("用户中心"), QString(),
            {menuRow(QStringLiteral("我的钱包"), &ShellRouting::showMyWalletViewControllerWithAnimation),
             menuRow(QStringLiteral("消息中心"), &ShellRouting::showMessageCenterViewControllerWithAnimation),
             menuRow(QStringLiteral("帮助"), &ShellRouting::showHelpViewControllerWithAnimation),
             menuRow(QStringLiteral("关于"), &ShellRouting::showAboutViewControllerWithAnimation),
             menuRow(QStringLiteral("设置"), &ShellRouting::showSettingViewControllerWithAnimation), signOut},
            userCenter);

    // The return pages, opened from the order detail with the order (and, for the status
    // page, whether evidence may be added).
    addReturnPage("ZQBidCancelNotStartViewController", QStringLiteral("申请退单"), QStringLiteral("退单申请页面"));
    // Two class names share one title and notice; only the status page has its own.
    addReturnPage("ZQBidCancelOrderViewController", QStringLiteral("申请退单"), QStringLiteral("退单申请页面"));
    addReturnPage("ZQBidCancelStatusViewController", QStringLiteral("退单状态"), QStringLiteral("退单状态页面"));
}
