/*
 * Starts paged calls: refresh ends any running call first, while load more is skipped when one
 * runs.
 */
#include "foundation/network/OVListDataSource.h"

void OVListDataSource::refresh()
{
    // Ending the old call before changing the tag makes it report its cancellation under its own
    // tag.
    endRunningCall();
    setNetworkTag(EZQNetworkRefreshTag);
    getPageWithNumber(1);
}

void OVListDataSource::loadMore()
{
    if (isExecuting()) return;
    setNetworkTag(EZQNetworkLoadMoreTag);
    getPageWithNumber(number_);
}
