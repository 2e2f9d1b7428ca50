#pragma once

#include "kit/core/Error.h"
#include "kit/core/Timer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QJsonObject;
class QWebSocket;

namespace kit {

// The channel from the push gateway: a WebSocket over TLS that stays open while the app is
// signed in and hands each notification to PushCenter::deliver().
//
//   PushChannel channel([](const QVariantMap &payload) { center->deliver(payload); });
//   kit::Error e = channel.start({.gateway = QUrl("wss://push.example/push"),
//                                 .deviceToken = token, .userId = "10001", .ppu = ppu});
//   …
//   channel.stop(); // on sign-out
//
// Authentication. The gateway's certificate and host name are verified with the TLS
// configuration of the app's HTTP transport for the gateway's host (HttpTransport::
// sslConfiguration(): the system's authorities plus the ones the server settings add for that
// host), so the gateway is checked like every other server; a certificate that fails is never
// accepted. Over that connection the device identifies itself with its token and its sign-in,
// in the first message:
//   app -> gateway  {"register": "<token, hex>", "userId": "…", "ppu": "…"}
//   gateway -> app  {"registered": "<token, hex>"}     or {"error": "…", "reason": "…"} and the end
//   gateway -> app  {"notification": {…payload…}}
//   gateway -> app  {"error": "…", "reason": "…"} and the end, also once open
// Only a "registered" that names this channel's own token opens it, and only notifications
// that come after it are delivered; messages above kMaxMessageBytes are refused by the socket.
// Two reasons end the channel for good, before or after it opened, because trying again
// cannot help: "signIn", the gateway no longer knows the sign-in (PushSignInRefused), and
// "otherDevice", the merchant signed in on another device, which took the notifications over
// (PushSignedInElsewhere). The channel then stops and its owner signs out.
//
// After any other refusal, a failure or a loss it connects again after a wait that doubles
// from kFirstRetrySeconds up to kLongestRetrySeconds. The wait goes back to the first only
// once a connection has proved itself: it stayed open kStableSeconds or delivered a
// notification; a gateway that registers and drops at once is tried ever more slowly. An
// attempt that is not registered within kConnectSeconds is given up. While open it pings the
// gateway every kKeepAliveSeconds and counts the connection lost when a ping is still
// unanswered at the next one, so a connection that died silently does not hold notifications
// back. Waits run on kit's main scheduler. Main thread only.
class PushChannel : public QObject {
    Q_OBJECT
public:
    enum class State {
        Stopped,    // not started, or stopped
        Connecting, // an attempt is under way
        Open,       // registered: notifications arrive
        Waiting,    // for the next attempt, after retryDelay() seconds
    };
    Q_ENUM(State)

    struct Credentials {
        QUrl gateway;           // wss://host:port/path
        QByteArray deviceToken; // the raw token bytes
        QString userId;
        QString ppu; // the sign-in value; never written to a debug line
        bool operator==(const Credentials &) const = default;
    };

    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kLongestRetrySeconds = 60;
    static constexpr double kConnectSeconds = 30;
    static constexpr double kKeepAliveSeconds = 60;
    static constexpr double kStableSeconds = 30;
    static constexpr qint64 kMaxMessageBytes = 256 * 1024;

    explicit PushChannel(std::function<void(const QVariantMap &payload)> deliver, QObject *parent = nullptr);
    ~PushChannel() override;

    // Starts (or restarts, with new credentials) the channel; a channel open or opening with the
    // same credentials stays as it is. Fails, leaving it stopped, for a
    // gateway that is not a wss:// address with a host, an empty token, or no sign-in.
    Error start(Credentials credentials);
    void stop();

    State state() const { return state_; }
    // Why the last attempt or connection ended (no error while it is open); PushSignInRefused
    // or PushSignedInElsewhere when it stopped by itself.
    Error lastError() const { return lastError_; }
    // The wait before the next attempt, while Waiting.
    double retryDelay() const { return retryDelay_; }
    // True while a keep-alive ping waits for the gateway's answer.
    bool isKeepAlivePending() const { return pingUnanswered_; }

signals:
    void stateChanged(kit::PushChannel::State state);

private:
    void connectNow();
    void onConnected();
    void onMessage(const QString &message);
    void keepAlive();
    void lost(QWebSocket *socket, Error why);
    void refused(const QJsonObject &answer);
    void setState(State state);
    void dropSocket();

    std::function<void(const QVariantMap &)> deliver_;
    Credentials credentials_;
    State state_ = State::Stopped;
    Error lastError_;
    double retryDelay_ = kFirstRetrySeconds;
    double nextDelay_ = kFirstRetrySeconds;
    QPointer<QWebSocket> socket_;
    Timer retry_;
    Timer connectDeadline_;
    Timer keepAlive_;
    Timer stable_;
    bool pingUnanswered_ = false;
};

} // namespace kit
