#pragma once

// Internal to kit/net.

#include "kit/core/Timer.h"
#include "kit/net/HttpCall.h"
#include "kit/net/HttpTransport.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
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

    // The TLS configuration of calls to `host`: the extra authorities alone when they apply to
    // `host`, else Qt's default (the system's authorities). Made on first use.
    const QSslConfiguration &trust(const QString &host);
    // The contents of the extra authorities' files, already checked to hold certificates, and
    // the hosts they apply to.
    void setExtraAuthorities(QList<QByteArray> files, QStringList hosts);

    QNetworkAccessManager nam;
    HttpTransport::Limits limits;
    std::shared_ptr<Reachability> reachability;
    bool reachabilityStarted = false; // by the first failure that asks it
    std::unordered_map<HttpCall *, std::weak_ptr<HttpCall>> running;

private:
    // One timer for all calls, due at the earliest deadline among them (idle or total), so that
    // a call costs no timer of its own. Re-armed when a test has put another scheduler in place.
    QList<QByteArray> extraFiles_; // none: Qt's default trust everywhere
    QStringList extraHosts_;       // the hosts the extra authorities apply to
    std::optional<QSslConfiguration> trust_;       // with the extra authorities alone
    std::optional<QSslConfiguration> systemTrust_; // Qt's default

    Timer watchdog_;
    std::weak_ptr<Scheduler> watchScheduler_;
    double watchDue_ = 0;

    static void failLater(const HttpCallPtr &call, Error error);
    QNetworkReply *post(const HttpCallPtr &call, QNetworkRequest &request, Error *error);
    // Sends the call's request to `url`: its own address, or (as a GET) where a redirect
    // pointed. False, with the failure on its way, when it could not be sent.
    bool open(const HttpCallPtr &call, const QUrl &url);
    void connectReply(const HttpCallPtr &call, QNetworkReply *reply, bool post);
    void onFinished(const HttpCallPtr &call);
    // Fails the call when its body passes the limit (announced or received so far).
    bool refuseOversizedBody(const HttpCallPtr &call);
    // For a 3xx answer of a call that follows redirects: goes on to where it points, or ends
    // the call when the rules forbid that hop. False when the answer is the call's own.
    bool followRedirect(const HttpCallPtr &call);
    // Qt fails every call still waiting for a connection to a host with the error of one of
    // that host's connections, though they never went out on it: such a call, ended as lost
    // before any of it left, is sent again (a few times at most) when a repeat cannot harm.
    // False when the failure is the call's own.
    bool resendUnsent(const HttpCallPtr &call, int qtError);
    // Lets go of the current reply (its connections, its bytes) and sends the request to `url`.
    void reopen(const HttpCallPtr &call, const QUrl &url);
    void armWatchdog(double due);
    void onWatchdog();
    Error transportError(const HttpCallPtr &call, int qtError, const QString &detail);
};

} // namespace kit
