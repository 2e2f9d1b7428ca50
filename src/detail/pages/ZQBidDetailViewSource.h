#pragma once

#include "detail/framework/ZQDetailViewSource.h"

class ZQContext;

// The bid detail's table source: its request (ZQBidDetailDataSource) and its area keys, the
// common information of each category, the supplement and the time and fee. A server that
// answers that the bid does not exist (kBidMissingText) tells it gone (BidsGone).
class ZQBidDetailViewSource : public ZQDetailViewSource {
public:
    using ZQDetailViewSource::ZQDetailViewSource;

    // The business server's words for a bid it does not know (any more): taken off the offer.
    static const QString kBidMissingText;

    std::shared_ptr<ZQDetailDataSource> detailDataSource() override;
    Components registerComponents() override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;

    std::shared_ptr<ZQContext> context() const { return context_; }
    void setContext(std::shared_ptr<ZQContext> context) { context_ = std::move(context); }

private:
    std::shared_ptr<ZQContext> context_;
};
