#pragma once

#include "kit/core/Guard.h"
#include "kit/net/HttpRequest.h"
#include "kit/net/HttpResponse.h"

#include <functional>
#include <memory>

namespace kit {

class HttpTransport;

// What a caller hears of one call.
struct HttpHandlers {
    // Exactly once per call, on the main thread, never from inside send(): the answer, a
    // failure, a time-out or the cancellation (NetError::Cancelled). Not called when the call's
    // guard is gone by then.
    std::function<void(const HttpResponse &)> finished{};
    // Upload progress of a POST as a fraction 0..1 (only when the size is known).
    std::function<void(double fraction)> uploadProgress{};
    // Download progress; `total` is -1 when the answer does not say its length.
    std::function<void(qint64 received, qint64 total)> downloadProgress{};
};

// One running or finished call, shared between the transport and its caller. The transport keeps
// a call alive until it has finished, so a caller that drops its handle does not stop it; to
// stop it, cancel(). All handlers are released right after the final answer, so whatever they
// capture (often the caller itself) is let go then.
//
//   auto call = transport->send(request, {.finished = [](const kit::HttpResponse &r) { … }});
//   call->cancel(); // later: finished() gets NetError::Cancelled, once
//
// Use on the main thread.
class HttpCall : public std::enable_shared_from_this<HttpCall> {
public:
    ~HttpCall();
    HttpCall(const HttpCall &) = delete;
    HttpCall &operator=(const HttpCall &) = delete;

    // Stops the call; its handler later receives NetError::Cancelled (unless it already had its
    // answer, in which case nothing happens).
    void cancel();
    bool isRunning() const;
    const HttpRequest &request() const;
    // The final outcome, once the call has finished (empty before).
    const HttpResponse &response() const;

private:
    friend class HttpTransport;
    friend class HttpTransportPrivate;
    HttpCall();
    struct State;
    std::unique_ptr<State> d;
};

using HttpCallPtr = std::shared_ptr<HttpCall>;

} // namespace kit
