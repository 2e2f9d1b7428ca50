#pragma once

#include "foundation/network/OVDataSource.h"

// The initial configuration (tag 1): the merchant's membership state, the bound phone and the
// incremental-pull switch. Its own delegate: the answer updates the signed-in record and the
// global settings; failures get the standard reaction's alert variant.
//
//   kit::make<ZQBidInitAppDataSource>()->initAppConfig(); // start and forget
class ZQBidInitAppDataSource : public OVDataSource, public OVDataSourceDelegate {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkInitAppTag); }

    void initAppConfig();

    // Applies an answer's result "data" (only while a merchant is signed in). Each part that
    // is missing or of the wrong shape is skipped.
    static void applyConfig(const QVariant &config);

    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
};
