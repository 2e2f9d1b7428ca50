#pragma once

#include "foundation/network/OVDataSource.h"

// The user-information call (GET "/app/userinfo", tag 10): its answer's "result"."data" holds
// the merchant's "balance". The call runs to its end even when its data source is let go.
//
//   auto call = kit::make<ZQUserinfoDataSource>(weakDelegate);
//   call->currentUserinfo();
class ZQUserinfoDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;

    static constexpr qint64 kTag = 10;
    void currentUserinfo();
};
