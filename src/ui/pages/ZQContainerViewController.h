#pragma once

#include "ui/pages/ZQBaseViewController.h"

#include <QList>

// The base of pages that host child pages and show one of them at a time (the main page with
// its two bid lists, the my-orders page with its three tabs). The platform does not forward
// appearance to the children; the container tells only the children it lists in
// childViewControllersWithAppearanceCallbackAutoForward() (the visible one), after its own part:
// will/did appear and will/did disappear, with the same animation flag. So a hidden child never
// sees appearance events, and among the children only the visible one is counted by the page
// statistics.
//
//   class ZQBiddingMainViewController : public ZQContainerViewController {
//       void configChildViewControllers() override
//       {
//           addChildPage(service_);  … place the children's views …
//       }
//       QList<kit::Page *> childViewControllersWithAppearanceCallbackAutoForward() const override
//       {
//           return {serviceMode() ? service_.get() : relax_.get()};
//       }
//       void appearanceCallbacks() override { tellChildrenShown(serviceMode() ? service_.get() : relax_.get()); }
//   };
//
// viewDidLoad() runs the page base's part, then configChildViewControllers(). Main thread only.
class ZQContainerViewController : public ZQBaseViewController {
    Q_OBJECT
public:
    ZQContainerViewController();
    ~ZQContainerViewController() override;

    // --- hooks, empty here ---
    // Makes the children, adds them and puts their views in place; run once by viewDidLoad().
    virtual void configChildViewControllers() {}
    // The children that hear the container's appearance events: the visible one.
    virtual QList<kit::Page *> childViewControllersWithAppearanceCallbackAutoForward() const { return {}; }
    // Switches the visible child (usually with tellChildrenShown()).
    virtual void appearanceCallbacks() {}

    bool automaticallyForwardsAppearance() const override { return false; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The switch of the shown child: each child in turn begins to appear (the shown one) or to
    // disappear (the others), animated, and then ends its transition; with `hideOthers` the
    // views of all but the shown child are hidden and its view shown in between.
    void tellChildrenShown(kit::Page *shown, bool hideOthers = true);

private:
    void beginForwarded(bool appearing, bool animated);
    void endForwarded();
};
