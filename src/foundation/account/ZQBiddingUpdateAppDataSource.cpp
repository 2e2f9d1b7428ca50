/*
 * Starts the version check as its own delegate and passes only failures to the standard reaction's
 * update handler; a successful answer is not handled here.
 */
#include "foundation/account/ZQBiddingUpdateAppDataSource.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/network/ZQBiddingURLProxy.h"

void ZQBiddingUpdateAppDataSource::checkUpdate()
{
    // Becoming its own delegate routes failures to dataSourceFailed below.
    setDelegate(std::dynamic_pointer_cast<OVDataSourceDelegate>(shared_from_this()));
    setNetworkTag(EZQNetworkUpdateAppTag);
    request()->setAutoCancelWhenRelease(false);
    request()->setRequestURL(ZQBiddingURLProxy::initializeUpDateAppVersionUrl());
    start();
}

void ZQBiddingUpdateAppDataSource::dataSourceFailed(OVDataSource *dataSource, const kit::Error &error)
{
    Q_UNUSED(dataSource);
    StandardErrorReaction::reactToUpdate(error);
}
