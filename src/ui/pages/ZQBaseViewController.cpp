/*
 * The common page base. It builds a plain page view, colours the navigation and status bars, and
 * listens for banner show and hide notifications from construction on. A banner notification
 * passes only when the page takes banners and its content type shares a bit with a mask chosen by
 * the merchant's service mode. The first accepted notification creates the banner just above the
 * view's top edge, and the slide helpers move it into sight. Empty, loading and error placeholders
 * are made lazily and hidden at stored centres, which shift by half of any screen-size change. HUD
 * helpers show notices and spinners on the key window or a given view.
 */
#include "ui/pages/ZQBaseViewController.h"

#include "ui/banner/MessageBarTapRouter.h"
#include "ui/banner/ZQBiddingMessageBar.h"
#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/empty/ZQEmptyErrorRefreshView.h"
#include "ui/empty/ZQEmptyIndicatorView.h"
#include "ui/empty/ZQEmptyRefreshView.h"
#include "ui/statistics/PageStatistics.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/log/ZQLogEventManager.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Registry.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"
#include "kit/ui/windows/Window.h"

#include <utility>

namespace {

namespace basePageStyle {
const QColor navigationBar = kit::rgb(215, 24, 42);
const QColor navigationText = Qt::white;
const QColor pageBackground = Qt::white;
constexpr int messageBarIndex = 2000; // above everything the page made before it
constexpr double messageBarSlide = 0.2;
constexpr double hudSeconds = 2.0;
constexpr int lightStatusBar = 0;
} // namespace basePageStyle

const QString kMessageBarShow = QStringLiteral("MessageBarShow");
const QString kMessageBarHide = QStringLiteral("MessageBarHide");
constexpr qint64 kBannerTapEventType = 3;
const QString kBannerTapEventCode = QStringLiteral("301");

// The model a banner notification carries; posters hand it as its own type or as a base model.
std::shared_ptr<ZQMessageBarModel> messageBarModelOf(const kit::Notification &notification)
{
    // Tries the banner type first, then a base model downcast; the result is null when the object
    // is neither.
    if (auto model = notification.objectAs<ZQMessageBarModel>()) return model;
    return std::dynamic_pointer_cast<ZQMessageBarModel>(notification.objectAs<ZQBaseModel>());
}

} // namespace

ZQBaseViewController::ZQBaseViewController()
{
    kit::requireMade(this, "ZQBaseViewController");
    PageStatistics::installHooks();
    auto &center = kit::NotificationCenter::defaultCenter();
    // Observation starts before the view exists. A show notification then creates no banner but
    // still reaches showMessageBar().
    showObservation_ = center.observe(kMessageBarShow, [this](const kit::Notification &n) { showMessageBarNotification(n); });
    hideObservation_ = center.observe(kMessageBarHide, [this](const kit::Notification &n) { hideMessageBarNotification(n); });
}

ZQBaseViewController::~ZQBaseViewController() = default;

// Runs initSubObjects() after construction, where a subclass override is actually dispatched.
void ZQBaseViewController::postConstruct() { initSubObjects(); }

// pageView() casts this view back. A page that sets another widget class gets null there, and the
// helpers fall back to setParent().
void ZQBaseViewController::loadView() { setView(new kit::View); }

kit::View *ZQBaseViewController::pageView() { return qobject_cast<kit::View *>(view()); }

void ZQBaseViewController::viewDidLoad()
{
    kit::Page::viewDidLoad();
    if (kit::View *v = pageView()) v->setBackgroundColor(basePageStyle::pageBackground);
    configNavibar();
    configNavButton();
}

void ZQBaseViewController::configNavibar()
{
    kit::NavigationController *nav = navigationController();
    // Pages shown outside a navigation controller leave the bar untouched.
    if (!nav) return;
    kit::NavigationBar *bar = nav->navigationBar();
    bar->setTitleColor(basePageStyle::navigationText);
    bar->setTintColor(basePageStyle::navigationText);
    bar->setBackgroundColor(basePageStyle::navigationBar);
    bar->setTranslucent(false);
}

void ZQBaseViewController::viewWillAppear(bool animated)
{
    kit::Page::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(basePageStyle::lightStatusBar);
}

// --- banner ---

qint64 ZQBaseViewController::supportMessageBarType() const
{
    const auto manager = ZQBiddingSettingManager::sharedManager();
    const auto setting = manager->userSetting();
    // Rest mode needs a signed-in merchant with a setting whose service type is not the service
    // type. Signed out, or without a setting, the service mask applies.
    const bool restMode = manager->isLogin() && setting && setting->userServiceType() != ZQUserServiceTypeService;
    return restMode ? kRestModeMask : kServiceModeMask;
}

ZQBiddingMessageBar *ZQBaseViewController::messageBar() const { return messageBar_; }

bool ZQBaseViewController::acceptsKind(const std::shared_ptr<ZQMessageBarModel> &model) const
{
    // A bitwise test: a content type of 6 shares a bit with a mask of 2 and is accepted, but not
    // with a mask of 1. A null model is rejected.
    return model && (model->contentType() & supportMessageBarType()) != 0;
}

void ZQBaseViewController::showMessageBarNotification(const kit::Notification &notification)
{
    const auto model = messageBarModelOf(notification);
    // Dropped without notice: a page that turned banners off, or a notification without a model. A
    // kind the page does not take goes to skippedMessageBarModel().
    if (!needShowMesageBar_ || !model) return;
    if (!acceptsKind(model)) {
        skippedMessageBarModel(model);
        return;
    }
    // A shown banner is reused with the new data instead of stacking a second one.
    if (messageBar_) {
        messageBar_->setData(model);
    } else if (kit::View *v = isViewLoaded() ? pageView() : nullptr) {
        auto *bar = ZQBiddingMessageBar::createMessageBarWithData(model);
        messageBar_ = bar;
        bar->setTarget(this, [this](const std::shared_ptr<ZQMessageBarModel> &m) { messageBarTapped(m); });
        v->insertSubview(bar, basePageStyle::messageBarIndex);
        kit::makeConstraints(bar, [&](kit::ConstraintMaker &make) {
            // The banner's bottom sits on the view's top edge, so the banner starts just out of
            // sight above the page.
            make.bottom().equalTo(kit::topOf(v));
            make.left().equalTo(v);
            make.right().equalTo(v);
            make.height().equalTo(ZQBiddingMessageBar::kHeight);
        });
        // Applies that start position now, so a following slide animates from above instead of
        // from the banner's initial zero frame.
        kit::layoutIfNeeded(v);
    }
    showMessageBar(model);
}

void ZQBaseViewController::hideMessageBarNotification(const kit::Notification &notification)
{
    const auto model = messageBarModelOf(notification);
    // A null model fails acceptsKind(), so hiding ignores it.
    if (!needShowMesageBar_ || !acceptsKind(model)) return;
    hideMessageBar(model);
}

bool ZQBaseViewController::isViewInWindow() const
{
    QWidget *v = viewIfLoaded();
    // Requires the view to be embedded in a window rather than being its own top-level window, and
    // visible together with its ancestors.
    return v && v->window() != v && v->isVisible();
}

void ZQBaseViewController::messageBarTapped(const std::shared_ptr<ZQMessageBarModel> &model)
{
    if (!needShowMesageBar_ || !isViewInWindow() || !acceptsKind(model)) return;
    // A model that handlePushMessageModel() takes is neither logged nor routed.
    if (handlePushMessageModel(model)) return;
    ZQLogEventManager::trackLogEventWithEventType(kBannerTapEventType, UsageEventRecord::withUser(kBannerTapEventCode));
    MessageBarTapRouter::shared()->jumpToControllerWithModel(model, this);
}

void ZQBaseViewController::addFillingSubview(QWidget *subview)
{
    QWidget *v = view();
    // Adds the subview to the page view, or reparents it when the view is no kit::View. The edges
    // are pinned in both cases, so slideMessageBar() can inset the top.
    if (kit::View *page = pageView()) page->addSubview(subview);
    else subview->setParent(v);
    kit::makeConstraints(subview, [&](kit::ConstraintMaker &make) { make.edges().equalTo(v); });
}

void ZQBaseViewController::slideMessageBar(QWidget *content, bool shown)
{
    QWidget *v = view();
    // Shown, the content's top moves down by the banner height and the banner's bottom ends that
    // far below the view's top, so the banner covers the gap. Hidden, both return to 0.
    const double inset = shown ? ZQBiddingMessageBar::kHeight : 0;
    if (content)
        kit::updateConstraints(content, [&](kit::ConstraintMaker &make) { make.edges().equalTo(v).insets({inset, 0, 0, 0}); });
    if (messageBar_)
        kit::updateConstraints(messageBar_, [&](kit::ConstraintMaker &make) { make.bottom().equalTo(kit::topOf(v)).offset(inset); });
    // Animates both constraint changes together over 0.2 seconds.
    kit::animateLayout(v, basePageStyle::messageBarSlide);
}

void ZQBaseViewController::moveUnderMessageBar(QWidget *content, double top, double bannerBottom)
{
    QWidget *v = view();
    // For content that is not edge-pinned, the caller gives the content's top and the banner's
    // bottom directly.
    if (content)
        kit::updateConstraints(content, [&](kit::ConstraintMaker &make) { make.top().equalTo(v).offset(top); });
    if (messageBar_)
        kit::updateConstraints(messageBar_, [&](kit::ConstraintMaker &make) {
            make.bottom().equalTo(kit::topOf(v)).offset(bannerBottom);
        });
    kit::animateLayout(v, basePageStyle::messageBarSlide);
}

// --- empty-state views ---

void ZQBaseViewController::addHidden(QWidget *subview)
{
    // Hidden before it is added, so it never shows before a show call.
    subview->hide();
    if (kit::View *v = pageView()) v->addSubview(subview);
    else subview->setParent(view());
}

template <class EmptyView>
EmptyView *ZQBaseViewController::madeOnce(QPointer<EmptyView> &slot, const QPointF &center)
{
    // The slot is a QPointer, so a placeholder that was destroyed is made again at the stored
    // centre on its next access.
    if (!slot) {
        auto *made = new EmptyView;
        made->setCenter(center);
        slot = made;
        addHidden(made);
    }
    return slot;
}

ZQEmptyIndicatorView *ZQBaseViewController::emptyIndicatorView()
{
    const bool making = !emptyIndicatorView_;
    madeOnce(emptyIndicatorView_, emptyIndicatorPosition_);
    // Only a default view made here gets the stored image. A view installed through
    // setEmptyIndicatorView() keeps its own content.
    if (making) emptyIndicatorView_->setImage(emptyIndicatorViewImage_);
    return emptyIndicatorView_;
}

void ZQBaseViewController::setEmptyIndicatorView(ZQEmptyIndicatorView *indicator)
{
    // Installing the same view again changes nothing. The old view is deleted later, not
    // immediately, and a null argument makes the next access build a default view.
    if (indicator == emptyIndicatorView_) return;
    if (emptyIndicatorView_) emptyIndicatorView_->deleteLater();
    emptyIndicatorView_ = indicator;
    if (indicator) addHidden(indicator);
}

ZQEmptyErrorRefreshView *ZQBaseViewController::emtpyErrorRefreshView()
{
    return madeOnce(emtpyErrorRefreshView_, emptyRefreshViewPosition_);
}

ZQEmptyRefreshView *ZQBaseViewController::emptyRefreshView() { return madeOnce(emptyRefreshView_, emptyRefreshViewPosition_); }

void ZQBaseViewController::setEmptyIndicatorViewImage(const kit::Image &image)
{
    emptyIndicatorViewImage_ = image;
    // Makes the default view first when none exists.
    emptyIndicatorView()->setImage(image);
}

void ZQBaseViewController::setEmptyIndicatorPosition(const QPointF &position)
{
    // Brings the stored positions to the current screen size before replacing them. Otherwise a
    // later layout would shift the new position by an earlier size change.
    followWindowSize();
    emptyIndicatorPosition_ = position;
    if (emptyIndicatorView_) emptyIndicatorView_->setCenter(position);
}

void ZQBaseViewController::setEmptyRefreshViewPosition(const QPointF &position)
{
    followWindowSize();
    emptyRefreshViewPosition_ = position;
    if (emptyRefreshView_) emptyRefreshView_->setCenter(position);
}

void ZQBaseViewController::viewWillLayoutSubviews()
{
    kit::Page::viewWillLayoutSubviews();
    followWindowSize();
}

void ZQBaseViewController::followWindowSize()
{
    const QSizeF window = kit::Screen::size();
    const QSizeF before = std::exchange(positionsWindowSize_, window);
    // The first call only records the size, and an unchanged size moves nothing.
    if (before.isEmpty() || before == window) return;
    // Half the size change keeps centred points centred: 320 × 568 to 375 × 667 shifts them by
    // (27.5, 49.5).
    const QPointF shift((window.width() - before.width()) / 2, (window.height() - before.height()) / 2);
    emptyIndicatorPosition_ += shift;
    emptyRefreshViewPosition_ += shift;
    if (emptyIndicatorView_) {
        // Read before setWidth(), which keeps the origin and so moves the centre by half the width
        // change.
        const QPointF center = emptyIndicatorView_->center();
        if (auto *action = qobject_cast<ZQEmptyActionIndicatorView *>(emptyIndicatorView_.data()))
            action->setWidth(window.width());
        emptyIndicatorView_->setCenter(center + shift);
    }
    if (emptyRefreshView_) emptyRefreshView_->setCenter(emptyRefreshView_->center() + shift);
    if (emtpyErrorRefreshView_) emtpyErrorRefreshView_->setCenter(emtpyErrorRefreshView_->center() + shift);
}

void ZQBaseViewController::showEmptyIndicatorView()
{
    ZQEmptyIndicatorView *indicator = emptyIndicatorView();
    indicator->show();
    // The frame is sized to the stored image. An action view keeps its fixed size and takes only
    // the origin, and either way setCenter() then centres the real size.
    indicator->setFrame(QRectF(QPointF(0, 0), emptyIndicatorViewImage_.size()));
    indicator->setCenter(emptyIndicatorPosition_);
    // Raised above the table and any other content added after it.
    indicator->raise();
}

void ZQBaseViewController::hideEmptyIndicatorView() { emptyIndicatorView()->hide(); }

void ZQBaseViewController::showEmptyRefreshView()
{
    emptyRefreshView()->show();
    // Raised so the spinner shows above the content.
    emptyRefreshView_->raise();
}

void ZQBaseViewController::hideEmptyRefreshView() { emptyRefreshView()->hide(); }

void ZQBaseViewController::showEmptyErrorRefreshView()
{
    emtpyErrorRefreshView()->show();
    emtpyErrorRefreshView_->raise();
}

void ZQBaseViewController::hideEmptyErrorRefreshView() { emtpyErrorRefreshView()->hide(); }

// --- progress overlays ---

void ZQBaseViewController::showHUDView(const QString &text) { showHUDView(text, kit::Hud::keyWindowView()); }

void ZQBaseViewController::showHUDView(const QString &text, QWidget *view)
{
    if (!view) return;
    // Hides the notices already on that view so the new one does not stack on them.
    kit::Hud::hideAll(view, false);
    // A passing notice: it tells, and takes none of the clicks meant for the page under it.
    if (kit::Hud *notice = kit::Hud::showText(view, text, basePageStyle::hudSeconds, true))
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZQBaseViewController::showIndicatorHUDView(const QString &text)
{
    showIndicatorHUDView(text, kit::Hud::keyWindowView());
}

void ZQBaseViewController::showIndicatorHUDView(const QString &text, QWidget *view)
{
    if (!view) return;
    // Removes any earlier notices and spinners first, so only this spinner remains.
    kit::Hud::hideAll(view, false);
    kit::Hud::showSpinner(view, text, true);
}

void ZQBaseViewController::hideIndicatorHUDView()
{
    // Reaches only the key window's topmost overlay. A spinner shown through the two-argument
    // overload on another view stays.
    if (QWidget *key = kit::Hud::keyWindowView()) kit::Hud::hideTopmost(key, false);
}

void ZQBaseViewController::hideAllHUDView()
{
    // Clears overlays on the page view, the key window and the visible window, each one that
    // exists.
    if (QWidget *v = viewIfLoaded()) kit::Hud::hideAll(v, false);
    if (QWidget *key = kit::Hud::keyWindowView()) kit::Hud::hideAll(key, false);
    if (QWidget *visible = OVCommonTools::visibleWindow()) kit::Hud::hideAll(visible, false);
}
