#pragma once

#include <QString>
#include <QVariantMap>

// The usage-event records that the page bases log: the event code, the signed-in merchant
// ("-" while nobody is signed in, as the event log expects) and the client time of now.
//
//   ZQLogEventManager::trackLogEventWithEventType(3, UsageEventRecord::withUser("301"));
//
// Main thread only (reads the setting manager).
class UsageEventRecord {
public:
    UsageEventRecord() = delete;

    // {"co": code, "sa": currentUserId(), "cq": milliseconds of the shared clock's now}.
    static QVariantMap withUser(const QString &code);
    // The signed-in merchant's user id, or "-".
    static QString currentUserId();
};
