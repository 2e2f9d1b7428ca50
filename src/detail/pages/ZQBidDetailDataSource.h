#pragma once

#include "detail/framework/ZQDetailDataSource.h"

// The bid detail request: GET "/api/getBidDetail?bidId=…" for detailID().
class ZQBidDetailDataSource : public ZQDetailDataSource {
public:
    using ZQDetailDataSource::ZQDetailDataSource;
    QString loadRequestURL() const override;
};
