#pragma once

#include "foundation/network/OVRequestDelegate.h"
#include "kit/net/HttpCall.h"
#include "kit/net/MultipartBody.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

// One HTTP call of the app on kit's transport: an absolute address, GET (0) or POST (1), form
// arguments, header fields, an idle time-out and, for uploads, a callback that fills a
// multipart body. It keeps the parsed answer, its header fields and its status, tells its
// delegate (the data source that made it) what happened, and hands every answer to the
// response cache once its delegate has accepted it.
//
//   auto request = std::make_shared<OVBaseRequest>(weakDataSource);
//   request->setRequestURL(ZQBiddingURLProxy::userinfo());
//   request->requestHeaderFieldValueDictionary().insert("platform", "2");
//   request->start();   // requestWillStart() now, one of the other messages later
//
// Lifetime: a started request keeps itself and its delegate alive until its answer has been
// handled, so a call whose owner let go of it is still answered and parsed. The delegate is
// otherwise held weakly. A request destroyed while its call runs cancels the call when
// autoCancelWhenRelease() is true (the default) and otherwise lets it finish unheard; either
// way nobody hears of it afterwards.
//
// A call cancelled and started over before its cancellation was heard reports only once, for
// the new call: the old call's end is not heard.
//
// Answers: the body is parsed as JSON (image answers keep their bytes); the answer's content
// type must be one of acceptedContentTypes(). Answers with a status inside the accepted
// status window reach requestDidFinish(); outside it the transport's "bad status" failure
// reaches requestFailed(). A status outside 200-299 that the window accepts but whose body is
// not JSON arrives as an answer without a body (the status is what counts then).
//
// TLS certificates and host names are always verified; an invalid certificate fails the call.
//
// Main thread only.
class OVBaseRequest : public std::enable_shared_from_this<OVBaseRequest> {
public:
    using ConstructingBodyBlock = std::function<void(kit::MultipartBody &formData)>;

    explicit OVBaseRequest(std::weak_ptr<OVRequestDelegate> delegate = {}, QString requestURL = QString(), qint64 requestMethod = 0);
    ~OVBaseRequest();
    OVBaseRequest(const OVBaseRequest &) = delete;
    OVBaseRequest &operator=(const OVBaseRequest &) = delete;

    // The content types an answer with a body may have.
    static const QStringList &acceptedContentTypes();

    // Sends the call. Does nothing (and tells nobody) without an address or while a call runs.
    void start();
    // Cancels the running call; the delegate later hears requestCanceled().
    void cancel();
    bool isExecuting() const;
    // Handles `response` as the answer of a call: parsed body, status and header fields, the
    // delegate's message and the response cache, exactly as for an answer the transport hands
    // over. For answers made in-process (tests, fuzzing); it sends nothing.
    void takeResponse(const kit::HttpResponse &response) { handleResponse(response, delegate_.lock()); }

    std::shared_ptr<OVRequestDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<OVRequestDelegate> delegate) { delegate_ = std::move(delegate); }

    QString requestURL() const { return requestURL_; }
    void setRequestURL(const QString &url) { requestURL_ = url; }
    qint64 requestMethod() const { return requestMethod_; }
    void setRequestMethod(qint64 method) { requestMethod_ = method; }
    double requestTimeoutInterval() const { return requestTimeoutInterval_; }
    void setRequestTimeoutInterval(double seconds) { requestTimeoutInterval_ = seconds; }
    QVariantMap &requestArgument() { return requestArgument_; }
    const QVariantMap &requestArgument() const { return requestArgument_; }
    void setRequestArgument(const QVariantMap &arguments) { requestArgument_ = arguments; }
    // Header fields to send; entries whose key or value is not a text are skipped.
    QVariantMap &requestHeaderFieldValueDictionary() { return requestHeaderFieldValueDictionary_; }
    const QVariantMap &requestHeaderFieldValueDictionary() const { return requestHeaderFieldValueDictionary_; }
    ConstructingBodyBlock constructingBodyBlock() const { return constructingBodyBlock_; }
    void setConstructingBodyBlock(ConstructingBodyBlock block) { constructingBodyBlock_ = std::move(block); }
    bool autoCancelWhenRelease() const { return autoCancelWhenRelease_; }
    void setAutoCancelWhenRelease(bool on) { autoCancelWhenRelease_ = on; }
    // Whether the call changes the server's state (a grab, an upload, a phone binding, a call
    // report, a sign-out). Each start of such a call then carries a request id of its own,
    // the same on every repeat the network layer makes of it (kit::HttpRequest::changesState),
    // so that a repeat is answered like the first and served once. Off by default.
    bool changesServerState() const { return changesServerState_; }
    void setChangesServerState(bool on) { changesServerState_ = on; }

    // The HTTP statuses that count as an answer (inclusive); 200-299 by default.
    void setAcceptedStatusRange(int lowest, int highest);
    int lowestAcceptedStatus() const { return lowestStatus_; }
    int highestAcceptedStatus() const { return highestStatus_; }

    // The call of the last start (null before the first).
    kit::HttpCallPtr requestOperation() const { return requestOperation_; }
    // The parsed body of the last answer: a dictionary or list, the bytes of an image answer,
    // or absent (no body, and after every failure).
    QVariant responseJSONObject() const { return responseJSONObject_; }
    // The header fields of the last HTTP answer (name as received -> text); kept when a later
    // call ends without one.
    QVariantMap responseHeaders() const { return responseHeaders_; }
    // The HTTP status of the last call's answer; -1 while it runs or when none arrived.
    qint64 responseStatusCode() const { return responseStatusCode_; }

    // Without the server's own time, how far this machine's clock may be taken to run ahead of
    // the server's (seconds).
    static constexpr qint64 kUnknownServerClockMargin = 600;
    // How far the clock that dates an answer (the front server's) may be taken to run ahead of
    // the one that stamps the rows (the server behind it), rounding of whole seconds included
    // (seconds). Asking from a minute earlier costs little: rows come again and are stored by
    // their key.
    static constexpr qint64 kServerClocksMargin = 60;
    // A time, by the server's clock, no later than when the server read the last call that was
    // answered: what an incremental sync asks from next time, so that no change the answer
    // could not hold is missed, whatever this machine's clock says. It is the answer's "Date"
    // less the whole time from sending to the answer (the server read the call no earlier) and
    // kServerClocksMargin (the date has whole seconds, and the server that dates answers need
    // not be the one that stamps rows). Without a "Date" it is the time the call was sent by
    // this machine's clock less kUnknownServerClockMargin, which holds for a clock no further
    // ahead than that. Invalid before an answer.
    QDateTime serverTimeAtSend() const;

    // Set by the delegate while it handles requestDidFinish(): the answer passed its checks and
    // may go to the response cache. Every answer starts out not accepted, and one that nobody
    // accepted (no delegate, a rejected envelope, a sign-in answer) is never stored.
    void setResponseAccepted(bool accepted) { responseAccepted_ = accepted; }
    bool isResponseAccepted() const { return responseAccepted_; }

private:
    void handleResponse(const kit::HttpResponse &response, const std::shared_ptr<OVRequestDelegate> &keptDelegate);

    kit::HttpCallPtr requestOperation_;
    quint64 calls_ = 0; // calls started so far; the latest is the one that reports
    QVariant responseJSONObject_;
    QVariantMap responseHeaders_;
    qint64 responseStatusCode_ = -1;
    bool responseAccepted_ = false;
    // The last call's start and answer (kit::Clock), and its answer's "Date".
    QDateTime sentAt_;
    double sentSeconds_ = 0;
    double answeredSeconds_ = -1; // -1: no answer yet
    QDateTime responseDate_;
    std::weak_ptr<OVRequestDelegate> delegate_;
    QString requestURL_;
    double requestTimeoutInterval_ = 30.0;
    QVariantMap requestArgument_;
    qint64 requestMethod_ = 0;
    QVariantMap requestHeaderFieldValueDictionary_;
    ConstructingBodyBlock constructingBodyBlock_;
    bool autoCancelWhenRelease_ = true;
    bool changesServerState_ = false;
    int lowestStatus_ = 200;
    int highestStatus_ = 299;
};
