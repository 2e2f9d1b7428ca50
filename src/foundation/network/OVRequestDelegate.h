#pragma once

#include "kit/core/Error.h"

class OVBaseRequest;

// What a request tells the object that made it (its data source). Every message is optional.
// All arrive on the main thread: requestWillStart() from inside start(), the others later.
class OVRequestDelegate {
public:
    virtual ~OVRequestDelegate() = default;

    virtual void requestWillStart(OVBaseRequest &request) { (void)request; }
    // An HTTP answer arrived; responseJSONObject(), responseHeaders() and
    // responseStatusCode() hold it. request.setResponseAccepted(true) lets it go to the
    // response cache.
    virtual void requestDidFinish(OVBaseRequest &request) { (void)request; }
    virtual void requestFailed(OVBaseRequest &request, const kit::Error &error)
    {
        (void)request;
        (void)error;
    }
    virtual void requestCanceled(OVBaseRequest &request) { (void)request; }
    // Upload progress of a multipart POST, 0.0 to 1.0.
    virtual void requestProgress(OVBaseRequest &request, double fraction)
    {
        (void)request;
        (void)fraction;
    }
};
