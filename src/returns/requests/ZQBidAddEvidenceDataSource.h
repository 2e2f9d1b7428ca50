#pragma once

#include "returns/models/ZQBidMediaModel.h"
#include "returns/requests/ReturnCalls.h"

#include "foundation/network/OVDataSource.h"

#include <QString>

#include <memory>

// The one supplementary evidence upload of a return already made: POST "/app/addEvidenceOrder"
// (tag 15), a multipart upload of the pictures (see ReturnCalls::attachEvidence) after the
// fields "orderId" and "loginToken". The form is one dictionary built from the order id and
// then the return's own id under the one key "orderId", so the field carries the return id.
// The verdict is result.data's "status" (ReturnCalls::verdict). Each upload carries a request id
// of its own (OVBaseRequest::changesServerState), as the application does.
//
//   auto upload = kit::make<ZQBidAddEvidenceDataSource>(asDelegate());   // the page need not keep it
//   upload->submitEvidenceWithOrderId(orderId, cancelOrderId, mediaModel);
//
// A started call keeps itself (and the pictures it uploads) until its answer. Main thread only.
class ZQBidAddEvidenceDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;

    void initSubObjects() override;
    // Sends the upload, or refuses it unsent: without the order id, the return id or an
    // access token.
    ReturnCalls::Outcome submitEvidenceWithOrderId(const QString &orderId, const QString &cancelOrderId,
                                                   const std::shared_ptr<ZQBidMediaModel> &mediaModel);
};
