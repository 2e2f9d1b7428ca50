#include "foundation/network/OVListDataSource.h"

void OVListDataSource::refresh()
{
    setNetworkTag(EZQNetworkRefreshTag);
    getPageWithNumber(1);
}

void OVListDataSource::loadMore()
{
    setNetworkTag(EZQNetworkLoadMoreTag);
    getPageWithNumber(number_);
}
