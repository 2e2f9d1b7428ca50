#pragma once

#include "foundation/network/OVDataSource.h"

// The version check (tag 12). The answer's body is not read: the request layer compares the
// answer's "version" header with this build and fails an outdated one with 2002, which shows
// the update alert under its guard. Every other outcome does nothing.
//
//   auto check = kit::make<ZQBiddingUpdateAppDataSource>();
//   check->checkUpdate();
class ZQBiddingUpdateAppDataSource : public OVDataSource, public OVDataSourceDelegate {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkUpdateAppTag); }

    void checkUpdate();

    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
};
