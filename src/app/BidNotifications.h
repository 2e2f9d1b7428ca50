#pragma once

#include "foundation/messages/BidsGone.h"

#include <QObject>
#include <QSet>
#include <QVariantMap>

#include <functional>

// The desktop notifications of the new bids that came while every window of the app was out of
// sight (BackgroundPushNotice), from the time each is shown until it goes. One goes
//  - when it is clicked (the notifier takes it back itself),
//  - when its bid is before the merchant in the app (BidInSight: its card, its detail page, its
//    row on a list in sight),
//  - when its bid is known to be gone (BidsGone: a list row says it is taken, its detail says it
//    does not exist, or the rows a list shows prove it withdrawn, by BidsGone::provenGone()
//    over what was heard of the bids so far: every new bid's push, in sight or not, and the
//    rows of the list),
//  - at sign-out and at the end of the run: all of them (withdrawAll()), since a click would
//    lead nowhere.
//
//   notices_ = std::make_unique<BidNotifications>();
//   notices_->bidPushed(payload);                      // every new bid's push
//   notices_->notify(payload, onClick, onFailure);     // those that came out of sight
//   … at sign-out, at willTerminate: notices_->withdrawAll();
//
// Through kit::DesktopNotifier::shared(). Main thread only.
class BidNotifications : public QObject {
    Q_OBJECT
public:
    // How many bids it keeps in mind: well past the 64 notifications a desktop notifier keeps
    // (it closes older ones itself) and the rows a merchant scrolls through, so that bids whose
    // notification went still tell how far a list's rows reach. A bid forgotten and pushed again
    // would count as offered at that push.
    static constexpr qsizetype kHeardKept = 4096;

    BidNotifications();
    ~BidNotifications() override;

    // The push of the new bid in `payload` came (the window in sight or not): its bid was offered
    // then, unless it was heard of before.
    void bidPushed(const QVariantMap &payload);
    // Shows the notification of the new bid in `payload` (its id is its tag); `activated` runs on
    // its click, `failed` where it cannot be shown.
    void notify(const QVariantMap &payload, std::function<void()> activated, std::function<void()> failed);
    // Takes every one back and forgets the bids heard of.
    void withdrawAll();

private:
    void hear(const QString &bidId, bool byPush);
    void withdraw(const QStringList &bidIds);

    QList<BidsGone::Heard> heard_; // each bid once, by the first time it was heard of, oldest first
    QSet<QString> heardIds_;
};
