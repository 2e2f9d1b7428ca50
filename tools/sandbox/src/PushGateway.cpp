#include "PushGateway.h"

#include "State.h"

#include "kit/core/Debug.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <ctime>

namespace sandbox {

namespace {
QString json(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
constexpr int kMaxToken = 256;

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

PushGateway::PushGateway(State &state, QObject *parent)
    : QObject(parent), state_(state),
      server_(new QWebSocketServer(QStringLiteral("belvix-sandbox"), QWebSocketServer::SecureMode, this))
{
    connect(server_, &QWebSocketServer::newConnection, this, &PushGateway::accept);
}

PushGateway::~PushGateway() = default;

quint16 PushGateway::start(const QHostAddress &address, quint16 port, const QSslConfiguration &tls)
{
    if (!address.isLoopback()) return 0;
    server_->setSslConfiguration(tls);
    if (!server_->listen(address, port)) return 0;
    // A gateway sends each notification as it is told. Without this (the connections take it
    // from the listening socket), a notification written while the device has not acknowledged
    // the one before (the registration reply, say) waits for that acknowledgement, which the
    // device may hold back by up to 40 ms.
    const int on = 1;
    if (::setsockopt(int(server_->socketDescriptor()), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        kit::debugLine(QStringLiteral("sandbox push: notifications may be held back (TCP_NODELAY refused)"));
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
        clients_.append(Client{socket, {}, {}, {}, false});
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &m) { received(socket, m); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            clients_.removeIf([socket](const Client &c) { return c.socket == socket; });
            socket->deleteLater();
        });
        QTimer::singleShot(kRegisterSeconds * 1000, socket, [this, socket] {
            for (const Client &c : clients_) {
                if (c.socket == socket && c.token.isEmpty() && !c.ended) refuse(socket, QStringLiteral("no registration in time"), QStringLiteral("request"));
            }
        });
    }
}

void PushGateway::refuse(QWebSocket *socket, const QString &why, const QString &reason)
{
    kit::debugLine(QStringLiteral("sandbox push: a device was refused (%1)").arg(why));
    socket->sendTextMessage(json({{"error", why}, {"reason", reason}}));
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, why);
}

void PushGateway::received(QWebSocket *socket, const QString &message)
{
    auto client = std::find_if(clients_.begin(), clients_.end(), [socket](const Client &c) { return c.socket == socket; });
    if (client == clients_.end()) return;
    if (!client->token.isEmpty() || client->ended) return; // registered devices only listen
    const QJsonObject o = QJsonDocument::fromJson(message.toUtf8()).object();
    const QString token = o.value(QLatin1String("register")).toString();
    const QString userId = o.value(QLatin1String("userId")).toString();
    const QString ppu = o.value(QLatin1String("ppu")).toString();
    if (token.isEmpty() || token.size() > kMaxToken || userId.isEmpty() || ppu.isEmpty()) {
        refuse(socket, QStringLiteral("expected {\"register\": \"<device token>\", \"userId\": …, \"ppu\": …}"),
               QStringLiteral("request"));
        return;
    }
    const Merchant *m = state_.signedIn(ppu, userId);
    if (!m) {
        refuse(socket, QStringLiteral("the sign-in is not valid"), QStringLiteral("signIn"));
        return;
    }
    if (!m->pushTokens.contains(token)) {
        refuse(socket, QStringLiteral("the device token is not this merchant's"), QStringLiteral("token"));
        return;
    }
    client->token = token;
    client->userId = userId;
    client->ppu = ppu;
    kit::debugLine(QStringLiteral("sandbox push: a device of merchant %1 registered").arg(userId));
    socket->sendTextMessage(json({{"registered", token}}));
    // The merchant's earlier devices learn at once that this one took over.
    endStaleDevices(userId);
}

bool PushGateway::stillValid(const Client &c)
{
    const Merchant *m = state_.signedIn(c.ppu, c.userId);
    return m && m->pushTokens.contains(c.token);
}

void PushGateway::endStaleDevices(const QString &userId)
{
    // Closing may change the list: the devices to end are gathered first.
    QList<std::pair<QPointer<QWebSocket>, bool>> ended; // socket, whether its sign-in is gone
    for (Client &c : clients_) {
        if (c.token.isEmpty() || (!userId.isEmpty() && c.userId != userId) || stillValid(c)) continue;
        ended.append({c.socket, state_.signedIn(c.ppu, c.userId) == nullptr});
        c.token.clear(); // no longer registered: sent nothing more, listed nowhere
        c.ended = true;
    }
    for (const auto &[socket, signedOut] : ended) {
        if (!socket) continue;
        if (signedOut) refuse(socket, QStringLiteral("the sign-in ended"), QStringLiteral("signIn"));
        else refuse(socket, QStringLiteral("the merchant signed in on another device"), QStringLiteral("otherDevice"));
    }
}

int PushGateway::deliver(const QJsonObject &payload, const QStringList &tokens)
{
    int delivered = 0;
    const QString message = json({{"notification", payload}});
    endStaleDevices();
    for (const Client &c : std::as_const(clients_)) {
        if (c.token.isEmpty() || (!tokens.isEmpty() && !tokens.contains(c.token))) continue;
        lastSentAt_ = monotonicNanoseconds();
        c.socket->sendTextMessage(message);
        // Out to the connection now, not when this event loop next comes round: a real gateway
        // sends as it is told, and the send stamp above stays the moment it was handed over.
        c.socket->flush();
        ++delivered;
    }
    return delivered;
}

int PushGateway::deliverToMerchant(const QString &userId, const QJsonObject &payload)
{
    const Merchant *m = state_.merchant(userId);
    if (!m || m->pushTokens.isEmpty()) return 0;
    return deliver(payload, m->pushTokens);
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
