#pragma once

#include "foundation/network/OVDataSource.h"

// Replaces the bound mobile number by another (tag 9), confirmed with the SMS code sent to
// the current number. The answer's result "data" is {"status": 0 when changed, "msg"}. Runs
// to its end even when the screen that started it is gone. Every start carries a request id
// of its own (OVBaseRequest::changesServerState).
//
//   auto ds = kit::make<ZQBidUpdatePhoneDataSource>(weak_from_this());
//   ds->postWithNewPhone("13900139000", "13800138000", "123456");
class ZQBidUpdatePhoneDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void postWithNewPhone(const QString &newPhone, const QString &currentPhone, const QString &validateCode);
};
