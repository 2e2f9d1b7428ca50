#pragma once

// Internal to kit/net: the state of one call, shared by HttpCall and the transport.

#include "kit/net/HttpCall.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QNetworkReply;

namespace kit {

class HttpTransportPrivate;

struct HttpCall::State {
    HttpRequest request;
    HttpHandlers handlers;
    Guard guard;
    HttpResponse response;
    bool running = false;

    HttpTransportPrivate *transport = nullptr; // cleared when the transport goes first
    QPointer<QNetworkReply> reply;
    // Receiver of every connection to the reply, so that dropping it drops them all (and the
    // call references their lambdas hold).
    std::unique_ptr<QObject> context;
    QStringList tlsErrors;

    // Limits in force for this call (its own, or the transport's); 0 or less: none.
    qint64 maxBodyBytes = 0;
    double totalSeconds = 0;
    QUrl currentUrl; // the address asked last (it moves with each followed redirect)
    int redirects = 0; // redirects followed so far
    // Whether any of this hop's request has left (Qt said it was sent, or some of its body was);
    // a call that Qt ends before that never reached the server.
    bool left = false;
    int resends = 0;     // times it was sent again after Qt failed it before it left
    QByteArray received; // the body so far

    double startedAt = 0;    // monotonic seconds of the start
    double lastActivity = 0; // monotonic seconds of the start or of the last progress

    // Ends the call with `response` (once): detaches and aborts the transfer, then hands the response to the handler on a later turn of the main loop.
    static void finish(const HttpCallPtr &call, HttpResponse response);
    void noteActivity();
    // The earliest of the idle and the total deadline; negative when neither applies.
    double deadline() const;
};

} // namespace kit
