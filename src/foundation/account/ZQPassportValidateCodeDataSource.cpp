#include "foundation/account/ZQPassportValidateCodeDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"

void ZQPassportValidateCodeDataSource::createRequest()
{
    OVDataSource::createRequest();
    request()->setAutoCancelWhenRelease(false);
}

void ZQPassportValidateCodeDataSource::passportValidateCode(const QString &vcodeKey)
{
    setNetworkTag(EZQNetworkPassportValidCodeTag);
    request()->setRequestMethod(0);
    request()->setRequestURL(ZQBiddingURLProxy::passportValidcodeWithVcodekey(vcodeKey));
    start();
}
