#pragma once

#include "kit/system/DesktopNotifier.h"

#include <QVariantMap>

// What a new bid that arrives while every window of the app is minimised or hidden becomes: a
// desktop notification, as a phone's system shows a notification for an app in the background.
// Its title says what it announces: "新订单！" and the bid's title. It reads the payload's
// platform part ("aps"): the alert text (a text, or a dictionary's "body"), else the banner
// text of the bid; and its sound, which names a phone's sound file, becomes the sound theme's
// sound for a new message (none: silent). It is tagged with the bid's id, so that it can be taken
// back once the bid is in sight in the app or known to be gone (BidNotifications).
//
//   if (BackgroundPushNotice::isNewBid(payload))
//       kit::DesktopNotifier::shared()->notify(BackgroundPushNotice::notificationFor(payload), onClick);
//
// Any thread.
class BackgroundPushNotice {
public:
    // The sound theme's sound for a notification that asks for one.
    static const QString kSoundName;
    // The start of every title.
    static const QString kNewBidTitle;

    // A payload the push router takes ("aps" and "extMap") whose type is a new bid (100).
    static bool isNewBid(const QVariantMap &payload);
    static kit::DesktopNotification notificationFor(const QVariantMap &payload);
    // The bid's id ("detail" "info" "bidId" as text), the notification's tag; empty without one.
    static QString bidIdOf(const QVariantMap &payload);
    // The notification's title for a new bid: kNewBidTitle followed by the bid's title
    // ("info" "title") when it has one; empty (the app's name) for anything else.
    static QString titleFor(const QVariantMap &payload);
};
