/*
 * Sends a new return under the submit-cancel tag: the order id, chosen reason, description and
 * access token as form fields, then the picked photos as file parts.
 */
#include "returns/requests/ZQBidCancelSubmitDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/tools/OVCommonTools.h"

void ZQBidCancelSubmitDataSource::initSubObjects()
{
    OVDataSource::initSubObjects();
    setNetworkTag(EZQNetworkSubmitCancelTag);
}

ReturnCalls::Outcome ZQBidCancelSubmitDataSource::submitCancelWithOrderId(const QString &orderId, const QString &cancelReasonId,
                                                                          const QString &reasonDetail,
                                                                          const std::shared_ptr<ZQBidMediaModel> &mediaModel)
{
    // Only the order id and the token are checked; an empty reason id or description still goes
    // out.
    if (OVCommonTools::isEmptyString(orderId)) return ReturnCalls::MissingOrderId;
    const QString token = ReturnCalls::accessToken();
    if (OVCommonTools::isEmptyString(token)) return ReturnCalls::MissingToken;
    request()->setRequestMethod(1);
    request()->setChangesServerState(true);
    request()->setRequestURL(ZQBiddingURLProxy::submitCancelOrder());
    // Each key here is distinct, unlike in the evidence upload, so all four fields are sent.
    request()->setRequestArgument({
        {QStringLiteral("orderId"), orderId},
        {QStringLiteral("cancelReasons"), cancelReasonId},
        {QStringLiteral("detailDesc"), reasonDetail},
        {QStringLiteral("loginToken"), token},
    });
    // Without a model or photos, the body stays a plain form.
    ReturnCalls::attachEvidence(*request(), mediaModel ? mediaModel->source() : QList<std::shared_ptr<ZQBidMediaModelItem>>());
    start();
    return ReturnCalls::Sent;
}
