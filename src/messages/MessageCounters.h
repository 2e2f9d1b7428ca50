#pragma once

#include <QString>

// The unread counters of the three stored message kinds (101 grab results, 102 contact
// reminders, 103 system notices), as the message pages read and clear them:
//
//   MessageCounters::markRead(ZQPushTypeDetain);   // counter 0, "userNewDetainMessageCountChanged"
//   qint64 unread = MessageCounters::unreadCount(ZQPushTypeSystem);
//
// The counters are the current user's settings (saved when they change); while nobody is
// signed in they read 0. Main thread only.
class MessageCounters {
public:
    MessageCounters() = delete;

    static qint64 unreadCount(qint64 kind);
    // Sets the kind's counter to 0 and posts its count notification (also when it was 0).
    static void markRead(qint64 kind);
    // "userNewDetainMessageCountChanged", "userNewCountDownMessageCountChanged",
    // "userNewSystemMessageCountChanged"; null for another kind.
    static QString countNotification(qint64 kind);
    // Whether the signed-in merchant is in rest mode (the banner masks of the pages differ).
    static bool isRestMode();
};
