/*
 * Runs one HTTP call on kit's transport and routes its end to a weakly held delegate. start()
 * copies the request's settings into a kit::HttpRequest, numbers the call and sends it with a
 * handler that keeps the request and its delegate alive. handleResponse records status, header
 * fields, date and timing, and turns tolerated parse failures into answers without a body. It then
 * tells the delegate, if any, of a finish, a cancellation or a failure. A finished answer reaches
 * the response cache only after the delegate marks it accepted.
 */
#include "foundation/network/OVBaseRequest.h"

#include "foundation/network/OVRequestCache.h"
#include "kit/core/Clock.h"
#include "kit/core/Debug.h"
#include "kit/core/Guard.h"
#include "kit/core/Values.h"
#include "kit/net/HttpTransport.h"
#include "kit/net/NetError.h"

#include <algorithm>
#include <cmath>

OVBaseRequest::OVBaseRequest(std::weak_ptr<OVRequestDelegate> delegate, QString requestURL, qint64 requestMethod)
    : delegate_(std::move(delegate)), requestURL_(std::move(requestURL)), requestMethod_(requestMethod)
{
}

OVBaseRequest::~OVBaseRequest()
{
    delegate_.reset();
    if (autoCancelWhenRelease_ && requestOperation_) requestOperation_->cancel();
}

const QStringList &OVBaseRequest::acceptedContentTypes()
{
    static const QStringList types = {
        QStringLiteral("application/json"), QStringLiteral("text/json"), QStringLiteral("text/javascript"),
        QStringLiteral("text/html"),        QStringLiteral("image/jpeg"), QStringLiteral("text/plain"),
    };
    return types;
}

void OVBaseRequest::setAcceptedStatusRange(int lowest, int highest)
{
    lowestStatus_ = lowest;
    highestStatus_ = highest;
}

bool OVBaseRequest::isExecuting() const { return requestOperation_ && requestOperation_->isRunning(); }

void OVBaseRequest::cancel()
{
    if (requestOperation_) requestOperation_->cancel();
}

void OVBaseRequest::start()
{
    if (requestURL_.isEmpty() || isExecuting()) return;
    // Alive until the answer is handled, together with the delegate that will hear of it.
    const std::shared_ptr<OVBaseRequest> self = weak_from_this().lock();
    // Fails for a request not owned by a shared_ptr, since weak_from_this then has no owner to
    // lock.
    if (!self) {
        kit::debugLine(QStringLiteral("a request must be owned by a shared_ptr to start"));
        return;
    }
    if (kit::isDebugEnabled()) {
        kit::debugLine(QStringLiteral("Connect to url :  %1 paragram: %2")
                           .arg(kit::redactedText(requestURL_), kit::describe(kit::redacted(requestArgument_))));
    }

    const std::shared_ptr<OVRequestDelegate> keptDelegate = delegate_.lock();
    if (keptDelegate) keptDelegate->requestWillStart(*this);

    kit::HttpRequest r;
    r.url = requestURL_;
    // Any method value other than 1 is sent as GET.
    r.method = requestMethod_ == 1 ? kit::HttpRequest::Method::Post : kit::HttpRequest::Method::Get;
    r.arguments = requestArgument_;
    r.timeoutSeconds = requestTimeoutInterval_;
    r.acceptedContentTypes = acceptedContentTypes();
    r.responseBody = kit::ResponseBody::JsonUnlessImage;
    r.minStatus = lowestStatus_;
    r.maxStatus = highestStatus_;
    r.changesState = changesServerState_;
    for (auto it = requestHeaderFieldValueDictionary_.cbegin(); it != requestHeaderFieldValueDictionary_.cend(); ++it) {
        if (!kit::isString(it.value())) {
            kit::debugLine(QStringLiteral(" key 和 value 都必须是字符串类型变量"));
            continue;
        }
        r.setHeader(it.key(), it.value().toString());
    }
    // A body callback is ignored for GET; for POST it fills a multipart body that goes with the
    // call.
    const bool multipart = r.method == kit::HttpRequest::Method::Post && constructingBodyBlock_;
    if (multipart) {
        kit::MultipartBody body;
        constructingBodyBlock_(body);
        r.multipart = std::move(body);
    }

    kit::HttpHandlers handlers;
    // Numbered before sending, so a cancelled call that ends after a restart stays silent: call 1
    // cancelled, call 2 started, call 1's end carries 1 against calls_ 2 and is dropped.
    const quint64 call = ++calls_;
    handlers.finished = [self, keptDelegate, call](const kit::HttpResponse &answer) {
        // An earlier call (cancelled, then started over before its end was heard) tells nothing:
        // only the latest call of a request reports, under what its caller set up for it.
        if (call == self->calls_) self->handleResponse(answer, keptDelegate);
    };
    if (multipart) {
        handlers.uploadProgress = kit::guard(std::weak_ptr<OVBaseRequest>(self), [request = self.get()](double fraction) {
            kit::debugLine(QStringLiteral("Progress… %1").arg(fraction, 0, 'f', 6));
            if (auto delegate = request->delegate_.lock()) delegate->requestProgress(*request, fraction);
        });
    }
    // Reset before sending so that status, timing and serverTimeAtSend describe only this call
    // until its answer arrives.
    responseStatusCode_ = -1;
    sentAt_ = kit::Clock::shared()->now();
    sentSeconds_ = kit::Clock::shared()->monotonicSeconds();
    answeredSeconds_ = -1;
    requestOperation_ = kit::HttpTransport::shared()->send(std::move(r), std::move(handlers));
}

QDateTime OVBaseRequest::serverTimeAtSend() const
{
    if (answeredSeconds_ < 0) return {};
    if (responseDate_.isValid()) {
        // Example: sent at monotonic 100.2 s, answered at 101.5 s, with Date 12:00:10, gives a
        // trip of ceil(1.3) = 2 s and a result of 12:00:10 less 62 s, 11:59:08.
        const qint64 trip = qint64(std::ceil(std::max(0.0, answeredSeconds_ - sentSeconds_)));
        return responseDate_.addSecs(-trip - kServerClocksMargin);
    }
    return sentAt_.addSecs(-kUnknownServerClockMargin);
}

void OVBaseRequest::handleResponse(const kit::HttpResponse &response, const std::shared_ptr<OVRequestDelegate> &keptDelegate)
{
    Q_UNUSED(keptDelegate); // held only so that the delegate outlives this call
    // A negative status means no HTTP answer arrived, so headers, date and answer time keep their
    // previous values.
    const bool httpAnswer = response.statusCode >= 0;
    responseStatusCode_ = response.statusCode;
    if (httpAnswer) {
        responseHeaders_ = response.headers;
        responseDate_ = response.date();
        answeredSeconds_ = kit::Clock::shared()->monotonicSeconds();
        // An answer made in-process (takeResponse) without a call: sent as it came.
        if (!sentAt_.isValid()) {
            sentAt_ = kit::Clock::shared()->now();
            sentSeconds_ = answeredSeconds_;
        }
    }

    kit::Error error = response.error;
    QVariant body = response.body;
    // An error status that the window lets through counts by its status alone: a proxy's HTML
    // page for a 502 is an answer without a body, not an unparsable one.
    const bool outside2xx = response.statusCode < 200 || response.statusCode > 299;
    // Example: with a window of 100-599, a 502 whose HTML body fails parsing or the content-type
    // check reaches the delegate as a finished answer with status 502 and no body.
    if (error.isSet() && httpAnswer && outside2xx && error.domain == kit::kNetworkErrorDomain
        && (error.code == kit::NetError::CannotParseResponse || error.code == kit::NetError::UnacceptableContentType)) {
        error = kit::Error();
        body = QVariant();
    }

    const std::shared_ptr<OVRequestDelegate> delegate = delegate_.lock();
    if (!error.isSet()) {
        responseJSONObject_ = body;
        // Cleared before the delegate runs, so only its own setResponseAccepted(true) during
        // requestDidFinish sends this answer to the cache.
        responseAccepted_ = false;
        if (delegate) delegate->requestDidFinish(*this);
        if (responseAccepted_) OVRequestCache::sharedCache()->storeResponseForRequest(*this, 0);
        return;
    }
    responseJSONObject_ = QVariant();
    if (!delegate) return;
    // A cancellation is told apart by the response itself, not by the error's domain or code.
    if (response.cancelled()) delegate->requestCanceled(*this);
    else delegate->requestFailed(*this, error);
}
