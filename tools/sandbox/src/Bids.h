#pragma once

#include "Random.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace sandbox {

// A customer's lead on offer: what the push of a new bid carries and what a grab takes.
struct Bid {
    QString bidId;
    int displayType = 1; // 1 decoration … 6 cleaning, 7 rows described by the server
    QString title;
    QString fee;         // the grab price in yuan, as text ("12" or "12.5")
    QString originalFee; // the price before the discount, as text; the fee's text without one
    QJsonObject fields;  // the category keys of its displayType
    QString voice;       // what the app reads aloud
    QString takenBy;     // the merchant who grabbed it; empty while it is open
    QString orderId;     // the order the grab made
    // On the grabbable list: the push that offered it, when, and its last change (offered or
    // taken). Bids made only to back an order have no offer time and are never listed.
    QString pushId;
    QDateTime offeredAt;
    QDateTime changedAt;

    // The fee in cents; 0 when it does not read as a price.
    qint64 feeCents() const;
    // The push "info": bidId, displayType (as text), title, fee (with its unit, "12元"),
    // originalFee (without; the fee's text when there is no discount) and the fields.
    QJsonObject info() const;
};

// Makes realistic bids of each kind from a seeded generator: the same seed and the same
// sequence of kinds give the same bids.
//
//   BidMaker maker(seed);
//   Bid b = maker.make(7, "880001");
class BidMaker {
public:
    static constexpr int kKinds = 7;

    explicit BidMaker(quint64 seed) : random_(seed) {}
    Bid make(int displayType, const QString &bidId);

private:
    QString pick(std::initializer_list<const char *> texts);
    QJsonObject attributeRow(const char *key, const QString &value, int lines, int fontSize, const char *keyColor,
                             const char *valueColor);

    Random random_;
};

} // namespace sandbox
