#pragma once

#include "foundation/network/OVDataSource.h"

// Uploads the stored remote-notification token of the installation for the signed-in merchant
// (tag 11). No delegate: nobody reads the answer, and the call runs to its end on its own.
//
//   kit::make<ZQSavePushTokenDataSource>()->savePushToken();
class ZQSavePushTokenDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkSavePushTokenTag); }

    // Sends {"deviceId": token}; nothing while nobody is signed in or no token is stored.
    void savePushToken();
};
