#pragma once

#include "detail/framework/ZQDetailViewSource.h"

// The order detail's table source: its request (ZQOrderDetailDataSource) and its area keys,
// the service type, the price and the order details of each category.
class ZQOrderDetailViewSource : public ZQDetailViewSource {
public:
    using ZQDetailViewSource::ZQDetailViewSource;

    std::shared_ptr<ZQDetailDataSource> detailDataSource() override;
    Components registerComponents() override;
};
