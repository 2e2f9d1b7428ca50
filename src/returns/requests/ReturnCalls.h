#pragma once

#include "returns/models/ZQBidMediaModelItem.h"

#include "foundation/network/OVBaseRequest.h"

#include <QList>
#include <QVariant>

#include <memory>
#include <optional>

// What the three return calls share: the form's access token, the evidence files of the two
// uploads, the refusal of a call whose form cannot be built, and how their answers read.
//
//   if (const auto refusal = ZQBidCancelSubmitDataSource::check(orderId); refusal != ReturnCalls::Sent) …
//   const auto verdict = ReturnCalls::verdict(dataSource->data());   // nullopt: no result.data
//   if (verdict && *verdict == 0) … accepted …
//
// Main thread only.
class ReturnCalls {
public:
    ReturnCalls() = delete;

    // Why a return call went out or not. A call whose form would lack a value is refused
    // before anything is sent: an order id, the return's own id (the evidence upload), or the
    // signed-in merchant's access token.
    enum Outcome { Sent, MissingOrderId, MissingReturnId, MissingToken };

    // The signed-in merchant's access token ("loginToken" of the uploads), read now; empty when
    // there is none.
    static QString accessToken();
    // Makes `request` a multipart upload of `items`' files after its form fields: part
    // "image<i>" for item i (from 1) whose file path is not empty, a number left out with its
    // item; a file that cannot be read adds no part. The request holds the items until it is
    // gone, so their files stay while the upload reads them. Nothing for an empty list (the
    // request stays a URL-encoded form).
    static void attachEvidence(OVBaseRequest &request, const QList<std::shared_ptr<ZQBidMediaModelItem>> &items);

    // A field of an answer as text: "" for absent, null and "<null>", else its "%@" form.
    static QString text(const QVariant &value);
    // The answer's "data" (absent when the answer has none, or it is no dictionary).
    static QVariant resultData(const QVariant &result);
    // The verdict of an upload: "status" of result.data as an integer (a missing or null
    // status is 0, accepted); nullopt without result.data.
    static std::optional<qint64> verdict(const QVariant &result);
};
