#pragma once

#include "foundation/network/OVDataSource.h"

// The business server's sign-in (tag 5) of the account the account server made current: form
// {"userId", "deviceId" (the stored push token)}, a field left out when its value is null. The
// answer's result "data" holds "companyName" and "hasValidated"; the envelope's "loginFlag" 1
// marks its "token" as the new single-device token. Its answer carries the session and is
// never cached.
//
//   kit::make<ZQLoginDataSource>(manager)->startLogin();
class ZQLoginDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkLoginTag); }

    void startLogin();
    bool mayCacheAnswers() const override { return false; }
};
