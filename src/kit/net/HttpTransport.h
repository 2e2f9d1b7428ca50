#pragma once

#include "kit/core/Error.h"
#include "kit/core/Guard.h"
#include "kit/core/Service.h"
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
// header fields, an idle time-out and a total time limit, a cap on answer bodies, accepted
// content types, JSON or raw bodies, status and header fields of every answer, cancellation.
// Over TLS the server's certificate and host name are always checked, against the system's
// authorities plus the extra ones given here for that host.
//
//   kit::HttpRequest r;
//   r.url = base + "/app/userinfo";
//   auto call = kit::HttpTransport::shared()->send(r, {
//       .finished = [](const kit::HttpResponse &answer) {
//           if (answer.ok()) use(answer.body); else report(answer.error);
//       }}, kit::Guard::of(weak_from_this()));
//
// Failures are kit::Error values of kNetworkErrorDomain (NetError.h). A failed answer keeps its
// status, header fields and bytes in the response. Both time limits run on
// kit::Scheduler::main(): the idle time-out starts again with every bit of upload or download
// progress, the total limit does not. A body is never read whole before it is judged: one whose
// announced length, or whose bytes so far, pass the call's limit fails at once. A lost
// connection fails the call that was on it, and no other: Qt fails every call still waiting for
// a connection to that host along with it, and those are sent again (a few times at most) where
// a repeat cannot harm: a GET, or a call that changes state and so carries its request id.
//
// Where session fields go: see HttpRequest::carriesSession. In short, a call that carries the
// user's session reaches only the address it names, never over plain http beyond loopback, and
// no call stores or sends cookies on its own.
//
// Create and use on the main thread; every handler runs there. HttpTransport::shared() is the
// process's transport (watching the internet's reachability); tests put their own in place
// with kit::test::ScopedService.
class HttpTransport : public Service<HttpTransport> {
public:
    // Limits for calls that name none of their own (HttpRequest::maxBodyBytes,
    // totalTimeoutSeconds). A limit of 0 or less is no limit.
    struct Limits {
        // Answers of API calls are a few KiB of JSON; a few MiB leaves ample room.
        qint64 maxBodyBytes = 4 * 1024 * 1024;
        // Long enough for a slow upload of evidence photos; a server that trickles a byte now
        // and then is cut off here although it never lets the idle time-out run out.
        double totalSeconds = 120;
    };

    HttpTransport();
    ~HttpTransport(); // calls still running are dropped without an answer
    HttpTransport(const HttpTransport &) = delete;
    HttpTransport &operator=(const HttpTransport &) = delete;

    // Starts a call. The handlers are dropped, never called, once `guard` is gone. A call that
    // changes state (HttpRequest::changesState) gets its request id here unless it has one.
    HttpCallPtr send(HttpRequest request, HttpHandlers handlers, Guard guard = {});

    // For calls sent from now on.
    void setLimits(const Limits &limits);
    const Limits &limits() const;

    // Trusts these certificate authorities (PEM files, possibly several certificates each, or
    // DER files), and only these, for calls sent from now on to `hosts` (names or addresses as a
    // URL gives them, compared without regard to case): a server of its own whose certificates
    // these authorities issue, such as a test server on this machine. Calls to any other host
    // are checked against the system's authorities alone, which Qt reads when a handshake first
    // needs them. Replaces the earlier list. Fails, and changes nothing, when a file cannot be
    // read or holds no certificate (see checkCertificateAuthorities()). Reads only the files.
    Error setExtraCertificateAuthorities(const QStringList &files, const QStringList &hosts);
    // Whether every file can be read and holds a certificate, PEM or DER: the error
    // setExtraCertificateAuthorities() would give (NetError::FileNotReadable or
    // NetError::SecureConnectionFailed, the path in kNetErrorDetailKey), or none. Reads only
    // the files. Any thread.
    static Error checkCertificateAuthorities(const QStringList &files);
    // The TLS configuration of calls to `host` sent now: the extra authorities alone where
    // they apply to `host`, else the system's. The app's other channels to its servers (the
    // push channel) take it too, so that every peer is checked the same way.
    QSslConfiguration sslConfiguration(const QString &host) const;

    // With a watch of the internet that says "not reachable", failures to find or reach a
    // host become NetError::NotConnected. The watch is started when a failure first asks it
    // (a started watch is current at once; starting a started one is harmless), so that a
    // transport whose calls succeed never loads the system's network information.
    void setReachability(std::shared_ptr<Reachability> internet);

    int runningCount() const;

private:
    std::unique_ptr<HttpTransportPrivate> d;
};

} // namespace kit

// The default: a transport watching the internet's reachability.
template <>
std::shared_ptr<kit::HttpTransport> kit::Service<kit::HttpTransport>::makeDefault();
