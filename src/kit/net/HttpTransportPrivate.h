#pragma once

// Internal to kit/net.

#include "kit/core/Timer.h"
#include "kit/net/HttpCall.h"
#include "kit/net/HttpTransport.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <optional>
#include <unordered_map>

class QNetworkReply;
class QNetworkRequest;

namespace kit {

class Reachability;

class HttpTransportPrivate {
public:
    HttpTransportPrivate();
    ~HttpTransportPrivate();

    void start(const HttpCallPtr &call);
    void forget(HttpCall *call) { running.erase(call); }

    // The TLS configuration of calls that may meet TLS: the system's authorities plus the extra
    // ones. Made on first use, waiting for the worker that reads them if it has not finished.
    const QSslConfiguration &trust();
    // The contents of the extra authorities' files, already checked to hold certificates; a
    // worker starts reading them and the system's authorities at once.
    void setExtraAuthorities(QList<QByteArray> files);

    QNetworkAccessManager nam;
    HttpTransport::Limits limits;
    std::shared_ptr<Reachability> reachability;
    std::unordered_map<HttpCall *, std::weak_ptr<HttpCall>> running;

private:
    // One timer for all calls, due at the earliest deadline among them (idle or total), so that
    // a call costs no timer of its own. Re-armed when a test has put another scheduler in place.
    std::optional<QFuture<QList<QSslCertificate>>> authorities_; // none: Qt's default trust
    std::optional<QSslConfiguration> trust_;

    Timer watchdog_;
    std::weak_ptr<Scheduler> watchScheduler_;
    double watchDue_ = 0;

    static void failLater(const HttpCallPtr &call, Error error);
    QNetworkReply *post(const HttpCallPtr &call, QNetworkRequest &request, Error *error);
    void connectReply(const HttpCallPtr &call, QNetworkReply *reply, bool post);
    void onFinished(const HttpCallPtr &call);
    // Fails the call when its body passes the limit (announced or received so far).
    bool refuseOversizedBody(const HttpCallPtr &call);
    // Follows a redirect of an anonymous call to another http(s) address, or ends the call.
    void onRedirected(const HttpCallPtr &call, const QUrl &target);
    void armWatchdog(double due);
    void onWatchdog();
    Error transportError(const HttpCallPtr &call, int qtError, const QString &detail) const;
};

} // namespace kit
