#pragma once

#include "detail/framework/ZQDetailDataSource.h"

// The order detail request: GET "/app/order/orderdetail?orderId=…" for detailID().
class ZQOrderDetailDataSource : public ZQDetailDataSource {
public:
    using ZQDetailDataSource::ZQDetailDataSource;
    QString loadRequestURL() const override;
};
