#pragma once

#include "returns/models/ZQBidCancelReasonModelItem.h"

#include <QList>

#include <memory>

// The reasons a return may give, in display order (ZQBidCancelReasonArea shows them).
//
//   auto reasons = kit::make<ZQBidCancelReasonModel>();
//   reasons->source().append(item);
//   reasonArea->setReasonModel(reasons);
class ZQBidCancelReasonModel : public ZQBaseModel {
public:
    QList<std::shared_ptr<ZQBidCancelReasonModelItem>> &source() { return source_; }
    const QList<std::shared_ptr<ZQBidCancelReasonModelItem>> &source() const { return source_; }

private:
    QList<std::shared_ptr<ZQBidCancelReasonModelItem>> source_;
};
