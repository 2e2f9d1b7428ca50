#pragma once

#include "foundation/network/OVDataSource.h"

// Tells the business server that the app came back to the foreground (tag 17). The answer is
// not read; failures get the standard reaction's alert variant (so without network the
// no-network alert shows).
//
//   kit::make<ZQBidAppEnterForegroundDataSource>()->appEnterForeground();
class ZQBidAppEnterForegroundDataSource : public OVDataSource, public OVDataSourceDelegate {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkCallPhoneTag); }

    void appEnterForeground();

    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
};
