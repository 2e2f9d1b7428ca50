#include "grab/rob/ZQBiddingRobOrderWrapper.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"
#include "grab/rob/ZQRobOrderDataSource.h"

#include "ui/pages/ZQBaseViewController.h"

#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/NavigationController.h"

namespace {
const QString kAlertTitle = QStringLiteral("抢单失败");
const QString kRetryText = QStringLiteral("抢单失败，请稍后再试!");
const QString kLaterText = QStringLiteral("请稍后再试");
} // namespace

ZQBiddingRobOrderWrapper::ZQBiddingRobOrderWrapper(const QString &bidId, qint64 robSource, qint64 userState)
    : bidId_(bidId), robSource_(robSource), userState_(userState)
{
}

ZQBiddingRobOrderWrapper::~ZQBiddingRobOrderWrapper() = default;

void ZQBiddingRobOrderWrapper::postConstruct()
{
    dataSource_ = kit::make<ZQRobOrderDataSource>(weak_from_this(), bidId_, robSource_, userState_);
}

void ZQBiddingRobOrderWrapper::setProgressOverlay(kit::Hud *overlay)
{
    overlayGiven_ = true;
    overlay_ = overlay;
}

void ZQBiddingRobOrderWrapper::startBid()
{
    inFlight_ = shared_from_this();
    dataSource_->startBid();
}

void ZQBiddingRobOrderWrapper::showAlertViewWithTitle(const QString &title, const QString &message)
{
    kit::DialogPresenter::shared()->showPopup(title, message, {QStringLiteral("确定")}, 0, nullptr);
}

void ZQBiddingRobOrderWrapper::hideOverlay()
{
    if (overlayGiven_) {
        if (overlay_) overlay_->dismiss(false);
        return;
    }
    if (auto *page = qobject_cast<ZQBaseViewController *>(controller_.data())) page->hideIndicatorHUDView();
}

void ZQBiddingRobOrderWrapper::finish(RobOrderOutcome code)
{
    if (FinishBlock block = std::exchange(robOrderFinishBlock_, nullptr)) block(QVariant(), code);
}

void ZQBiddingRobOrderWrapper::releaseSelf()
{
    if (auto self = std::exchange(inFlight_, nullptr)) kit::dispatchMain([self] {});
}

void ZQBiddingRobOrderWrapper::dataSourceDidFinish(OVDataSource *dataSource)
{
    releaseSelf();
    const QVariant result = dataSource->data();
    if (!kit::isDictionary(result)) {
        hideOverlay();
        showAlertViewWithTitle(kAlertTitle, kLaterText);
        return;
    }
    const qint64 status = kit::integerValue(kit::lookup(kit::lookup(result, QStringLiteral("data")), QStringLiteral("status")));
    const RobOrderStatusHandling handling = RobOrderStatusHandling::forStatus(status);
    auto page = kit::make<ZQRobOrderWaitingViewController>(0, bidId_);
    hideOverlay();
    if (!handling.alert.isNull()) showAlertViewWithTitle(kAlertTitle, handling.alert);
    else page->setState(handling.pageState);
    if (status == ZQRobResultSuccess) {
        const auto global = ZQBiddingSettingManager::sharedManager()->globalSetting();
        if (global && global->supportAutoIncr())
            ZQBidDBManager::shareDBManager()->deleteObjectForModel(ZQBidDBModelBid, dataSource_->bidID());
    }
    finish(handling.outcome);
    if (handling.pageState == 0) return;
    if (kit::NavigationController *nav = controller_ ? controller_->navigationController() : nullptr)
        nav->pushPage(page, true);
}

void ZQBiddingRobOrderWrapper::dataSourceFailed(OVDataSource *, const kit::Error &)
{
    releaseSelf();
    hideOverlay();
    showAlertViewWithTitle(kAlertTitle, kRetryText);
    finish(RobOrderOutcome::NotGrabbed);
}

void ZQBiddingRobOrderWrapper::dataSourceCancelled(OVDataSource *)
{
    releaseSelf();
    hideOverlay();
    finish(RobOrderOutcome::NotGrabbed);
}
