#include "detail/pages/ZQOrderDetailDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"

// Builds the order detail URL from the id set on this request.
QString ZQOrderDetailDataSource::loadRequestURL() const { return ZQBiddingURLProxy::orderDetailUrlByOrderId(detailID()); }
