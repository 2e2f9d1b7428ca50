/*
 * Sends the supplementary evidence upload as a multipart form under the add-evidence tag. It
 * refuses the call first when a needed value is missing.
 */
#include "returns/requests/ZQBidAddEvidenceDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/tools/OVCommonTools.h"

void ZQBidAddEvidenceDataSource::initSubObjects()
{
    OVDataSource::initSubObjects();
    // The tag lets the page tell this answer from the information answer.
    setNetworkTag(EZQNetworkAddEvidenceTag);
}

ReturnCalls::Outcome ZQBidAddEvidenceDataSource::submitEvidenceWithOrderId(const QString &orderId, const QString &cancelOrderId,
                                                                           const std::shared_ptr<ZQBidMediaModel> &mediaModel)
{
    // The checks run in this order, so a missing order id is reported even when the return id is
    // missing too. A refused call sets nothing on the request and sends nothing.
    if (OVCommonTools::isEmptyString(orderId)) return ReturnCalls::MissingOrderId;
    if (OVCommonTools::isEmptyString(cancelOrderId)) return ReturnCalls::MissingReturnId;
    const QString token = ReturnCalls::accessToken();
    if (OVCommonTools::isEmptyString(token)) return ReturnCalls::MissingToken;
    request()->setRequestMethod(1);
    request()->setChangesServerState(true);
    request()->setRequestURL(ZQBiddingURLProxy::addEvidenceForCancel());
    QVariantMap form;
    form.insert(QStringLiteral("orderId"), orderId);
    form.insert(QStringLiteral("orderId"), cancelOrderId); // one key: the return id stays
    form.insert(QStringLiteral("loginToken"), token);
    request()->setRequestArgument(form);
    // A null model uploads no pictures: the empty list keeps the form URL-encoded.
    ReturnCalls::attachEvidence(*request(), mediaModel ? mediaModel->source() : QList<std::shared_ptr<ZQBidMediaModelItem>>());
    start();
    // Sent means the call has started; its answer reaches the delegate later.
    return ReturnCalls::Sent;
}
