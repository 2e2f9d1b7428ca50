#pragma once

#include <QString>
#include <QtGlobal>

// Which detail page the factory makes.
enum ZQDetailType : qint64 {
    ZQDetailTypeBid = 1,   // ZQBiddingBidDetailViewController
    ZQDetailTypeOrder = 2, // ZQBiddingOrderDetailViewController
};

// The keys of a detail page's context (ZQContext::contextDic()), all texts.
namespace ZQDetailContextKey {
inline const QString bidId = QStringLiteral("bidId");           // bid page: the bid
inline const QString userState = QStringLiteral("userState");   // bid page: "0" service, "1" rest mode
inline const QString orderId = QStringLiteral("orderId");       // order page: the order
inline const QString orderState = QStringLiteral("orderState"); // order page: the order's state
} // namespace ZQDetailContextKey
