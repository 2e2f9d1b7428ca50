#pragma once

#include "grab/rob/RobOrderTypes.h"

#include "foundation/network/OVDataSourceDelegate.h"
#include "kit/core/NotificationCenter.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ZQMessageBarModel;
class ZQRobOrderDataSource;

namespace kit {
class Hud;
class Page;
} // namespace kit

// The one way to grab a bid, from a pop-up card, a list row or the bid detail page: sends the
// grab, hides the caller's progress overlay, shows the alert or pushes the outcome page
// (ZQRobOrderWaitingViewController) by the answered status, forgets the grabbed bid in the
// local cache in incremental mode, and tells the caller the outcome at most once.
//
//   page->showIndicatorHUDView("正在抢单...");
//   auto grab = kit::make<ZQBiddingRobOrderWrapper>(bidId, ZQRobSourceList, userState);
//   grab->setController(page);                      // held weakly
//   grab->setRobOrderFinishBlock([](const QVariant &, RobOrderOutcome code) { … });
//   grab->startBid();
//   robBidWrapper_ = grab;                          // the caller keeps it (optional, see below)
//
// Outcomes (RobOrderStatusHandling): status 1 sold out (page, code 6), 2 no balance (alert,
// 4), 3 grabbed (page, 3), 4 grabbed before (alert, 7), 5 failed (page, 1), anything else
// (alert, 8). An answer whose "result" is no dictionary gives the alert "请稍后再试" and no
// callback; a cancelled request code 0 without an alert. The callback runs before the page is
// pushed.
//
// The grab's own status decides even when the answer also announces a newer build or another
// device's sign-in: those get their standard reaction (StandardErrorReaction) after the
// outcome. A request that failed is a failure (the retry alert, code 0) only where the grab
// cannot have reached the server (no network, no connection, a refused host or certificate)
// or the server answered; when no answer came although it may have (a time-out, a connection
// lost after the request left) the merchant may have been charged: the outcome page opens
// confirming the result (code 9) and settles it by the grab-result push, or at once by one that
// came while the grab was under way.
//
// One grab of a bid at a time: from startBid() until its answer, failure or cancellation the
// bid is grabbing (isGrabbing()), and a second startBid() for it sends nothing. The callers ask
// isGrabbing() before they log, show or send anything for a tap, so a second tap on any grab
// button of that bid (list row, pop-up card, detail bar) does nothing; a double click is one
// tap already (GrabButton).
//
// A started grab lives until its answer even when its caller lets go of it (a card that the
// pop-up replaced or closed), so the overlay always hides and the outcome is always shown.
// The overlay hidden is the one given to setProgressOverlay(), else the newest on the key
// window (the controller's hideIndicatorHUDView()). Main thread only.
class ZQBiddingRobOrderWrapper : public OVDataSourceDelegate,
                                 public std::enable_shared_from_this<ZQBiddingRobOrderWrapper> {
public:
    using FinishBlock = std::function<void(const QVariant &object, RobOrderOutcome code)>;

    ZQBiddingRobOrderWrapper(const QString &bidId, qint64 robSource, qint64 userState);
    ~ZQBiddingRobOrderWrapper() override;
    // Run by kit::make: makes the data source with this wrapper as its delegate.
    void postConstruct();

    QString bidId() const { return bidId_; }
    qint64 robSource() const { return robSource_; }
    qint64 userState() const { return userState_; }
    const std::shared_ptr<ZQRobOrderDataSource> &dataSource() const { return dataSource_; }

    kit::Page *controller() const { return controller_; }
    void setController(kit::Page *controller) { controller_ = controller; }
    void setRobOrderFinishBlock(FinishBlock block) { robOrderFinishBlock_ = std::move(block); }
    bool hasRobOrderFinishBlock() const { return bool(robOrderFinishBlock_); }
    // The overlay the caller showed for this grab; hidden when the answer comes.
    void setProgressOverlay(kit::Hud *overlay);

    // Sends the grab; false (nothing sent) while a grab of the same bid is under way.
    bool startBid();
    // Whether a grab of `bidId` has been sent and not yet answered.
    static bool isGrabbing(const QString &bidId);

    // OVDataSourceDelegate
    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
    void dataSourceCancelled(OVDataSource *dataSource) override;

    // The popup dialog with the title, the text and one button "确定" that only closes it.
    static void showAlertViewWithTitle(const QString &title, const QString &message);
    // Whether a failed grab request may still have reached the server: any transport failure
    // but those that end a call before it is sent.
    static bool mayHaveReachedServer(const kit::Error &error);

private:
    void hideOverlay();
    void finish(RobOrderOutcome code);
    void pushOutcomePage(const std::shared_ptr<kit::Page> &page);
    // Lets go of the hold a started grab keeps on itself, on a later turn of the event loop.
    void releaseSelf();

    const QString bidId_;
    const qint64 robSource_;
    const qint64 userState_;
    std::shared_ptr<ZQRobOrderDataSource> dataSource_;
    QPointer<kit::Page> controller_;
    FinishBlock robOrderFinishBlock_;
    bool overlayGiven_ = false;
    QPointer<kit::Hud> overlay_;
    std::shared_ptr<ZQBiddingRobOrderWrapper> inFlight_;
    bool holdsBid_ = false; // this wrapper's grab is the one isGrabbing() reports
    // The grab-result push of this bid that came while the grab was under way.
    kit::Observation resultWatch_;
    std::shared_ptr<ZQMessageBarModel> pushedResult_;
};
