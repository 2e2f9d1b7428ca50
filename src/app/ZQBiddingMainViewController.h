#pragma once

#include "ui/pages/ZQContainerViewController.h"
#include "app/ZQBadgeButton.h"
#include "kit/ui/views/SegmentedSwitch.h"

#include <QPointer>

#include <memory>

// The page a signed-in merchant works on: the title switch between service mode ("服务") and
// rest mode ("休息"), the user-center button with the unread badge on the left, the my-orders
// button on the right, and as body one of the two grabbable-order lists, the one of the mode.
//
//   auto main = kit::make<ZQBiddingMainViewController>();
//   auto mainNav = std::make_shared<kit::NavigationController>(main);
//
// The mode is the per-user setting userServiceType; a change made elsewhere reaches the page
// through "userServiceTypeChanged" (the list of the mode shows, the switch follows). The badge
// shows the sum of the three unread counters from the moment the page loads and follows their
// notifications (above 99: "99+"). Each appearance brings up the Kesto expiry alert (while the
// merchant is flagged) and the one-shot reminders of a new version. Only the visible list hears
// appearance events. The two lists come from PageFactory. Main thread only.
class ZQBiddingMainViewController : public ZQContainerViewController {
    Q_OBJECT
public:
    ZQBiddingMainViewController();
    ~ZQBiddingMainViewController() override;

    kit::SegmentedSwitch *segmentControl() const { return segmentControl_; }
    ZQBadgeButton *badgeButton() const { return badgeButton_; }
    std::shared_ptr<ZQBaseViewController> serviceController() const { return serviceController_; }
    std::shared_ptr<ZQBaseViewController> relaxController() const { return relaxController_; }
    std::shared_ptr<ZQBaseViewController> settingController() const { return settingController_; }

    // --- hooks of the container and the page base ---
    void configNavibar() override;
    void configNavButton() override;
    void configChildViewControllers() override;
    QList<kit::Page *> childViewControllersWithAppearanceCallbackAutoForward() const override;
    void appearanceCallbacks() override;

    // --- actions and notifications ---
    // The merchant's toggle: the mode stored (its list shows), the list of the mode refreshed
    // once (by its appearance, or here where nothing refreshes it yet), event "300".
    void segmentControlValueChanged();
    void serviceTypeChangedNotification();
    void leftButtonClick();
    void rightButtonClick();
    void hideLeftBarButtonNotification();
    void showLeftBarButtonNotification();
    void userNewMessageCountChanged();
    void kstExpireCheck();
    void showReminderAlertView();
    void showConditionSettingReminder();
    void appUpdateInfoReminder();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    static qint64 serviceType();
    kit::Page *currentChild() const;
    void observe(const QString &name, void (ZQBiddingMainViewController::*action)());

    QPointer<kit::SegmentedSwitch> segmentControl_;
    QPointer<ZQBadgeButton> badgeButton_;
    std::shared_ptr<ZQBaseViewController> serviceController_;
    std::shared_ptr<ZQBaseViewController> relaxController_;
    std::shared_ptr<ZQBaseViewController> settingController_;
};
