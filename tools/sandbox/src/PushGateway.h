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

// The push gateway: a WebSocket server over TLS where each app registers with its device token
// and then receives notification payloads.
//
// Messages (JSON text frames):
//   app -> gateway  {"register": "<device token>"}
//   gateway -> app  {"registered": "<device token>"}
//   gateway -> app  {"notification": {…payload…}}
// Anything else from the app is answered with {"error": "<what was wrong>"}.
class PushGateway : public QObject {
    Q_OBJECT
public:
    explicit PushGateway(QObject *parent = nullptr);
    ~PushGateway() override;

    // Listens on a loopback address; 0 on failure.
    quint16 start(const QHostAddress &address, quint16 port, const QSslConfiguration &tls);
    static QString path() { return QStringLiteral("/push"); }

    // Sends `payload` to every connection registered with one of `tokens` (all registered
    // connections when `tokens` is empty); returns how many got it.
    int deliver(const QJsonObject &payload, const QStringList &tokens = {});
    QStringList registeredTokens() const;

private:
    void accept();
    void received(QWebSocket *socket, const QString &message);

    struct Client {
        QWebSocket *socket;
        QString token;
    };
    QWebSocketServer *server_;
    QList<Client> clients_;
};

} // namespace sandbox
