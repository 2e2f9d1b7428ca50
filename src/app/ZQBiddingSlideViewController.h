#pragma once

#include "app/SlideGeometry.h"

#include "ui/pages/ZQBaseViewController.h"
#include "kit/ui/gestures/PanGesture.h"
#include "kit/ui/gestures/SwipeGesture.h"
#include "kit/ui/gestures/TapGesture.h"
#include "kit/ui/views/ImageView.h"

#include <QPointer>
#include <QTransform>

#include <functional>

// The side-menu container: the left page (the user center) lies underneath, the main page (the
// main navigation controller) on top; the main view slides right, shrinking, to uncover the
// left one, and back.
//
//   auto slide = kit::make<ZQBiddingSlideViewController>();
//   slide->setLeftViewController(userCenter);
//   slide->setMainViewController(mainNavigation);
//   rootNav->pushPage(slide, false);
//   slide->showLeftView();   // animated; "slideViewShowLeftView" once open
//   slide->showMainView();   // animated; "slideViewHideLeftView" once closed
//
// A tap on the dimmed main view closes the menu (only while open); a swipe right opens it; a
// horizontal drag moves the main view with the finger (SlideGeometry) and, when it ends, opens
// the menu if the main view's left edge is beyond half the width, else closes it. A drag that
// starts mostly vertical is left to the page below (its list scrolls). While the main view is
// not at rest in its place a scaled picture of the main page stands in for it, so the live
// widgets are not laid out again at every step; the live page is back once the menu is closed.
// Opening and closing report the user center's page view to the usage statistics. Set both
// pages before the view loads. Main thread only.
class ZQBiddingSlideViewController : public ZQBaseViewController {
    Q_OBJECT
public:
    enum class SlideState { Closed, Opening, Open, Closing, Dragging };

    static constexpr double kLeftViewOpenDuration = 0.3;
    // The menu keeps the width of the narrowest window (a phone screen's) in a wider one.
    static constexpr double kMenuWidth = 375;
    static constexpr double kLeftViewCloseDuration = 0.3;

    ZQBiddingSlideViewController();
    ~ZQBiddingSlideViewController() override;

    kit::PagePtr leftViewController() const { return leftViewController_; }
    void setLeftViewController(const kit::PagePtr &page) { leftViewController_ = page; }
    kit::PagePtr mainViewController() const { return mainViewController_; }
    void setMainViewController(const kit::PagePtr &page) { mainViewController_ = page; }

    double leftViewStartAlpha() const { return SlideGeometry::kLeftViewStartAlpha; }
    double leftViewEndAlpha() const { return SlideGeometry::kLeftViewEndAlpha; }
    double leftViewScale() const { return SlideGeometry::kLeftViewScale; }
    double viewShrinkOffset() const { return viewShrinkOffset_; }
    double leftViewOffset() const { return leftViewOffset_; }

    void showLeftView();
    void showMainView();
    void enableSlide();
    void disableSlide();
    void resetSubviewsTransform();
    void tapAction();
    void swipAction();
    void panAction();

    SlideState slideState() const { return state_; }
    // The view that slides (the main page's) and the one underneath (the left page's).
    kit::View *mainView() const;
    QWidget *leftView() const;
    kit::View *coverView() const { return coverView_; }
    kit::TapGesture *tapGesture() const { return tapGesture_; }
    kit::SwipeGesture *swipGesture() const { return swipGesture_; }
    kit::PanGesture *panGesture() const { return panGesture_; }
    // The picture of the main page shown while it is moved (null or hidden at rest).
    kit::ImageView *snapshotView() const;

    // The main page's navigation controller is the page on screen (also while the menu is open:
    // the user center lies beside it).
    kit::Page *visibleChildPage() const override { return mainViewController_.get(); }

    // The pan start translation, shared by every slide container.
    static double panStartTranslation() { return panStartTranslation_; }

    void configNavibar() override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    class MainView;

    SlideGeometry geometry() const;
    // The left view: as high as the container, as wide as the menu.
    static QRect leftFrame(const QSize &size);
    void setMainTransform(double scale, double translation);
    void setLeftTransform(double scale);
    void showSnapshot();
    void hideSnapshot();
    void addCover();
    void removeCover();
    void post(const QString &name);
    static QTransform mainTransform(double scale, double translation);
    // Tells the input fence of a slide of `seconds` that brings `arriving`; the completion to
    // give the slide's animation (it ends the slide for the fence, then runs `completion`).
    std::function<void(bool)> slideForInput(double seconds, QWidget *arriving, std::function<void(bool)> completion);

    kit::PagePtr leftViewController_;
    kit::PagePtr mainViewController_;
    QPointer<MainView> mainView_;
    QPointer<kit::View> coverView_;
    QPointer<kit::TapGesture> tapGesture_;
    QPointer<kit::SwipeGesture> swipGesture_;
    QPointer<kit::PanGesture> panGesture_;
    double viewShrinkOffset_ = 0;
    double leftViewOffset_ = 0;
    SlideState state_ = SlideState::Closed;
    bool verticalPan_ = false;
    static double panStartTranslation_;
};
