#pragma once

// Internal to kit/net: the state of one call, shared by HttpCall and the transport.

#include "kit/net/HttpCall.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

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

    double lastActivity = 0; // monotonic seconds of the start or of the last progress

    // Ends the call with `response` (once): detaches and aborts the transfer, then hands the response to the handler on a later turn of the main loop.
    static void finish(const HttpCallPtr &call, HttpResponse response);
    void noteActivity();
};

} // namespace kit
