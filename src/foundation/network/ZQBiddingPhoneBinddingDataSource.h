#pragma once

#include "foundation/network/OVDataSource.h"

// Binds the first mobile number to the account with the SMS code sent to it (tag 8). The
// answer's result "data" is {"status": 0 when bound, "msg"}. Runs to its end even when the
// screen that started it is gone. Every start carries a request id of its own
// (OVBaseRequest::changesServerState).
//
//   auto ds = kit::make<ZQBiddingPhoneBinddingDataSource>(weak_from_this());
//   ds->postWithPhone("13800138000", "123456");
class ZQBiddingPhoneBinddingDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void postWithPhone(const QString &mobile, const QString &validateCode);
};
