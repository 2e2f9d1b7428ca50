#include "PushGateway.h"

#include "kit/core/Debug.h"

#include <QJsonDocument>
#include <QWebSocket>
#include <QWebSocketServer>

namespace sandbox {

namespace {
QString json(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
constexpr int kMaxToken = 256;
} // namespace

PushGateway::PushGateway(QObject *parent)
    : QObject(parent), server_(new QWebSocketServer(QStringLiteral("belvix-sandbox"), QWebSocketServer::SecureMode, this))
{
    connect(server_, &QWebSocketServer::newConnection, this, &PushGateway::accept);
}

PushGateway::~PushGateway() = default;

quint16 PushGateway::start(const QHostAddress &address, quint16 port, const QSslConfiguration &tls)
{
    if (!address.isLoopback()) return 0;
    server_->setSslConfiguration(tls);
    if (!server_->listen(address, port)) return 0;
    return server_->serverPort();
}

void PushGateway::accept()
{
    while (QWebSocket *socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        if (socket->requestUrl().path() != path()) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown path"));
            socket->deleteLater();
            continue;
        }
        clients_.append(Client{socket, QString()});
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &m) { received(socket, m); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            clients_.removeIf([socket](const Client &c) { return c.socket == socket; });
            socket->deleteLater();
        });
    }
}

void PushGateway::received(QWebSocket *socket, const QString &message)
{
    const QJsonObject o = QJsonDocument::fromJson(message.toUtf8()).object();
    const QString token = o.value(QLatin1String("register")).toString();
    if (token.isEmpty() || token.size() > kMaxToken) {
        socket->sendTextMessage(json({{"error", "expected {\"register\": \"<device token>\"}"}}));
        return;
    }
    for (Client &c : clients_) {
        if (c.socket == socket) c.token = token;
    }
    kit::debugLine(QStringLiteral("sandbox push: a device registered"));
    socket->sendTextMessage(json({{"registered", token}}));
}

int PushGateway::deliver(const QJsonObject &payload, const QStringList &tokens)
{
    int delivered = 0;
    const QString message = json({{"notification", payload}});
    for (const Client &c : clients_) {
        if (c.token.isEmpty() || (!tokens.isEmpty() && !tokens.contains(c.token))) continue;
        c.socket->sendTextMessage(message);
        ++delivered;
    }
    return delivered;
}

QStringList PushGateway::registeredTokens() const
{
    QStringList out;
    for (const Client &c : clients_) {
        if (!c.token.isEmpty() && !out.contains(c.token)) out << c.token;
    }
    return out;
}

} // namespace sandbox
