#pragma once

#include "Bids.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace sandbox {

// The notification payloads the push gateway sends, one builder per type:
//   {"aps": {"alert", "sound", "badge"}, "id" (system notices), "extMap": {"type", "pushTime",
//    "detail": {"voice" (new bids), "status" (grab results), "info"}}}
// "pushTime" is "yyyy-MM-dd HH:mm:ss" (UTC).
namespace PushPayloads {

QJsonObject newBid(const Bid &bid, const QDateTime &at);                       // 100
QJsonObject grabResult(const Bid &bid, bool success, const QDateTime &at);    // 101, info with "orderId"
QJsonObject contactReminder(const Bid &bid, const QDateTime &at);             // 102, info {"orderId", "bidId"}
QJsonObject systemNotice(const QString &id, int noticeType, const QString &value, const QDateTime &at); // 103
QJsonObject networkLost(const QDateTime &at);                                  // 104 (the app makes these itself)

} // namespace PushPayloads

} // namespace sandbox
