#pragma once

#include "returns/models/ZQBidMediaModel.h"
#include "returns/requests/ReturnCalls.h"

#include "foundation/network/OVDataSource.h"

#include <QString>

#include <memory>

// The return application: POST "/app/submitCancelOrder" (tag 14) with "orderId",
// "cancelReasons" (the one reason's id), "detailDesc" (as given: the page sends it
// percent-escaped) and "loginToken" (the signed-in merchant's access token, never in the
// address); with evidence a multipart upload whose file parts follow those fields (see
// ReturnCalls::attachEvidence), without one a URL-encoded form. The verdict is result.data's
// "status" (ReturnCalls::verdict). Each application carries a request id of its own
// (OVBaseRequest::changesServerState): a repeat the network layer sends after a lost answer gets
// the server's first answer, not a refusal of a second application.
//
//   auto submit = kit::make<ZQBidCancelSubmitDataSource>(asDelegate());   // the page need not keep it
//   if (submit->submitCancelWithOrderId(orderId, reasonId, escaped, mediaModel) != ReturnCalls::Sent) …
//
// A started call keeps itself (and the pictures it uploads) until its answer; upload progress
// reaches the delegate's dataSourceProgress(). Main thread only.
class ZQBidCancelSubmitDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;

    void initSubObjects() override;
    // Sends the application, or refuses it unsent: without an order id or an access token.
    ReturnCalls::Outcome submitCancelWithOrderId(const QString &orderId, const QString &cancelReasonId,
                                                 const QString &reasonDetail, const std::shared_ptr<ZQBidMediaModel> &mediaModel);
};
