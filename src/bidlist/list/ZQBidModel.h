#pragma once

#include "foundation/tools/ZQBaseModel.h"

#include <QString>

// The state of a grabbable bid: 0 open, any other value taken (the lists and the bid detail's
// grab bar show every value but 0 as taken).
enum ZQBidState : qint64 {
    ZQBidStateOpen = 0,
    ZQBidStateTaken = 1,
};

// The common part of every grabbable-bid row model: the bid's identity and state, read from the
// row in update().
//
//   auto model = kit::make<ZQBidServiceDecorationModel>();
//   model->setDic(row);          // {"bidId": "880001", "pushId": "77", "bidState": "0", …}
//   model->bidId();              // "880001"
//
// Texts are the "%@" form of what the row holds (a number becomes its decimal text); a key the
// row lacks leaves its text null. Main thread only.
class ZQBidModel : public ZQBaseModel {
public:
    // The keyset keys of the next page, the grab's and the detail page's bid id.
    QString bidId() const { return bidId_; }
    QString pushId() const { return pushId_; }
    // ZQBidState: the integer value of "bidState"; 0 when the key is missing or not a number.
    qint64 bidStatus() const { return bidStatus_; }

    void update() override;

protected:
    // The text of dic()[key]; null when the row has no such key.
    QString textFor(const QString &key) const;
    // `format` ("预算:%1") filled with that text; null when the row has no such key.
    QString formattedFor(const QString &format, const QString &key) const;

private:
    QString bidId_;
    QString pushId_;
    qint64 bidStatus_ = ZQBidStateOpen;
};
