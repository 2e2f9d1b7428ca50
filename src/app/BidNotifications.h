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
//  - when what the server says of its bid shows it gone (BidsGone: a list row says it is taken,
//    its detail says it does not exist, or the whole list, asked for after its push came, lacks
//    it: BidsGone::provenGone()),
//  - at sign-out and at the end of the run: all of them (withdrawAll()), since a click would
//    lead nowhere.
// Never for when the program heard of a bid: a bid on offer keeps its notification, pushed again
// or late, wherever it stands on the list.
//
//   notices_ = std::make_unique<BidNotifications>();
//   notices_->notify(payload, onClick, onFailure);     // a new bid that came out of sight
//   … at sign-out, at willTerminate: notices_->withdrawAll();
//
// Through kit::DesktopNotifier::shared(). Main thread only.
class BidNotifications : public QObject {
    Q_OBJECT
public:
    // How many bids told of it keeps in mind to prove gone by a whole list: well past the 64
    // notifications a desktop notifier keeps (it closes older ones itself). The notification of a
    // bid forgotten stays until one of the other ways takes it back.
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

    QList<BidsGone::Told> told_; // each bid once, by its first push told, oldest first
};
