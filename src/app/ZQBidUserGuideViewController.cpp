/*
 * Sets up the guide page: a paged scroll view with one fitted picture per page, over a red
 * gradient that runs from top to bottom, and the start button on the last picture. The pictures
 * are placed at the screen's size when they are built and at the view's size on each layout pass.
 * The start button, and Enter or Return on the last page once scrolling has stopped, both call
 * firstpressed, which presents the login page in its own navigation controller.
 */
#include "app/ZQBidUserGuideViewController.h"

#include "ui/screens/ZQBiddingLoginViewController.h"

#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Registry.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/ImageView.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/windows/Screen.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPalette>

#include <cmath>

namespace {
namespace guideStyle {
// The pictures are drawn over the page's own backdrop, a red running darker downwards, so that
// a window of any shape shows them whole (fitted, centred) on an unbroken background.
const QColor backdropTop = kit::rgb(236, 85, 100);
const QColor backdropBottom = kit::rgb(212, 46, 64);
constexpr double buttonBottom = 95;
const QSizeF buttonSize(100, 40);
} // namespace guideStyle
} // namespace

ZQBidUserGuideViewController::ZQBidUserGuideViewController() = default;
ZQBidUserGuideViewController::~ZQBidUserGuideViewController() = default;

void ZQBidUserGuideViewController::viewDidLoad()
{
    kit::Page::viewDidLoad();
    view()->setObjectName(QStringLiteral("ZQBidUserGuideViewController"));
    // In object mode the gradient runs from 0 to 1 of the view's own height, so it spans the whole
    // page at any size.
    QLinearGradient backdrop(0, 0, 0, 1);
    backdrop.setCoordinateMode(QGradient::ObjectMode);
    backdrop.setColorAt(0, guideStyle::backdropTop);
    backdrop.setColorAt(1, guideStyle::backdropBottom);
    QPalette palette = view()->palette();
    palette.setBrush(QPalette::Window, QBrush(backdrop));
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
    initGuide();
}

void ZQBidUserGuideViewController::viewDidAppear(bool animated)
{
    kit::Page::viewDidAppear(animated);
    // The scroll view takes the focus so that keys reach it, but not while a page such as the
    // login page is presented over the guide.
    if (scrollView_ && !presentedPage()) scrollView_->setFocus(Qt::OtherFocusReason);
}

bool ZQBidUserGuideViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scrollView_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const double w = scrollView_->bounds().width();
        // The current page is the offset divided by the width, rounded: with w = 375 and offset
        // 1125 it is 3, the last of four. A width of zero counts as not being on the last page, so
        // nothing is divided by zero.
        const bool onLastPage = w > 0 && std::lround(scrollView_->contentOffset().x() / w) == kPageCount - 1;
        // Enter counts only once paging has come to rest, so pressing it during a swing toward the
        // last page does nothing.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && onLastPage && !scrollView_->isDecelerating()) {
            firstpressed();
            return true;
        }
    }
    return kit::Page::eventFilter(watched, event);
}

void ZQBidUserGuideViewController::initGuide()
{
    scrollView_ = new kit::ScrollView(view());
    scrollView_->setObjectName(QStringLiteral("guideScrollView"));
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    kit::ImageView *last = nullptr;
    for (int i = 0; i < kPageCount; ++i) {
        // The names run from userGuide_01 to userGuide_04, with the number padded to two digits.
        const QString name = QStringLiteral("userGuide_%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        auto *picture = new kit::ImageView;
        picture->setContentMode(kit::ContentMode::AspectFit);
        scrollView_->addSubview(picture);
        pictures_.append(picture);
        // The first picture at once; the others, out of sight, on the next turns of the event
        // loop (drawing a full-screen picture takes a while), so the first frame comes sooner.
        auto load = [picture, name] { picture->setImage(OVCommonTools::imageNamedDependentDeviceImage(name)); };
        if (i == 0) load();
        else kit::dispatchTo(picture, load);
        last = picture;
    }
    // At this point the first placement uses the screen's size; viewWillLayoutSubviews places the
    // pages again at the view's own size.
    placePages(kit::Screen::size());
    // The last picture takes input, since the start button is its subview.
    last->setUserInteractionEnabled(true);
    startButton_ = new kit::Button;
    startButton_->setObjectName(QStringLiteral("clickButton"));
    startButton_->setBackgroundImage(kit::Image::named(QStringLiteral("clickButton")), kit::ControlState::Normal);
    last->addSubview(startButton_);
    kit::makeConstraints(startButton_, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(last);
        make.bottom().equalTo(last).offset(-guideStyle::buttonBottom);
        make.size().equalTo(guideStyle::buttonSize);
    });
    connect(startButton_, &kit::Control::touchUpInside, this, &ZQBidUserGuideViewController::firstpressed);
    scrollView_->installEventFilter(this);
    scrollView_->show();
}

void ZQBidUserGuideViewController::viewWillLayoutSubviews()
{
    kit::Page::viewWillLayoutSubviews();
    if (scrollView_) placePages(view()->size());
}

void ZQBidUserGuideViewController::placePages(const QSizeF &size)
{
    const double w = size.width();
    const double h = size.height();
    // The scroll view keeps its page when its width changes.
    scrollView_->setFrame(QRectF(0, 0, w, h));
    // With w = 375, the content is 1500 wide and picture i lies at x = 375 × i.
    scrollView_->setContentSize(QSizeF(kPageCount * w, h));
    for (int i = 0; i < pictures_.size(); ++i)
        if (pictures_.at(i)) pictures_.at(i)->setFrame(QRectF(i * w, 0, w, h));
}

void ZQBidUserGuideViewController::firstpressed()
{
    kit::debugLine(QStringLiteral("点击立即体验"));
    auto login = kit::make<ZQBiddingLoginViewController>();
    // The login page goes inside its own navigation controller, which is presented over the guide
    // with animation; the guide stays beneath it.
    presentPage(std::make_shared<kit::NavigationController>(login), true,
                [] { kit::debugLine(QStringLiteral("进入登录页面")); });
}
