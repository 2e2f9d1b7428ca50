#pragma once

#include "foundation/network/OVDataSource.h"

class ZQBiddingGlobalSetting;

// Uploads the stored remote-notification token of the installation for the signed-in merchant
// (tag 11). No delegate: nobody reads the answer, and the call runs to its end on its own.
//
//   kit::make<ZQSavePushTokenDataSource>(manager->globalSetting())->savePushToken();
class ZQSavePushTokenDataSource : public OVDataSource {
public:
    // The token is read from `globalSetting` when the upload starts.
    explicit ZQSavePushTokenDataSource(std::shared_ptr<ZQBiddingGlobalSetting> globalSetting = {});
    void initSubObjects() override { setNetworkTag(EZQNetworkSavePushTokenTag); }

    // Sends {"deviceId": token}; nothing while nobody is signed in or no token is stored.
    void savePushToken();

private:
    std::shared_ptr<ZQBiddingGlobalSetting> globalSetting_;
};
