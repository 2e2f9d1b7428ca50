#include "grab/outcome/ZQRobOrderWaitingViewController.h"

#include "grab/outcome/ZQRobFailureView.h"
#include "grab/outcome/ZQRobSuccessView.h"

#include "ui/empty/ZQEmptyActionIndicatorView.h"
#include "ui/pages/PageFactory.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/log/ZQLogEventManager.h"
#include "foundation/log/ZQLogKey.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Values.h"
#include "kit/system/Reporters.h"
#include "kit/ui/Style.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/views/View.h"
#include "kit/ui/windows/Screen.h"

namespace {
namespace waitingStyle {
const QColor background = kit::rgb(246, 247, 249);
constexpr int darkStatusBar = 1;
constexpr double failureRaise = 30; // the failure view sits this much above the screen's middle
} // namespace waitingStyle

const QString kMyOrdersPage = QStringLiteral("ZQBiddingOrderCenterViewController");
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
    if (state != kFailure && state != kSuccess && state != kSoldOut) return;
    view(); // loads the view, whose load shows the state
    auto show = [](kit::View *outcome, bool shown) {
        if (outcome) outcome->setVisible(shown);
    };
    switch (state) {
    case kFailure:
        show(madeFailureView(), true);
        show(soldOutView_, false);
        show(successView_, false);
        setTitle(QStringLiteral("抢单失败"));
        break;
    case kSuccess:
        show(madeSuccessView(), true);
        show(soldOutView_, false);
        show(failureView_, false);
        setTitle(QStringLiteral("抢单成功"));
        break;
    default:
        show(madeSoldOutView(), true);
        show(successView_, false);
        show(failureView_, false);
        setTitle(QStringLiteral("订单被抢走啦"));
        break;
    }
}

void ZQRobOrderWaitingViewController::place(kit::View *outcome, double height, double centerY)
{
    outcome->hide();
    QWidget *v = view();
    if (kit::View *page = pageView()) page->addSubview(outcome);
    else outcome->setParent(v);
    const double width = kit::Screen::size().width();
    kit::makeConstraints(outcome, [&](kit::ConstraintMaker &make) {
        make.centerX().equalTo(kit::centerXOf(v));
        if (centerY < 0) make.centerY().equalTo(kit::centerYOf(v));
        else make.centerY().equalTo(kit::topOf(v)).offset(centerY);
        make.width().equalTo(width);
        make.height().equalTo(height);
    });
}

ZQRobSuccessView *ZQRobOrderWaitingViewController::madeSuccessView()
{
    if (!successView_) {
        successView_ = new ZQRobSuccessView;
        successView_->addTargetCheckOrderAction(this, [this] { checkOrder(); });
        successView_->addTargetContinueRobAction(this, [this] { continueRob(); });
        place(successView_, ZQRobSuccessView::kHeight, kit::Screen::size().height() / 2.0);
    }
    return successView_;
}

ZQRobFailureView *ZQRobOrderWaitingViewController::madeFailureView()
{
    if (!failureView_) {
        failureView_ = new ZQRobFailureView;
        failureView_->addTargetContinueRobAction(this, [this] { continueRob(); });
        place(failureView_, ZQRobFailureView::kHeight, kit::Screen::size().height() / 2.0 - waitingStyle::failureRaise);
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
        place(soldOutView_, ZQEmptyActionIndicatorView::kHeight, -1);
    }
    return soldOutView_;
}

bool ZQRobOrderWaitingViewController::takeGrabResult(const std::shared_ptr<ZQMessageBarModel> &model)
{
    if (!model || model->contentType() != ZQMessageContentDetain) return false;
    // Only the result of this page's own grab may change what it says about that grab.
    const QVariant detail = model->info();
    const QVariant bid = kit::lookup(kit::lookup(detail, QStringLiteral("info")), QStringLiteral("bidId"));
    if (kit::isEmptyValue(bid) || kit::describe(bid) != bidId_) return false;
    setState(kit::integerValue(kit::lookup(detail, QStringLiteral("status"))) == 1 ? kSuccess : kFailure);
    return true;
}

void ZQRobOrderWaitingViewController::skippedMessageBarModel(const std::shared_ptr<ZQMessageBarModel> &model)
{
    takeGrabResult(model);
}

bool ZQRobOrderWaitingViewController::handlePushMessageModel(const std::shared_ptr<ZQMessageBarModel> &model)
{
    return takeGrabResult(model);
}

void ZQRobOrderWaitingViewController::logButton(const QString &code, qint64 eventType, const QString &statisticsId)
{
    QVariantMap record = UsageEventRecord::withUser(code);
    record.insert(ZQLogKey::s1, bidId_);
    ZQLogEventManager::trackLogEventWithEventType(eventType, record);
    kit::Reporters::shared()->event(statisticsId, statisticsId);
}

void ZQRobOrderWaitingViewController::continueRob()
{
    // Back to the main page: this page stands on the main navigation stack, whose first page
    // is the main page; anything presented over it goes first.
    if (presentedPage()) dismissPage(false);
    if (kit::NavigationController *nav = navigationController()) nav->popToRootPage(true);
    logButton(QStringLiteral("313"), 21, QStringLiteral("ZQBidRPContinueBtn"));
}

void ZQRobOrderWaitingViewController::checkOrder()
{
    if (kit::NavigationController *nav = navigationController()) {
        if (auto orders = PageFactory::create(kMyOrdersPage)) nav->pushPage(orders, true);
    }
    logButton(QStringLiteral("314"), 22, QStringLiteral("ZQBidRPCheckDetailBtn"));
}
