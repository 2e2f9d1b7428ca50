#pragma once

#include "detail/framework/ZQDetailViewSource.h"

class ZQContext;

// The bid detail's table source: its request (ZQBidDetailDataSource) and its area keys, the
// common information of each category, the supplement and the time and fee.
class ZQBidDetailViewSource : public ZQDetailViewSource {
public:
    using ZQDetailViewSource::ZQDetailViewSource;

    std::shared_ptr<ZQDetailDataSource> detailDataSource() override;
    Components registerComponents() override;

    std::shared_ptr<ZQContext> context() const { return context_; }
    void setContext(std::shared_ptr<ZQContext> context) { context_ = std::move(context); }

private:
    std::shared_ptr<ZQContext> context_;
};
