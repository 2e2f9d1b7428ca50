#pragma once

#include <QString>
#include <QStringList>

// The keys of a usage-event record, one fixed table in this order, plus "cs" (stay time of a
// page, page-stay records only). Values are texts.
//
//   ZQLogEventManager::trackLogEventWithEventType(26, {{ZQLogKey::co, "293"}, {ZQLogKey::cq, stamp}});
namespace ZQLogKey {
inline const QString co = QStringLiteral("co");                         // event code
inline const QString sa = QStringLiteral("sa");                         // user id, "-" signed out
inline const QString s1 = QStringLiteral("s1");                         // bid id
inline const QString OrderId = QStringLiteral("OrderId");               // order id
inline const QString modelState = QStringLiteral("modelState");         // service type "0"/"1"
inline const QString grabOrderStyle = QStringLiteral("grabOrderStyle"); // where a grab started
inline const QString cq = QStringLiteral("cq");                         // client time, ms text
inline const QString grabOrderState = QStringLiteral("grabOrderState"); // bid state
inline const QString serviceState = QStringLiteral("serviceState");     // order state
inline const QString userName = QStringLiteral("userName");             // name typed at login
inline const QString callStyle = QStringLiteral("callStyle");           // "0" row, "1" detail
inline const QString loginState = QStringLiteral("loginState");         // "1" ok, "0" failed
inline const QString failureReason = QStringLiteral("failureReason");   // login failure text
inline const QString cs = QStringLiteral("cs");                         // page stay, ms

// The thirteen keys of the table, in order (without "cs").
inline QStringList all()
{
    return {co, sa, s1, OrderId, modelState, grabOrderStyle, cq, grabOrderState, serviceState, userName, callStyle,
            loginState, failureReason};
}
} // namespace ZQLogKey
