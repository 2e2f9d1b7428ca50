/*
 * Sends the foreground notice as its own delegate and handles only failures, which go to the
 * standard reaction's alert variant.
 */
#include "foundation/account/ZQBidAppEnterForegroundDataSource.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/network/ZQBiddingURLProxy.h"

void ZQBidAppEnterForegroundDataSource::appEnterForeground()
{
    // The object becomes its own delegate so that dataSourceFailed below receives the outcome; the
    // cast succeeds because the class also derives from OVDataSourceDelegate.
    setDelegate(std::dynamic_pointer_cast<OVDataSourceDelegate>(shared_from_this()));
    setNetworkTag(EZQNetworkCallPhoneTag);
    request()->setRequestMethod(1);
    request()->setAutoCancelWhenRelease(false);
    request()->setRequestURL(ZQBiddingURLProxy::appEnterForegroundActive());
    start();
}

void ZQBidAppEnterForegroundDataSource::dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
{
    Q_UNUSED(dataSource);
    StandardErrorReaction::reactWithAlert(error);
}
