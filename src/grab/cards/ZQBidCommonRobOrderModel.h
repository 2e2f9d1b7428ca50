#pragma once

#include "grab/cards/ZQBiddingRoborderModel.h"

#include <QVariantList>

// A bid of the generic category (displayType 7), whose fields the server describes row by row:
// the attribute items ("attriArray") and the per-line counts ("perLineNum"), taken as they
// arrive.
//
//   auto model = kit::make<ZQBidCommonRobOrderModel>();
//   model->fillModelWithDic(info);   // title, fee, originalFee, bidId, attriArray, perLineNum
//
// Main thread only.
class ZQBidCommonRobOrderModel : public ZQBiddingRoborderModel {
public:
    QVariantList attriArray() const { return attriArray_; }
    QVariantList attriPerLineArray() const { return attriPerLineArray_; }

    // Takes the six keys directly, without the key map; anything but a dictionary changes
    // nothing, a missing key leaves its field unset.
    void fillModelWithDic(const QVariant &dic) override;

private:
    QVariantList attriArray_;
    QVariantList attriPerLineArray_;
};
