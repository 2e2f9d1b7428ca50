#pragma once

// Internal to kit/net.

#include "kit/core/Scheduler.h"
#include "kit/net/HttpCall.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>

#include <unordered_map>

class QNetworkReply;

namespace kit {

class Reachability;

class HttpTransportPrivate {
public:
    HttpTransportPrivate();
    ~HttpTransportPrivate();

    void start(const HttpCallPtr &call);
    void forget(HttpCall *call) { running.erase(call); }

    QNetworkAccessManager nam;
    QSslConfiguration tls;
    std::shared_ptr<Reachability> reachability;
    std::unordered_map<HttpCall *, std::weak_ptr<HttpCall>> running;

private:
    std::shared_ptr<Scheduler> watchScheduler_;
    ScopedTimer watchdog_;
    double watchDue_ = 0;

private:
    static void failLater(const HttpCallPtr &call, Error error);
    QNetworkReply *post(const HttpCallPtr &call, QNetworkRequest &request, Error *error);
    void onFinished(const HttpCallPtr &call);
    // One timer for all calls, due at the earliest idle deadline among them, so that a call
    // costs no timer of its own.
    void armWatchdog(double due);
    void onWatchdog();
    Error transportError(const HttpCallPtr &call, int qtError, const QString &detail) const;
};

} // namespace kit
