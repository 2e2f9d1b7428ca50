#include "app/ZQBiddingSlideViewController.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Guard.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Screenshot.h"
#include "kit/ui/anim/Animation.h"
#include "kit/ui/anim/ViewProperties.h"
#include "kit/ui/gestures/PanGesture.h"
#include "kit/ui/gestures/SwipeGesture.h"
#include "kit/ui/gestures/TapGesture.h"
#include "kit/ui/pages/InputFence.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/windows/Screen.h"
#include "kit/ui/windows/Window.h"

#include <cmath>

namespace {
namespace slideStyle {
const QColor cover = Qt::black;
constexpr double coverAlpha = 0.3;
constexpr int darkStatusBar = 1;
} // namespace slideStyle

const QString kUserCenterPage = QStringLiteral("ZQUserCenterViewController");
const QString kShowLeftView = QStringLiteral("slideViewShowLeftView");
const QString kHideLeftView = QStringLiteral("slideViewHideLeftView");
} // namespace

double ZQBiddingSlideViewController::panStartTranslation_ = 0;

static_assert(ZQBiddingSlideViewController::kMenuWidth == kit::Window::kMinimumSize.width(),
              "the menu is as wide as the narrowest window");

// The view that slides. The live main page keeps its full size and place inside it (it is not
// laid out again while the view shrinks); the picture that stands in for it while the view is
// moved, and the dimming cover, fill the view's current bounds.
class ZQBiddingSlideViewController::MainView : public kit::View {
public:
    MainView()
    {
        snapshot_ = new kit::ImageView(this);
        snapshot_->setContentMode(kit::ContentMode::ScaleToFill);
        snapshot_->hide();
    }
    void setLive(QWidget *live)
    {
        live_ = live;
        live->setParent(this);
        live->show();
        snapshot_->raise();
        layoutSubviews();
    }
    kit::ImageView *snapshot() const { return snapshot_; }
    QWidget *live() const { return live_; }
    void place(QWidget *filling)
    {
        if (filling) filling->setGeometry(rect());
    }

protected:
    void layoutSubviews() override
    {
        if (live_) live_->setGeometry(QRect(QPoint(0, 0), kit::ui::identityFrame(this).size()));
        place(snapshot_);
        for (QObject *child : children())
            if (auto *cover = qobject_cast<kit::View *>(child); cover && cover != snapshot_ && cover != live_) place(cover);
    }

private:
    QPointer<QWidget> live_;
    kit::ImageView *snapshot_ = nullptr;
};

ZQBiddingSlideViewController::ZQBiddingSlideViewController()
{
    // Known before the view loads: the left page may read them while it lays itself out.
    const SlideGeometry g = geometry();
    viewShrinkOffset_ = g.viewShrinkOffset();
    leftViewOffset_ = g.leftViewOffset();
}
ZQBiddingSlideViewController::~ZQBiddingSlideViewController()
{
    // The cover belongs to the main view only while the menu is open; between times this page
    // is its only owner.
    if (coverView_ && !coverView_->parent()) delete coverView_;
}

kit::View *ZQBiddingSlideViewController::mainView() const { return mainView_; }

QWidget *ZQBiddingSlideViewController::leftView() const
{
    return leftViewController_ ? leftViewController_->viewIfLoaded() : nullptr;
}

kit::ImageView *ZQBiddingSlideViewController::snapshotView() const { return mainView_ ? mainView_->snapshot() : nullptr; }

SlideGeometry ZQBiddingSlideViewController::geometry() const
{
    QWidget *root = viewIfLoaded();
    const double windowWidth = root && root->width() > 0 ? root->width() : kit::Screen::size().width();
    return SlideGeometry(kMenuWidth, windowWidth);
}

void ZQBiddingSlideViewController::viewDidLoad()
{
    ZQBaseViewController::viewDidLoad();
    kit::View *root = pageView();
    root->setObjectName(QStringLiteral("ZQBiddingSlideViewController"));
    const QRect screen(QPoint(0, 0), kit::Screen::size());
    kit::ui::setFrame(root, screen);

    if (leftViewController_) {
        QWidget *left = leftViewController_->view();
        root->addSubview(left);
        kit::ui::setFrame(left, leftFrame(screen.size()));
        addChildPage(leftViewController_);
        // Fully covered while the menu is closed: hidden, so that nothing drawn over the main
        // page (a pop-up's dim layer) paints it again beneath.
        left->hide();
    }
    mainView_ = new MainView;
    mainView_->setObjectName(QStringLiteral("slideMainView"));
    root->addSubview(mainView_);
    kit::ui::setFrame(mainView_, screen);
    if (mainViewController_) {
        mainView_->setLive(mainViewController_->view());
        addChildPage(mainViewController_);
    }

    coverView_ = new kit::View;
    coverView_->setObjectName(QStringLiteral("slideCoverView"));
    coverView_->setBackgroundColor(slideStyle::cover);
    coverView_->setAlpha(slideStyle::coverAlpha);
    coverView_->hide();

    tapGesture_ = new kit::TapGesture(mainView_);
    connect(tapGesture_, &kit::Gesture::triggered, this, &ZQBiddingSlideViewController::tapAction);
    tapGesture_->setEnabled(false);
    swipGesture_ = new kit::SwipeGesture(mainView_, kit::SwipeGesture::Right);
    connect(swipGesture_, &kit::Gesture::triggered, this, &ZQBiddingSlideViewController::swipAction);
    panGesture_ = new kit::PanGesture(mainView_);
    connect(panGesture_, &kit::Gesture::triggered, this, &ZQBiddingSlideViewController::panAction);
    tapGesture_->requireFailureOf(swipGesture_);
    tapGesture_->requireFailureOf(panGesture_);

    resetSubviewsTransform();
    setNeedShowMesageBar(false);
}

QRect ZQBiddingSlideViewController::leftFrame(const QSize &size)
{
    return QRect(0, 0, std::min(size.width(), int(kMenuWidth)), size.height());
}

void ZQBiddingSlideViewController::viewWillLayoutSubviews()
{
    ZQBaseViewController::viewWillLayoutSubviews();
    const QSize size = view()->size();
    if (QWidget *left = leftView()) kit::ui::setFrame(left, leftFrame(size));
    const SlideGeometry g = geometry();
    viewShrinkOffset_ = g.viewShrinkOffset();
    leftViewOffset_ = g.leftViewOffset();
    if (!mainView_) return;
    kit::ui::setFrame(mainView_, QRect(QPoint(0, 0), size));
    // At rest open, the main view rests where the open position is for this width, and the
    // picture that stands in for the main page shows it at its new size.
    if (state_ == SlideState::Open) {
        setMainTransform(SlideGeometry::kLeftViewScale, g.openTranslation());
        if (kit::ImageView *snapshot = mainView_->snapshot(); snapshot->isVisible() && mainView_->live()) {
            snapshot->setImage(kit::Image(kit::ui::screenshot(mainView_->live())));
            mainView_->place(snapshot);
        }
    }
}

void ZQBiddingSlideViewController::configNavibar()
{
    ZQBaseViewController::configNavibar();
    if (kit::NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
}

void ZQBiddingSlideViewController::resetSubviewsTransform()
{
    const SlideGeometry g = geometry();
    viewShrinkOffset_ = g.viewShrinkOffset();
    leftViewOffset_ = g.leftViewOffset();
    if (QWidget *left = leftView()) kit::ui::setAlpha(left, SlideGeometry::kLeftViewStartAlpha);
}

void ZQBiddingSlideViewController::enableSlide()
{
    if (swipGesture_) swipGesture_->setEnabled(true);
    if (panGesture_) panGesture_->setEnabled(true);
}

void ZQBiddingSlideViewController::disableSlide()
{
    if (swipGesture_) swipGesture_->setEnabled(false);
    if (panGesture_) panGesture_->setEnabled(false);
}

QTransform ZQBiddingSlideViewController::mainTransform(double scale, double translation)
{
    // Scaled about the centre, then moved by the translation (not scaled with it).
    return QTransform().translate(translation, 0).scale(scale, scale);
}

void ZQBiddingSlideViewController::setMainTransform(double scale, double translation)
{
    if (mainView_) kit::ui::setTransform(mainView_, mainTransform(scale, translation));
}

void ZQBiddingSlideViewController::setLeftTransform(double scale)
{
    if (QWidget *left = leftView()) kit::ui::setTransform(left, QTransform().scale(scale, scale));
}

void ZQBiddingSlideViewController::showSnapshot()
{
    if (!mainView_) return;
    if (QWidget *left = leftView()) left->show();
    if (!mainView_->live()) return;
    kit::ImageView *snapshot = mainView_->snapshot();
    if (snapshot->isVisible()) return;
    snapshot->setImage(kit::Image(kit::ui::screenshot(mainView_->live())));
    mainView_->place(snapshot);
    snapshot->show();
    snapshot->raise();
    if (coverView_ && coverView_->isVisible()) coverView_->raise();
}

void ZQBiddingSlideViewController::hideSnapshot()
{
    if (!mainView_) return;
    mainView_->snapshot()->hide();
    mainView_->snapshot()->setImage(kit::Image());
    if (QWidget *left = leftView()) left->hide(); // the main page covers it again
}

void ZQBiddingSlideViewController::addCover()
{
    if (!mainView_ || !coverView_) return;
    coverView_->setParent(mainView_);
    mainView_->place(coverView_);
    coverView_->show();
    coverView_->raise();
}

void ZQBiddingSlideViewController::removeCover()
{
    if (!coverView_) return;
    coverView_->hide();
    coverView_->setParent(nullptr);
}

void ZQBiddingSlideViewController::post(const QString &name) { OVCommonTools::postNotificationName(name); }

void ZQBiddingSlideViewController::showLeftView()
{
    if (!mainView_) return;
    kit::Reporters::shared()->beginPageView(kUserCenterPage);
    if (QWidget *left = leftView()) kit::ui::setAlpha(left, SlideGeometry::kLeftViewEndAlpha);
    showSnapshot();
    state_ = SlideState::Opening;
    const double translation = geometry().openTranslation();
    kit::Animation::animate(
        kLeftViewOpenDuration,
        [&] {
            setMainTransform(SlideGeometry::kLeftViewScale, translation);
            setLeftTransform(1);
        },
        slideForInput(kLeftViewOpenDuration, leftView(), kit::guard(this, [this](bool finished) {
                          if (!finished) return; // a close or a drag took over
                          state_ = SlideState::Open;
                          if (tapGesture_) tapGesture_->setEnabled(true);
                          addCover();
                          post(kShowLeftView);
                      })));
}

void ZQBiddingSlideViewController::showMainView()
{
    if (!mainView_) return;
    kit::Reporters::shared()->endPageView(kUserCenterPage);
    if (QWidget *left = leftView()) kit::ui::setAlpha(left, SlideGeometry::kLeftViewStartAlpha);
    removeCover();
    state_ = SlideState::Closing;
    kit::Animation::animate(
        kLeftViewCloseDuration,
        [&] {
            setMainTransform(1, 0);
            setLeftTransform(SlideGeometry::kLeftViewScale);
        },
        slideForInput(kLeftViewCloseDuration, mainView_, kit::guard(this, [this](bool finished) {
                          if (!finished) return;
                          state_ = SlideState::Closed;
                          if (tapGesture_) tapGesture_->setEnabled(false);
                          hideSnapshot();
                          post(kHideLeftView);
                      })));
}

std::function<void(bool)> ZQBiddingSlideViewController::slideForInput(double seconds, QWidget *arriving,
                                                                      std::function<void(bool)> completion)
{
    // The menu and the main page slide over each other as pages do: a press while they move, or
    // before what came has stood a moment, acts on nothing (it was aimed at what was there).
    kit::InputFence *fence = kit::InputFence::shared();
    fence->pageChanging(nullptr, arriving ? arriving : view());
    const double scaled = kit::Animation::scaledDuration(seconds);
    if (scaled <= 0) return completion;
    fence->slideBegan(scaled);
    // The slide ends once, whether it ran to its end or another took over, and whether or not
    // this page is still there.
    auto ended = std::make_shared<bool>(false);
    return [ended, completion = std::move(completion)](bool finished) {
        if (!std::exchange(*ended, true)) kit::InputFence::shared()->slideEnded();
        if (completion) completion(finished);
    };
}

void ZQBiddingSlideViewController::tapAction() { showMainView(); }

void ZQBiddingSlideViewController::swipAction() { showLeftView(); }

void ZQBiddingSlideViewController::panAction()
{
    kit::PanGesture *pan = panGesture_;
    if (!pan || !mainView_) return;
    const QPointF travel = pan->translation();
    switch (pan->state()) {
    case kit::Gesture::State::Began:
        // A drag that starts mostly vertical belongs to the list under the finger.
        verticalPan_ = std::abs(travel.y()) > std::abs(travel.x());
        if (verticalPan_) return;
        panStartTranslation_ = kit::ui::transform(mainView_).dx();
        showSnapshot();
        state_ = SlideState::Dragging;
        return;
    case kit::Gesture::State::Changed: {
        if (verticalPan_) return;
        const double t = travel.x();
        if (t > 0) OVCommonTools::setStatusBarStyle(slideStyle::darkStatusBar);
        if (t < 0) removeCover();
        const double x = kit::ui::frame(mainView_).x();
        const SlideGeometry::Step step = geometry().drag(t, panStartTranslation_, x);
        if (!step.apply) return;
        setLeftTransform(step.leftScale);
        setMainTransform(step.mainScale, step.translation);
        if (QWidget *left = leftView()) kit::ui::setAlpha(left, step.leftAlpha);
        return;
    }
    case kit::Gesture::State::Ended:
        if (verticalPan_) return;
        if (geometry().endsOpen(kit::ui::frame(mainView_).x())) {
            showLeftView();
        } else {
            resetSubviewsTransform();
            showMainView();
        }
        return;
    default:
        return; // cancelled or failed: nothing
    }
}
