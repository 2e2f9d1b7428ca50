#pragma once

#include "foundation/network/OVDataSource.h"

// Has the business server send an SMS code to a mobile number (tag 7). The answer's
// result "data" is {"status": 0 when sent, "msg": the refusal's text}. Runs to its end even
// when the screen that started it is gone.
//
//   auto ds = kit::make<ZQBiddingGetValidateCodeDataSource>(weak_from_this());
//   ds->sendValidateCodeToPhone("13800138000");
class ZQBiddingGetValidateCodeDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void sendValidateCodeToPhone(const QString &mobile);
};
