#pragma once

#include "myorders/pages/ZQBidOrderMenuView.h"

#include "ui/pages/ZQContainerViewController.h"

#include "kit/ui/views/ScrollView.h"

#include <QPointer>

class OrderTabPage;

// The my-orders page, "我的抢单": the tab menu (ZQBidOrderMenuView) above a horizontally paging
// scroll view holding the three tab pages side by side (waiting for service, in service,
// finished). Pushed anew by the main page's my-orders button and the root's
// showMyOrderViewControllerWithAnimation; its back button pops it.
//
//   nav->pushPage(PageFactory::create("ZQBiddingOrderCenterViewController"), true);
//
// Menu and pages stay in step: every scroll moves the menu's mark; a tap on another tab's
// button scrolls to its page. When a scroll comes to rest on a page (a swipe, or a tap's
// scroll), usage event "315" (type 24) with the tab's state and the tab's statistics event
// ("ZQBidWaitingOLBtn", "ZQBidServiceOLBtn", "ZQBidFinishedOLBtn") are logged, the page shown
// begins and ends its appearance and the two others their disappearance. Only the tab on
// screen hears the page's own appearance (a pushed detail page, the way back): so each tab
// loads its orders when it is first shown. Banners slide in between the menu and the pages
// (45 points, 0.4 s); the tabs show none. Main thread.
class ZQBiddingOrderCenterViewController : public ZQContainerViewController,
                                           public kit::ScrollViewDelegate,
                                           public ZQBidOrderMenuViewDelegate {
    Q_OBJECT
public:
    ZQBiddingOrderCenterViewController();
    ~ZQBiddingOrderCenterViewController() override;

    ZQBidOrderMenuView *menuView() const { return menuView_; }
    kit::ScrollView *scrollView() const { return scrollView_; }
    OrderTabPage *waitingViewController() const;
    OrderTabPage *serviceViewController() const;
    OrderTabPage *finishViewController() const;
    // The tab shown by the scroll view's offset (0, one or two page widths); null between.
    OrderTabPage *shownTab() const;

    void configNavButton() override;
    void back();

    void configChildViewControllers() override;
    QList<kit::Page *> childViewControllersWithAppearanceCallbackAutoForward() const override;
    void appearanceCallbacks() override;

    void homeMenuViewDidScrollToIndex(qint64 index) override;
    void scrollViewDidScroll(kit::ScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(kit::ScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(kit::ScrollView *scrollView) override;

    void showMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;
    void hideMessageBar(const std::shared_ptr<ZQMessageBarModel> &model) override;

protected:
    void viewDidLoad() override;

private:
    void slideBanner(bool shown);
    int shownIndex() const;

    QPointer<ZQBidOrderMenuView> menuView_;
    QPointer<kit::ScrollView> scrollView_;
    std::shared_ptr<OrderTabPage> tabs_[3];
};
