#pragma once

#include "kit/core/Error.h"
#include "kit/core/Guard.h"
#include "kit/net/HttpCall.h"
#include "kit/net/HttpRequest.h"
#include "kit/net/HttpResponse.h"

#include <QSslConfiguration>
#include <QStringList>

#include <memory>

namespace kit {

class Reachability;
class HttpTransportPrivate;

// The app's one HTTP client: GET with a query, form POST, multipart POST with upload progress,
// header fields, an idle time-out, accepted content types, JSON or raw bodies, status and header
// fields of every answer, cancellation. Over TLS the server's certificate and host name are
// always checked, against the system's authorities plus the extra ones given here.
//
//   kit::HttpRequest r;
//   r.url = base + "/app/userinfo";
//   auto call = kit::HttpTransport::shared()->send(r, {
//       .finished = [](const kit::HttpResponse &answer) {
//           if (answer.ok()) use(answer.body); else report(answer.error);
//       }}, kit::Guard::of(weak_from_this()));
//
// Failures are kit::Error values of kNetworkErrorDomain (NetError.h). A failed answer keeps its
// status, header fields and bytes in the response. The time-out runs on kit::Scheduler::main()
// and counts idle time: every bit of upload or download progress starts it again.
//
// Create and use on the main thread; every handler runs there.
class HttpTransport {
public:
    HttpTransport();
    ~HttpTransport(); // calls still running are dropped without an answer
    HttpTransport(const HttpTransport &) = delete;
    HttpTransport &operator=(const HttpTransport &) = delete;

    // The process-wide transport (made on first use, watching the internet's reachability).
    static std::shared_ptr<HttpTransport> shared();
    static void setShared(std::shared_ptr<HttpTransport> transport); // nullptr: a fresh one next time

    // Starts a call. The handlers are dropped, never called, once `guard` is gone.
    HttpCallPtr send(HttpRequest request, HttpHandlers handlers, Guard guard = {});

    // Trusts these certificate authorities (PEM files, possibly several certificates each, or
    // DER files) besides the system's, for calls sent from now on. Replaces the earlier list.
    // Fails, and changes nothing, when a file cannot be read or holds no certificate.
    Error setExtraCertificateAuthorities(const QStringList &files);
    // The TLS configuration of calls sent now (the system's authorities plus the extra ones).
    // The app's other channels to its servers (the push channel) take it too, so that every
    // peer is checked the same way.
    QSslConfiguration sslConfiguration() const;

    // With a watch of the internet that says "not reachable", failures to find or reach a
    // host become NetError::NotConnected.
    void setReachability(std::shared_ptr<Reachability> internet);

    int runningCount() const;

private:
    std::unique_ptr<HttpTransportPrivate> d;
};

} // namespace kit
