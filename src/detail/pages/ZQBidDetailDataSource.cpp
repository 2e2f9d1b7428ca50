/*
 * Builds the bid detail address from the detail id on every load.
 */
#include "detail/pages/ZQBidDetailDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"

QString ZQBidDetailDataSource::loadRequestURL() const { return ZQBiddingURLProxy::bidDetailUrlByBidId(detailID()); }
