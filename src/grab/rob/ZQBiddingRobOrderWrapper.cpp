/*
 * Runs one grab per wrapper. startBid() records the bid in a process-wide set, makes the wrapper
 * hold a shared pointer to itself, watches "MessageBarShow" for a result push and starts the data
 * source, which then ends the grab through one of the three delegate methods. Each of those calls
 * releaseSelf() first, so the bid is free and the watch is gone before any alert, callback or page
 * runs. It then hides the overlay, reports through finish() and may push the outcome page.
 * postConstruct() must run before startBid(), which dereferences dataSource_.
 */
#include "grab/rob/ZQBiddingRobOrderWrapper.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"
#include "grab/rob/ZQRobOrderDataSource.h"

#include "ui/pages/ZQBaseViewController.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/messages/ZQMessageBarModel.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/net/NetError.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/NavigationController.h"

#include <QSet>

namespace {
const QString kAlertTitle = QStringLiteral("抢单失败");
const QString kRetryText = QStringLiteral("抢单失败，请稍后再试!");
const QString kLaterText = QStringLiteral("请稍后再试");

// The bids whose grab has been sent and not yet answered (main thread only).
QSet<QString> &bidsGrabbing()
{
    static QSet<QString> bids;
    return bids;
}
} // namespace

ZQBiddingRobOrderWrapper::ZQBiddingRobOrderWrapper(const QString &bidId, qint64 robSource, qint64 userState)
    : bidId_(bidId), robSource_(robSource), userState_(userState)
{
}

ZQBiddingRobOrderWrapper::~ZQBiddingRobOrderWrapper()
{
    // Only an entry this wrapper put in is removed, so a wrapper whose startBid() was refused
    // never frees the grab that refused it.
    if (holdsBid_) bidsGrabbing().remove(bidId_);
}

void ZQBiddingRobOrderWrapper::postConstruct()
{
    // weak_from_this() is empty until a shared_ptr owns the object, which is why the data source
    // is made here and not in the constructor.
    dataSource_ = kit::make<ZQRobOrderDataSource>(weak_from_this(), bidId_, robSource_, userState_);
}

void ZQBiddingRobOrderWrapper::setProgressOverlay(kit::Hud *overlay)
{
    // Kept apart from overlay_ because the QPointer becomes null once the Hud is destroyed: a
    // given overlay that is already gone then hides nothing instead of falling back to the
    // controller's HUD.
    overlayGiven_ = true;
    overlay_ = overlay;
}

bool ZQBiddingRobOrderWrapper::isGrabbing(const QString &bidId) { return bidsGrabbing().contains(bidId); }

bool ZQBiddingRobOrderWrapper::startBid()
{
    // Refuses a second start of this wrapper while it holds the bid, and any grab of a bid that
    // another wrapper holds.
    if (holdsBid_ || isGrabbing(bidId_)) return false;
    bidsGrabbing().insert(bidId_);
    holdsBid_ = true;
    // The self-reference keeps the wrapper alive after its caller drops it, until releaseSelf().
    inFlight_ = shared_from_this();
    // The push of the grab's result may overtake an answer that is then lost.
    resultWatch_ = kit::NotificationCenter::defaultCenter().observe(QStringLiteral("MessageBarShow"), [this](const kit::Notification &n) {
        auto model = n.objectAs<ZQMessageBarModel>();
        // The notification's object may arrive typed as the base model; the cast recovers the
        // message-bar model, and any other object is ignored.
        if (!model) model = std::dynamic_pointer_cast<ZQMessageBarModel>(n.objectAs<ZQBaseModel>());
        if (!model || model->contentType() != ZQMessageContentDetain) return;
        const QVariant bid = kit::lookup(model->info().value(QStringLiteral("info")), QStringLiteral("bidId"));
        // A later matching push replaces an earlier one.
        if (!kit::isEmptyValue(bid) && kit::describe(bid) == bidId_) pushedResult_ = model;
    });
    dataSource_->startBid();
    return true;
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
    // Without a given overlay, the HUD is hidden only while the controller still exists and is a
    // ZQBaseViewController.
    if (auto *page = qobject_cast<ZQBaseViewController *>(controller_.data())) page->hideIndicatorHUDView();
}

void ZQBiddingRobOrderWrapper::finish(RobOrderOutcome code)
{
    // The block is cleared before it runs, so a second finish(), even one reached from inside the
    // block, calls nothing.
    if (FinishBlock block = std::exchange(robOrderFinishBlock_, nullptr)) block(QVariant(), code);
}

void ZQBiddingRobOrderWrapper::releaseSelf()
{
    if (std::exchange(holdsBid_, false)) bidsGrabbing().remove(bidId_);
    resultWatch_ = kit::Observation();
    // The last strong reference is handed to an empty main-thread task, so the wrapper is not
    // destroyed while its own delegate method is still running.
    if (auto self = std::exchange(inFlight_, nullptr)) kit::dispatchMain([self] {});
}

bool ZQBiddingRobOrderWrapper::mayHaveReachedServer(const kit::Error &error)
{
    if (error.domain != kit::kNetworkErrorDomain) return false; // an answer, or no network (-1009)
    // The listed codes end the call before the request leaves, or cancel it; any other network
    // error counts as possibly delivered.
    switch (error.code) {
    case kit::NetError::BadUrl:
    case kit::NetError::UnsupportedUrl:
    case kit::NetError::CannotFindHost:
    case kit::NetError::CannotConnect:
    case kit::NetError::NotConnected:
    case kit::NetError::InsecureConnection:
    case kit::NetError::SecureConnectionFailed:
    case kit::NetError::FileNotReadable:
    case kit::NetError::Cancelled: return false;
    default: return true;
    }
}

void ZQBiddingRobOrderWrapper::pushOutcomePage(const std::shared_ptr<kit::Page> &page)
{
    if (kit::NavigationController *nav = controller_ ? controller_->navigationController() : nullptr)
        nav->pushPage(page, true);
}

void ZQBiddingRobOrderWrapper::dataSourceDidFinish(OVDataSource *dataSource)
{
    releaseSelf();
    const QVariant result = dataSource->data();
    // Returns before finish(), so the caller's block is never called for this grab.
    if (!kit::isDictionary(result)) {
        hideOverlay();
        showAlertViewWithTitle(kAlertTitle, kLaterText);
        return;
    }
    const qint64 status = kit::integerValue(kit::lookup(kit::lookup(result, QStringLiteral("data")), QStringLiteral("status")));
    const RobOrderStatusHandling handling = RobOrderStatusHandling::forStatus(status);
    // Made before the alert is chosen; it is pushed only when the status gives a page state.
    auto page = kit::make<ZQRobOrderWaitingViewController>(0, bidId_);
    hideOverlay();
    // An alert and a page state are never both set on the page.
    if (!handling.alert.isNull()) showAlertViewWithTitle(kAlertTitle, handling.alert);
    else page->setState(handling.pageState);
    if (status == ZQRobResultSuccess) {
        const auto global = ZQBiddingSettingManager::sharedManager()->globalSetting();
        // On success in auto-increment mode, the grabbed bid's row is deleted from the local bid
        // store.
        if (global && global->supportAutoIncr())
            ZQBidDBManager::shareDBManager()->deleteObjectForModel(ZQBidDBModelBid, dataSource_->bidID());
    }
    // Kept now: the callback or the page may start what drops this wrapper.
    const kit::Error besides = dataSource_->sideNotice();
    finish(handling.outcome);
    if (handling.pageState != 0) pushOutcomePage(page);
    // The standard reaction comes last, after the outcome is reported and its page is pushed.
    if (besides) StandardErrorReaction::react(besides);
}

void ZQBiddingRobOrderWrapper::dataSourceFailed(OVDataSource *, const kit::Error &error)
{
    releaseSelf();
    hideOverlay();
    if (mayHaveReachedServer(error)) {
        auto page = kit::make<ZQRobOrderWaitingViewController>(0, bidId_);
        page->setState(ZQRobOrderWaitingViewController::kConfirming);
        // A push that arrived during the grab settles the confirming page at once.
        if (pushedResult_) page->handlePushMessageModel(pushedResult_);
        finish(RobOrderOutcome::Unconfirmed);
        pushOutcomePage(page);
        return;
    }
    showAlertViewWithTitle(kAlertTitle, kRetryText);
    finish(RobOrderOutcome::NotGrabbed);
}

void ZQBiddingRobOrderWrapper::dataSourceCancelled(OVDataSource *)
{
    releaseSelf();
    hideOverlay();
    finish(RobOrderOutcome::NotGrabbed);
}
