#pragma once

#include <QVariantMap>

// Records one usage event for the log engine.
//
//   ZQLogEventManager::trackLogEventWithEventType(35, {{ZQLogKey::co, "357"}, {ZQLogKey::sa, "-"},
//                                                     {ZQLogKey::cq, stamp}});
//
// The type number is the caller's category; it goes along with the queued record
// (ZQLogBaseModel::eventType) and is never written. Returns at once and never fails; callable
// from any thread. Records must hold no secrets (passwords, sign-in values).
class ZQLogEventManager {
public:
    ZQLogEventManager() = delete;
    static void trackLogEventWithEventType(qint64 type, const QVariantMap &userInfo);
};
