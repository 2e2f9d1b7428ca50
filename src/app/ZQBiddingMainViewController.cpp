/*
 * Runs the merchant's main page. Its bar has a service/relax switch, a badged user-center button
 * on the left and an orders button on the right. Two child pages, made by class name through
 * PageFactory, are stacked over the page, with one visible per mode. The stored service type
 * decides which child is current: the switch writes it, and the type-change notification sets the
 * switch back in step and passes the current child on for appearance. Slide-menu notifications
 * enable or disable the left button, count notifications refresh the badge, and each appearance
 * runs the expiry check and the reminders.
 */
#include "app/ZQBiddingMainViewController.h"

#include "app/ZQBadgeButton.h"

#include "ui/pages/PageFactory.h"
#include "ui/pages/ShellRouting.h"
#include "ui/pages/ZQListBaseViewController.h"
#include "ui/statistics/UsageEventRecord.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Guard.h"
#include "kit/core/NotificationCenter.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/NavigationItem.h"
#include "kit/ui/views/Badge.h"
#include "kit/ui/views/SegmentedSwitch.h"

#include <QIcon>

namespace {

// The look of the bar, in one place.
namespace mainPageStyle {
const QRectF switchFrame(0, 0, 132, 29);
constexpr double switchRadius = 15;
constexpr double switchTitleSize = 18;
const QColor switchTitle = Qt::white;
const QColor switchSelectedTitle = kit::rgb(225, 47, 55);
constexpr double switchBorderWidth = 1;
const QColor switchBorder = kit::rgb(249, 213, 215);
const QColor switchBackground = kit::rgb(211, 26, 42);
const QColor switchIndicator = Qt::white;
const QRectF badgeButtonFrame(0, 0, 30, 30);
const QColor badge = kit::rgb(198, 41, 48);
constexpr int badgeMax = 99;
constexpr int lightStatusBar = 0;
constexpr int darkStatusBar = 1;
} // namespace mainPageStyle

const QString kServicePage = QStringLiteral("ZQBiddingServiceStateViewController");
const QString kRelaxPage = QStringLiteral("ZQBiddingRelaxStateViewController");
const QString kOrderCenterPage = QStringLiteral("ZQBiddingOrderCenterViewController");
const QString kConditionSettingPage = QStringLiteral("ZQBidConditionSettingViewController");
const QString kTitle = QStringLiteral("提示");

constexpr qint64 kLeftButtonEventType = 6;
constexpr qint64 kRightButtonEventType = 7;
constexpr qint64 kModeSwitchEventType = 25;

} // namespace

ZQBiddingMainViewController::ZQBiddingMainViewController() = default;
ZQBiddingMainViewController::~ZQBiddingMainViewController() = default;

qint64 ZQBiddingMainViewController::serviceType()
{
    const auto setting = ZQBiddingSettingManager::sharedManager()->userSetting();
    // With no user setting, the page acts as if it were in service mode.
    return setting ? setting->userServiceType() : ZQUserServiceTypeService;
}

kit::Page *ZQBiddingMainViewController::currentChild() const
{
    // Any type other than service counts as relax, so the relax page is current for it.
    return serviceType() != ZQUserServiceTypeService ? relaxController_.get() : serviceController_.get();
}

void ZQBiddingMainViewController::observe(const QString &name, void (ZQBiddingMainViewController::*action)())
{
    // The member function is captured in the lambda and called on this page for every notification
    // of that name, whatever the notification carries.
    kit::NotificationCenter::defaultCenter().observe(this, name, [this, action](const kit::Notification &) { (this->*action)(); });
}

void ZQBiddingMainViewController::viewDidLoad()
{
    ZQContainerViewController::viewDidLoad(); // configNavibar, configNavButton, configChildViewControllers
    view()->setObjectName(QStringLiteral("ZQBiddingMainViewController"));
    pageView()->setBackgroundColor(Qt::white);
    setTitle(QString());
    observe(QStringLiteral("userServiceTypeChanged"), &ZQBiddingMainViewController::serviceTypeChangedNotification);
    observe(QStringLiteral("slideViewShowLeftView"), &ZQBiddingMainViewController::hideLeftBarButtonNotification);
    observe(QStringLiteral("slideViewHideLeftView"), &ZQBiddingMainViewController::showLeftBarButtonNotification);
    for (const char *name : {"userNewDetainMessageCountChanged", "userNewCountDownMessageCountChanged",
                             "userNewSystemMessageCountChanged"})
        observe(QLatin1String(name), &ZQBiddingMainViewController::userNewMessageCountChanged);
    // The stored counts from the start, not "0" until one of them changes.
    userNewMessageCountChanged();
}

void ZQBiddingMainViewController::configNavibar()
{
    ZQContainerViewController::configNavibar();
    auto *control = new kit::SegmentedSwitch({QStringLiteral("服务"), QStringLiteral("休息")});
    control->setObjectName(QStringLiteral("segmentControl"));
    control->setFrame(mainPageStyle::switchFrame);
    control->setCornerRadius(mainPageStyle::switchRadius);
    control->setStylesSelectedTitle(true);
    control->setTitleFont(kit::systemFont(mainPageStyle::switchTitleSize));
    control->setTitleColor(mainPageStyle::switchTitle);
    control->setSelectedTitleFont(kit::systemFont(mainPageStyle::switchTitleSize));
    control->setSelectedTitleColor(mainPageStyle::switchSelectedTitle);
    control->setBorderWidth(mainPageStyle::switchBorderWidth);
    control->setIndicatorBorder(mainPageStyle::switchBorderWidth, mainPageStyle::switchBorder);
    control->setBorderColor(mainPageStyle::switchBorder);
    control->setBackgroundColor(mainPageStyle::switchBackground);
    control->setIndicatorBackgroundColor(mainPageStyle::switchIndicator);
    control->sizeToFit();
    segmentControl_ = control;
    navigationItem()->setTitleView(control);
    // The switch's index is the service type's own value; segmentControlValueChanged maps index 0
    // back to service and any other index to relax.
    control->setSelectedIndex(int(serviceType()));
    connect(control, &kit::Control::valueChanged, this, &ZQBiddingMainViewController::segmentControlValueChanged);
}

void ZQBiddingMainViewController::configNavButton()
{
    auto *button = new ZQBadgeButton(mainPageStyle::badgeButtonFrame);
    button->setObjectName(QStringLiteral("badgeButton"));
    button->setBackgroundImage(kit::Image::named(QStringLiteral("userCenter_nav_button")), kit::ControlState::Normal);
    connect(button, &kit::Control::touchUpInside, this, &ZQBiddingMainViewController::leftButtonClick);
    kit::Badge *badge = button->badgeView();
    badge->setObjectName(QStringLiteral("badgeView"));
    badge->attachTo(button, kit::HorizontalAlignment::Right, kit::VerticalAlignment::Top);
    badge->setBadgeColor(mainPageStyle::badge);
    badge->setMaxNumber(mainPageStyle::badgeMax);
    badge->setBorder(1, Qt::white);
    // With hides-when-zero on, the initial text of "0" keeps the badge out of sight.
    badge->setHidesWhenZero(true);
    badge->setText(QStringLiteral("0"));
    badgeButton_ = button;
    navigationItem()->setLeftItem(kit::BarItem::withView(button));

    const QImage orders = kit::Image::named(QStringLiteral("myOrder_nav_button")).image();
    navigationItem()->setRightItem(
        kit::BarItem::withImage(QIcon(QPixmap::fromImage(orders)), [this] { rightButtonClick(); }));
}

void ZQBiddingMainViewController::configChildViewControllers()
{
    // Either factory may return nothing. A missing child is skipped, and its mode then shows an
    // empty page.
    serviceController_ = PageFactory::create(kServicePage);
    relaxController_ = PageFactory::create(kRelaxPage);
    kit::View *root = pageView();
    for (const auto &child : {serviceController_, relaxController_}) {
        if (!child) continue;
        addChildPage(child);
        QWidget *v = child->view();
        root->addSubview(v);
        // Both children fill the whole page and lie on top of each other, so only their visibility
        // decides which one shows.
        kit::makeConstraints(v, [&](kit::ConstraintMaker &make) { make.edges().equalTo(root); });
    }
    const bool service = serviceType() == ZQUserServiceTypeService;
    if (serviceController_) serviceController_->view()->setVisible(service);
    if (relaxController_) relaxController_->view()->setVisible(!service);
}

QList<kit::Page *> ZQBiddingMainViewController::childViewControllersWithAppearanceCallbackAutoForward() const
{
    kit::Page *child = currentChild();
    // Only the current mode's child is listed, so the hidden one gets no appearance callbacks
    // forwarded; with no current child the list is empty.
    return child ? QList<kit::Page *>{child} : QList<kit::Page *>{};
}

void ZQBiddingMainViewController::appearanceCallbacks() { tellChildrenShown(currentChild()); }

void ZQBiddingMainViewController::viewDidAppear(bool animated)
{
    ZQBaseViewController::viewDidAppear(animated);
    kstExpireCheck();
    showReminderAlertView();
    // The current child's appearance transition is ended after the expiry check and the reminders,
    // each time the page appears.
    for (kit::Page *child : childViewControllersWithAppearanceCallbackAutoForward()) child->endAppearanceTransition();
}

// --- mode ---

void ZQBiddingMainViewController::segmentControlValueChanged()
{
    const QString event = QStringLiteral("ZQBidSMSwitchBtn");
    // The same string serves as both the name and the label of the reported event.
    kit::Reporters::shared()->event(event, event);
    const int index = segmentControl_->selectedIndex();
    if (const auto setting = ZQBiddingSettingManager::sharedManager()->userSetting())
        setting->setUserServiceType(index == 0 ? ZQUserServiceTypeService : ZQUserServiceTypeRelax);
    // A new mode has just shown its list, and a list page refreshes as it comes into view: asked
    // again, the server would be asked twice for the same page (the second call ending the
    // first). The list refreshes here only where nothing asked for it yet.
    const auto &list = index == 0 ? serviceController_ : relaxController_;
    // A child that is not a ZQListBaseViewController gets no refresh here.
    if (auto *listPage = dynamic_cast<ZQListBaseViewController *>(list.get())) {
        const auto source = listPage->tableViewSource();
        // The list calls refreshWithoutDrag only when it has no table source, or a source that is
        // not already refreshing; a list that is already refreshing is left alone.
        if (!source || !source->isRefreshing()) listPage->refreshWithoutDrag();
    }
    QVariantMap record = UsageEventRecord::withUser(QStringLiteral("300"));
    // modelState records the mode that was switched to: 0 for service, 1 for relax.
    record.insert(QStringLiteral("modelState"), index == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    ZQLogEventManager::trackLogEventWithEventType(kModeSwitchEventType, record);
}

void ZQBiddingMainViewController::serviceTypeChangedNotification()
{
    // The current child is read from the stored type as it stands when the notification arrives.
    appearanceCallbacks();
    // Setting the index from code sends no value change, so the switch's action does not run.
    if (segmentControl_) segmentControl_->setSelectedIndex(int(serviceType()));
}

// --- bar buttons ---

void ZQBiddingMainViewController::leftButtonClick()
{
    ZQLogEventManager::trackLogEventWithEventType(kLeftButtonEventType, UsageEventRecord::withUser(QStringLiteral("304")));
    // The menu is opened by the shell, not by this page.
    ShellRouting::shared()->showSlider();
}

void ZQBiddingMainViewController::rightButtonClick()
{
    const QString event = QStringLiteral("ZQBidMOListBtn");
    kit::Reporters::shared()->event(event, event);
    ZQLogEventManager::trackLogEventWithEventType(kRightButtonEventType, UsageEventRecord::withUser(QStringLiteral("305")));
    kit::NavigationController *nav = navigationController();
    if (!nav) return;
    // The order center page is pushed only when the factory knows it and this page sits in a
    // navigation controller.
    if (auto page = PageFactory::create(kOrderCenterPage)) nav->pushPage(page, true);
}

void ZQBiddingMainViewController::hideLeftBarButtonNotification()
{
    // While the menu is open, the left button is disabled so it cannot ask for the menu again, and
    // the status bar style turns dark.
    if (kit::BarItem *item = navigationItem()->leftItem()) item->setEnabled(false);
    OVCommonTools::setStatusBarStyle(mainPageStyle::darkStatusBar);
}

void ZQBiddingMainViewController::showLeftBarButtonNotification()
{
    // When the menu closes, the button is enabled again and the status bar style goes back to
    // light.
    if (kit::BarItem *item = navigationItem()->leftItem()) item->setEnabled(true);
    OVCommonTools::setStatusBarStyle(mainPageStyle::lightStatusBar);
}

void ZQBiddingMainViewController::userNewMessageCountChanged()
{
    const auto setting = ZQBiddingSettingManager::sharedManager()->userSetting();
    // The badge shows the stored total of new messages, or 0 without a user setting, in which case
    // hides-when-zero hides it.
    const qint64 total = setting ? setting->getUserNewMessageTotalCount() : 0;
    if (badgeButton_) badgeButton_->badgeView()->setText(QString::number(total));
}

// --- on appearance ---
// The page's dialogs belong to it (they are its view's): a pop-up comes over them, and a page
// pushed meanwhile (a grab's outcome) shows without them until the merchant comes back here.

void ZQBiddingMainViewController::kstExpireCheck()
{
    const auto history = ZQBiddingSettingManager::sharedManager()->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    // The popup shows only for a current user whose account is marked expired, and it uses that
    // user's own message.
    if (!user || !user->kstExpired()) return;
    // The popup has one button and no action, and it is shown in this page's view.
    kit::DialogPresenter::shared()->showPopup(kTitle, user->kstExpiredMsg(), {QStringLiteral("好")}, 0, {}, view());
}

void ZQBiddingMainViewController::showReminderAlertView()
{
    auto manager = ZQBiddingSettingManager::sharedManager();
    // Both reminders may show in one appearance, with the condition-setting one first.
    if (manager->needShowConditionSettingPage()) showConditionSettingReminder();
    if (manager->needShowAppUpdateInfo()) appUpdateInfoReminder();
}

void ZQBiddingMainViewController::showConditionSettingReminder()
{
    kit::DialogPresenter::shared()->showPopup(
        kTitle, QStringLiteral("是否现在进行“我的自定义接单”设置？设置后将提高订单匹配度，为您推送您最想要的订单。"),
        {QStringLiteral("暂不设置"), QStringLiteral("去设置")}, 1,
        kit::guard(this,
                   [this](int button) {
                       // Only the second button, the one that goes to the settings, opens the
                       // page; the other button does nothing here.
                       if (button != 1) return;
                       // The settings page is kept in a member before it is pushed; without the
                       // factory's page or a navigation controller, nothing is pushed.
                       settingController_ = PageFactory::create(kConditionSettingPage);
                       kit::NavigationController *nav = navigationController();
                       if (settingController_ && nav) nav->pushPage(settingController_, true);
                   }),
        view());
}

void ZQBiddingMainViewController::appUpdateInfoReminder()
{
    // The presenter's class is set to align detail text left before the popup is shown, so the
    // numbered lines start flush.
    kit::DialogPresenter::setPopupDetailAlignment(Qt::AlignLeft);
    kit::DialogPresenter::shared()->showPopup(
        kTitle,
        QStringLiteral("1、解决上次更新后无法使用Belvix的重要BUG\n2、配合Orvane登录统一升级，进一步加强账号安全"),
        {QStringLiteral("确定")}, 0, {}, view());
}
