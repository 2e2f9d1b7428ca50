/*
 * Runs the grab outcome page: setState picks the outcome view and the title. Each view is made
 * once on first use and placed hidden in the page, then only the chosen one is shown. Pushes and
 * skipped banners pass through takeGrabResult, which switches to success or failure only for this
 * page's bid. Confirming arms a deadline that falls back to not known, and the button actions
 * navigate through ShellRouting and then log.
 */
#include "grab/outcome/ZQRobOrderWaitingViewController.h"

#include "grab/outcome/ZQRobFailureView.h"
#include "grab/outcome/ZQRobSuccessView.h"

#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/pages/ShellRouting.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Values.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace waitingStyle {
const QColor background = kit::rgb(246, 247, 249);
constexpr int darkStatusBar = 1;
constexpr double failureRaise = 30; // the failure view sits this much above the screen's middle
} // namespace waitingStyle

const QString kSoldOutIcon = QStringLiteral("common_man_icon");
const QString kSoldOutText = QStringLiteral("此单生意太火爆，已经被抢走了\n请下回早看早下手哦!");
} // namespace

ZQRobOrderWaitingViewController::ZQRobOrderWaitingViewController(qint64 state, const QString &bidId)
    : state_(state), bidId_(bidId)
{
}

void ZQRobOrderWaitingViewController::viewDidLoad()
{
    ZQBaseViewController::viewDidLoad();
    if (kit::View *v = pageView()) v->setBackgroundColor(waitingStyle::background);
    // A state set before loading is shown here. setState's own view() call re-enters through this
    // line, so that state is shown twice, the second time reusing the views already made.
    setState(state_);
}

void ZQRobOrderWaitingViewController::viewWillAppear(bool animated)
{
    ZQBaseViewController::viewWillAppear(animated);
    OVCommonTools::setStatusBarHidden(false);
    OVCommonTools::setStatusBarStyle(waitingStyle::darkStatusBar);
}

void ZQRobOrderWaitingViewController::setState(qint64 state)
{
    state_ = state;
    // Any other value still replaces state_ but leaves the views, the title and the deadline
    // untouched.
    if (state != kFailure && state != kSuccess && state != kSoldOut && state != kConfirming && state != kUnconfirmed) return;
    view(); // loads the view, whose load shows the state
    kit::View *shown = nullptr;
    switch (state) {
    case kFailure:
        shown = madeFailureView();
        setTitle(QStringLiteral("抢单失败"));
        break;
    case kSuccess:
        shown = madeSuccessView();
        setTitle(QStringLiteral("抢单成功"));
        break;
    case kSoldOut:
        shown = madeSoldOutView();
        setTitle(QStringLiteral("订单被抢走啦"));
        break;
    case kConfirming:
        shown = madeUnconfirmedView(RobUnconfirmedView::Stage::Confirming);
        setTitle(QStringLiteral("确认抢单结果"));
        break;
    default:
        shown = madeUnconfirmedView(RobUnconfirmedView::Stage::NotKnown);
        setTitle(QStringLiteral("抢单结果未知"));
        break;
    }
    // Views not yet made, or already destroyed, read as null through their QPointer and are
    // skipped.
    kit::View *const outcomes[] = {successView_, failureView_, soldOutView_, confirmingView_, unconfirmedView_};
    for (kit::View *outcome : outcomes) {
        if (outcome) outcome->setVisible(outcome == shown);
    }
    // Leaving confirming stops the deadline, while entering it again as it runs keeps the first
    // start: setState(kConfirming) at 0 s and again at 10 s still moves to kUnconfirmed at 30 s.
    if (state != kConfirming) confirmDeadline_.stop();
    else if (!confirmDeadline_.isActive()) confirmDeadline_.start(kConfirmSeconds, [this] { setState(kUnconfirmed); });
}

void ZQRobOrderWaitingViewController::place(kit::View *outcome, double height, std::optional<double> raise)
{
    outcome->hide();
    QWidget *v = view();
    if (kit::View *page = pageView()) page->addSubview(outcome);
    else outcome->setParent(v);
    // The width is the one the view gave itself before placement, such as the setWidth of the
    // sold-out view.
    const double width = outcome->frame().width();
    kit::makeConstraints(outcome, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(kit::centerXOf(v));
        if (!raise) make.centerY().equalTo(kit::centerYOf(v));
        else make.centerY().equalTo(kit::topOf(v)).offset(centerYFor(*raise));
        make.width().equalTo(width);
        make.height().equalTo(height);
    });
    // Only raised views are recorded, because their offset depends on the screen height and is
    // refreshed on each layout pass.
    if (raise) raised_.append({outcome, *raise});
}

// With a screen 812 high, a raise of 30 puts the centre 406 − 30 = 376 below the page's top, and a
// raise of 0 puts it at 406.
double ZQRobOrderWaitingViewController::centerYFor(double raise) { return kit::Screen::size().height() / 2.0 - raise; }

void ZQRobOrderWaitingViewController::viewWillLayoutSubviews()
{
    ZQBaseViewController::viewWillLayoutSubviews();
    // The outcome stays at its height in the window as the window's height changes.
    QWidget *v = view();
    // Entries whose view was destroyed read null through QPointer and are skipped; the list itself
    // never shrinks.
    for (const Raised &r : std::as_const(raised_)) {
        if (!r.view) continue;
        kit::updateConstraints(r.view, [&](kit::ConstraintMaker &make) {
            make.centerY().equalTo(kit::topOf(v)).offset(centerYFor(r.raise));
        });
    }
}

ZQRobSuccessView *ZQRobOrderWaitingViewController::madeSuccessView()
{
    if (!successView_) {
        successView_ = new ZQRobSuccessView;
        successView_->addTargetCheckOrderAction(this, [this] { checkOrder(); });
        successView_->addTargetContinueRobAction(this, [this] { continueRob(); });
        // A raise of 0 centres the view at half the screen height from the page's top, not at the
        // page's middle.
        place(successView_, ZQRobSuccessView::kHeight, 0.0);
    }
    return successView_;
}

ZQRobFailureView *ZQRobOrderWaitingViewController::madeFailureView()
{
    if (!failureView_) {
        failureView_ = new ZQRobFailureView;
        failureView_->addTargetContinueRobAction(this, [this] { continueRob(); });
        place(failureView_, ZQRobFailureView::kHeight, waitingStyle::failureRaise);
    }
    return failureView_;
}

ZQEmptyActionIndicatorView *ZQRobOrderWaitingViewController::madeSoldOutView()
{
    if (!soldOutView_) {
        soldOutView_ = new ZQEmptyActionIndicatorView;
        soldOutView_->setIcon(OVCommonTools::imageNamed(kSoldOutIcon));
        soldOutView_->setShowButton(false);
        soldOutView_->setText(kSoldOutText);
        // Given the outcome views' width so that it lines up with them; it is placed without a
        // raise, so it sits in the page's middle.
        soldOutView_->setWidth(RobOutcomeView::kWidth);
        place(soldOutView_, ZQEmptyActionIndicatorView::kHeight, std::nullopt);
    }
    return soldOutView_;
}

RobUnconfirmedView *ZQRobOrderWaitingViewController::madeUnconfirmedView(RobUnconfirmedView::Stage stage)
{
    // Each stage keeps its own view, so going from confirming to not known makes a second view
    // with buttons, and setState hides the first.
    QPointer<RobUnconfirmedView> &made = stage == RobUnconfirmedView::Stage::Confirming ? confirmingView_ : unconfirmedView_;
    if (!made) {
        made = new RobUnconfirmedView(stage);
        made->addTargetCheckOrderAction(this, [this] { checkOrder(); });
        made->addTargetContinueRobAction(this, [this] { continueRob(); });
        place(made, RobUnconfirmedView::kHeight, 0.0);
    }
    return made;
}

bool ZQRobOrderWaitingViewController::takeGrabResult(const std::shared_ptr<ZQMessageBarModel> &model)
{
    if (!model || model->contentType() != ZQMessageContentDetain) return false;
    // Only the result of this page's own grab may change what it says about that grab.
    const QVariant detail = model->info();
    const QVariant bid = kit::lookup(kit::lookup(detail, QStringLiteral("info")), QStringLiteral("bidId"));
    // An empty bid is refused even if bidId_ is empty, so a blank id never matches.
    if (kit::isEmptyValue(bid) || kit::describe(bid) != bidId_) return false;
    // For example, detail {"info": {"bidId": "B7"}, "status": 1} on the page of bid "B7" shows
    // success, and status 2 shows failure.
    setState(kit::integerValue(kit::lookup(detail, QStringLiteral("status"))) == 1 ? kSuccess : kFailure);
    return true;
}

void ZQRobOrderWaitingViewController::skippedMessageBarModel(const std::shared_ptr<ZQMessageBarModel> &model)
{
    // The answer is dropped: a skipped banner is only a chance to switch state, not something to
    // mark as handled.
    takeGrabResult(model);
}

bool ZQRobOrderWaitingViewController::handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model)
{
    return takeGrabResult(model);
}

void ZQRobOrderWaitingViewController::logButton(const QString &code, qint64 eventType, const QString &statisticsId)
{
    QVariantMap record = UsageEventRecord::withUser(code);
    // Each usage event carries this page's bid id under the s1 key.
    record.insert(ZQLogKey::s1, bidId_);
    ZQLogEventManager::trackLogEventWithEventType(eventType, record);
    kit::Reporters::shared()->event(statisticsId, statisticsId);
}

void ZQRobOrderWaitingViewController::continueRob()
{
    // Held past the routing call because logButton still reads bidId_ from this page afterwards.
    const auto keep = weak_from_this().lock(); // the way back lets go of this page
    ShellRouting::shared()->backToMainViewControllerWithAnimation(true);
    logButton(QStringLiteral("313"), 21, QStringLiteral("ZQBidRPContinueBtn"));
}

void ZQRobOrderWaitingViewController::checkOrder()
{
    ShellRouting::shared()->showMyOrderViewControllerWithAnimation(true);
    logButton(QStringLiteral("314"), 22, QStringLiteral("ZQBidRPCheckDetailBtn"));
}
