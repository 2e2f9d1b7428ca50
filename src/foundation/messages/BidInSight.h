#pragma once

#include <QString>

class QWidget;

// Tells that a bid has been put before the merchant: its card popped up, its detail page
// appeared, or its row came into sight on a list he is looking at. What told him of it while he
// was away (its desktop notification) can go then; until then it stays.
//
//   BidInSight::report(bid->bidId(), card);      // the card, the detail page, the list (its view)
//
//   kit::NotificationCenter::defaultCenter().observe(context, BidInSight::kNotification,
//       [](const kit::Notification &n) { forget(n.userInfo.value(BidInSight::kBidIdKey).toString()); });
//
// Nothing is posted while no window of the app is in sight (kit::ApplicationState::Background):
// nothing is before him then. Where the window system cannot say whether the window is covered
// and it is not the active one (kit::WindowSight::mayBeCovered()), the bid may not be before him
// either: it is posted once the window comes forward (kit::WindowSight::cameForward) while the
// view still shows, and forgotten when it no longer does. Main thread only.
class BidInSight {
public:
    static const QString kNotification;
    // The user information's key of the bid's id (a text).
    static const QString kBidIdKey;

    // Posts kNotification for `bidId` (not for an empty one), shown in `view`.
    static void report(const QString &bidId, const QWidget *view);
};
