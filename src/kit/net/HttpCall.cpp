/*
 * Runs the life of one call: cancelling it, the deadline the transport's watchdog checks, and the
 * single path by which a call ends. finish() is the only place here that stops a running call. It
 * unregisters the call from its transport, detaches and aborts the reply, drops the receiver of
 * the reply's connections, and posts the finished handler to a later turn of the main loop. The
 * destructor only releases a reply or a transport registration that is still there.
 */
#include "kit/net/HttpCall.h"

#include "kit/core/Clock.h"
#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/net/HttpCallState.h"
#include "kit/net/HttpTransportPrivate.h"
#include "kit/net/NetError.h"

#include <QNetworkReply>

namespace kit {

HttpCall::HttpCall() : d(std::make_unique<State>()) {}

HttpCall::~HttpCall()
{
    // Unregisters from a transport that still knows the call, then cuts the reply's connections
    // before aborting it, so the abort cannot reach a slot of a dying call.
    if (d->transport) d->transport->forget(this);
    if (d->reply) {
        QObject::disconnect(d->reply, nullptr, d->context.get(), nullptr);
        d->reply->abort();
        d->reply->deleteLater();
    }
}

void HttpCall::cancel()
{
    // After the answer this does nothing, so the handler never gets a second outcome.
    if (!d->running) return;
    HttpResponse cancelled;
    cancelled.error = networkError(NetError::Cancelled);
    // The handler runs on a later turn of the main loop, never inside cancel().
    State::finish(shared_from_this(), std::move(cancelled));
}

bool HttpCall::isRunning() const { return d->running; }
const HttpRequest &HttpCall::request() const { return d->request; }
const HttpResponse &HttpCall::response() const { return d->response; }

void HttpCall::State::noteActivity() { lastActivity = Clock::shared()->monotonicSeconds(); }

double HttpCall::State::deadline() const
{
    // Example: timeoutSeconds 30, lastActivity 100, totalSeconds 20, startedAt 95: the idle due is
    // 130 and the total due is 115, so 115 is returned; with both limits at 0 the result is -1.
    double due = -1;
    if (request.timeoutSeconds > 0) due = lastActivity + request.timeoutSeconds;
    if (totalSeconds > 0 && (due < 0 || startedAt + totalSeconds < due)) due = startedAt + totalSeconds;
    return due;
}

void HttpCall::State::finish(const HttpCallPtr &call, HttpResponse response)
{
    State &s = *call->d;
    // A second finish, from a late signal or a cancel, is dropped here.
    if (!s.running) return;
    s.running = false;
    if (s.transport) s.transport->forget(call.get());
    s.transport = nullptr;
    if (QNetworkReply *reply = s.reply) {
        QObject::disconnect(reply, nullptr, s.context.get(), nullptr);
        if (reply->isRunning()) reply->abort();
        reply->deleteLater();
    }
    s.reply = nullptr;
    // This is deleteLater rather than delete because finish can run inside a slot whose receiver
    // is this very context.
    if (s.context) s.context.release()->deleteLater();
    s.received = QByteArray(); // a refused body goes now, not with the call

    // A URL the error already carries is kept; otherwise the redacted request URL is added.
    if (response.error.isSet() && !response.error.userInfo.contains(kNetErrorUrlKey))
        response.error.userInfo.insert(kNetErrorUrlKey, redactedText(s.request.url));
    s.response = std::move(response);
    // Let go of everything the handlers captured once the answer is handed over.
    auto finished = std::move(s.handlers.finished);
    s.handlers = HttpHandlers{};
    // The guard is copied out of the state and checked only when the task runs, so an owner that
    // went away in between gets no call.
    Guard guard = s.guard;
    dispatchMain([call, finished = std::move(finished), guard]() {
        if (finished && guard.alive()) finished(call->d->response);
    });
}

} // namespace kit
