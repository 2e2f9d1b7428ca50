#pragma once

#include "foundation/messages/BidsGone.h"

#include <QObject>
#include <QVariantMap>

#include <functional>

// The desktop notifications of the new bids that came while every window of the app was out of
// sight (BackgroundPushNotice), from the time each is shown until it goes. One goes
//  - when it is clicked (the notifier takes it back itself),
//  - when its bid is before the merchant in the app (BidInSight: its card, its detail page, its
//    row on a list in sight),
//  - when its bid is known to be gone (BidsGone: a list row says it is taken, its detail says it
//    does not exist, or the rows of a list refresh prove it withdrawn, by BidsGone::provenGone()
//    over the bids told of so far, in the order their pushes came),
//  - at sign-out and at the end of the run: all of them (withdrawAll()), since a click would
//    lead nowhere.
//
//   notices_ = std::make_unique<BidNotifications>();
//   notices_->notify(payload, onClick, onFailure);
//   … at sign-out, at willTerminate: notices_->withdrawAll();
//
// Through kit::DesktopNotifier::shared(). Main thread only.
class BidNotifications : public QObject {
    Q_OBJECT
public:
    // How many bids it keeps in mind, by their pushes: well past the 64 notifications a desktop
    // notifier keeps (it closes older ones itself), so that bids whose notification went still
    // tell how far a list's rows reach.
    static constexpr qsizetype kToldKept = 256;

    BidNotifications();
    ~BidNotifications() override;

    // Shows the notification of the new bid in `payload` (its id is its tag); `activated` runs on
    // its click, `failed` where it cannot be shown.
    void notify(const QVariantMap &payload, std::function<void()> activated, std::function<void()> failed);
    // Takes every one back and forgets the bids told of.
    void withdrawAll();

private:
    void withdraw(const QStringList &bidIds);

    QList<BidsGone::Told> told_; // by their pushes, oldest first
};
