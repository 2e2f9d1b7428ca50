#pragma once

#include <QString>

#include <functional>

class ZQBiddingRobOrderView;

// The fixed table of pop-up cards and their models by category (displayType 1 to 7), and the
// registry of card builders by class name (the cards' "layouts"), which registerGrab() fills.
// Models are made through kit::ClassRegistry<ZQBiddingRoborderModel> by the model class name.
//
//   const QString name = RobOrderCards::cardClassName(model->ERobOrderType()); // "ZQBidCommonRobOrderView"
//   ZQBiddingRobOrderView *card = RobOrderCards::createCard(name);              // null when not registered
//
// Names come only from this table, never from server text. Thread-safe; cards are made on the
// main thread.
class RobOrderCards {
public:
    using Builder = std::function<ZQBiddingRobOrderView *()>;

    RobOrderCards() = delete;

    // Null outside 1 to 7.
    static QString cardClassName(qint64 displayType);
    static QString modelClassName(qint64 displayType);

    static void add(const QString &cardClass, Builder builder);
    // A new card without a parent, or null for a name without a builder.
    static ZQBiddingRobOrderView *createCard(const QString &cardClass);
};
