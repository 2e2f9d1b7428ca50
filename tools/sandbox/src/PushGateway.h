#pragma once

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QStringList>

class QWebSocket;
class QWebSocketServer;

namespace sandbox {

class State;

// The push gateway: a WebSocket server over TLS where each app registers its device with its
// token and its sign-in, and then receives notification payloads.
//
// Messages (JSON text frames):
//   app -> gateway  {"register": "<device token>", "userId": "…", "ppu": "…"}
//   gateway -> app  {"registered": "<device token>"}
//   gateway -> app  {"notification": {…payload…}}
// The registration is refused ({"error": "…", "reason": "…"}, then the connection is closed)
// unless "ppu" is an open sign-in of "userId" ("reason" "signIn" otherwise) and the token is
// the push token that merchant stored at sign-in or with the push-token call ("token"); a
// malformed or missing registration is refused with "request". A connection that does not
// register within kRegisterSeconds is closed. A registered device that no longer may receive
// is told why the same way and closed, as a real gateway ends a superseded session: "signIn"
// when its sign-in ended, "otherDevice" when its token was replaced (the merchant signed in on
// another device). That happens when a newer device of the same merchant registers, and when
// a notification would have gone to it.
class PushGateway : public QObject {
    Q_OBJECT
public:
    static constexpr int kRegisterSeconds = 10;

    explicit PushGateway(State &state, QObject *parent = nullptr);
    ~PushGateway() override;

    // Listens on a loopback address; 0 on failure.
    quint16 start(const QHostAddress &address, quint16 port, const QSslConfiguration &tls);
    static QString path() { return QStringLiteral("/push"); }

    // Sends `payload` to every registered device with one of `tokens` (all registered devices
    // when `tokens` is empty); returns how many got it.
    int deliver(const QJsonObject &payload, const QStringList &tokens = {});
    // Sends `payload` to the registered devices of one merchant.
    int deliverToMerchant(const QString &userId, const QJsonObject &payload);
    QStringList registeredTokens() const;
    // When the last notification was handed to a device's socket: the system's monotonic clock
    // (CLOCK_MONOTONIC, shared by every process of the machine) in nanoseconds; 0 before any.
    // Benchmarks time the way from here to the app's screen.
    qint64 lastSentAt() const { return lastSentAt_; }

private:
    struct Client {
        QWebSocket *socket;
        QString token; // empty until registered
        QString userId;
        QString ppu;
        bool ended = false; // told to go, closing
    };

    void accept();
    void received(QWebSocket *socket, const QString &message);
    void refuse(QWebSocket *socket, const QString &why, const QString &reason);
    // Ends the registered devices (of `userId`, or of every merchant when empty) that may no
    // longer receive, telling each why.
    void endStaleDevices(const QString &userId = {});
    bool stillValid(const Client &c);

    State &state_;
    QWebSocketServer *server_;
    QList<Client> clients_;
    qint64 lastSentAt_ = 0;
};

} // namespace sandbox
