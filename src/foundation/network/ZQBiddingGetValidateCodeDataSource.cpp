/*
 * Configures the SMS-code request before start(); unlike the phone binding and change calls, it is
 * not marked as changing server state.
 */
#include "foundation/network/ZQBiddingGetValidateCodeDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"

void ZQBiddingGetValidateCodeDataSource::sendValidateCodeToPhone(const QString &mobile)
{
    setNetworkTag(EZQNetworkGetValidateCodeTag);
    request()->setAutoCancelWhenRelease(false);
    request()->setRequestURL(ZQBiddingURLProxy::sendValidateCodeToPhone(mobile));
    start();
}
