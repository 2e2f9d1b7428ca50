#pragma once

#include "SandboxClient.h"

#include "support/ProcessEvents.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QWebSocket>

namespace sandboxtest {

// A device connected to the sandbox's push gateway (trusting its test authority), collecting
// every message it receives.
struct PushDevice {
    explicit PushDevice(kit::test::SandboxProcess &sandbox)
    {
        socket.setSslConfiguration(sandbox.sslConfiguration());
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &m) {
            received << QJsonDocument::fromJson(m.toUtf8()).object();
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
        socket.open(sandbox.push());
        kit::test::waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }

    void send(const QJsonObject &message) { socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson())); }
    // Registers with `token` and the session's sign-in; true when the gateway accepted it.
    bool registerAs(const QString &token, const Session &session)
    {
        send({{"register", token}, {"userId", session.userId}, {"ppu", session.ppu}});
        return waitForMessages(1) && received.first().value("registered").toString() == token;
    }
    bool waitForMessages(qsizetype n) { return kit::test::waitFor([&] { return received.size() >= n; }, 5000); }
    bool waitForClose() { return kit::test::waitFor([&] { return closed; }, 5000); }
    // The payloads of the notifications received so far.
    QList<QJsonObject> notifications() const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &m : received) {
            if (m.contains("notification")) out << m.value("notification").toObject();
        }
        return out;
    }

    QWebSocket socket;
    QList<QJsonObject> received;
    bool closed = false;
};

// Stores `token` as the session's push token, as the app's push-token call does.
inline bool storePushToken(Client &client, const Session &session, const QString &token)
{
    const Answer a = client.apiPost(QStringLiteral("/app/global/params"), {{"deviceId", token}}, &session);
    return a.data().value("status").toInt(-1) == 0;
}

} // namespace sandboxtest
