#pragma once

#include "ui/table/ZQBaseStaticTableViewSource.h"

#include <QVariantList>
#include <QVariantMap>

// The rows of a list of stored messages of one kind (grab results, contact reminders), newest
// first, rebuilt from the signed-in merchant's message history by getModelArray(). A subclass
// says the kind and which row each message makes:
//
//   class ZQBiddingCountDownTableViewSource : public LocalMessageTableViewSource {
//       qint64 kind() const override { return ZQPushTypeCountDown; }
//       QString componentOf(const QVariantMap &) const override { return "countDownToDetailMessage"; }
//   };
//
// A message whose component is empty makes no row; messageAt() gives the stored message of a
// row, so a row tap finds its own message even where messages made no row. Main thread only.
class LocalMessageTableViewSource : public ZQBaseStaticTableViewSource {
public:
    using ZQBaseStaticTableViewSource::ZQBaseStaticTableViewSource;

    static constexpr const char *kLinkName = "查看订单";

    virtual qint64 kind() const = 0;
    // The component of the row a stored message makes; empty for none.
    virtual QString componentOf(const QVariantMap &message) const = 0;

    void getModelArray() override;
    // Empties the rows, then the kind's stored messages (the history is saved).
    void clearModelArray();
    // The stored messages of the kind, newest first (empty without a history).
    QVariantList storedMessages() const;
    // The stored message that row `row` shows; empty outside the rows.
    QVariantMap messageAt(int row) const;
    int rowCount() const { return int(rowMessages_.size()); }

private:
    QList<QVariantMap> rowMessages_;
};
