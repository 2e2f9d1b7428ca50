/*
 * Runs one WebSocket to the push gateway as a state machine. start() checks the credentials,
 * connectNow() opens a socket and wires its signals, onConnected() sends the register message, and
 * onMessage() waits for the matching registration and then passes each notification to deliver_.
 * Every failure ends in lost(), which schedules connectNow() again with a doubling delay, or in
 * refused(), which may stop the channel for good. socket_ names the current socket, and handlers
 * of an older socket are recognised by comparing against it.
 */
#include "kit/push/PushChannel.h"

#include "kit/core/Debug.h"
#include "kit/net/HttpTransport.h"
#include "kit/push/PushError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSslError>
#include <QWebSocket>

namespace kit {

namespace {
Error pushError(PushError code, const QString &text)
{
    return Error{QString::fromLatin1(kPushErrorDomain), code, text, {}};
}

QString pushChannelJson(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
} // namespace

PushChannel::PushChannel(std::function<void(const QVariantMap &)> deliver, QObject *parent)
    : QObject(parent), deliver_(std::move(deliver))
{
}

PushChannel::~PushChannel()
{
    dropSocket();
}

Error PushChannel::start(Credentials credentials)
{
    // The connection it already has or is opening is kept: dropping it would lose what the
    // gateway sends before it notices, and that is counted there as delivered.
    if ((state_ == State::Open || state_ == State::Connecting) && credentials == credentials_) return {};
    // Runs before validation, so a rejected start leaves the channel Stopped. lastError_ keeps its
    // earlier value; the new error is only returned.
    stop();
    if (credentials.gateway.scheme() != QLatin1String("wss") || credentials.gateway.host().isEmpty())
        return pushError(PushBadGateway, QStringLiteral("the push gateway must be a wss:// address"));
    if (credentials.deviceToken.isEmpty()) return pushError(PushTokenUnavailable, QStringLiteral("no device token"));
    if (credentials.userId.isEmpty() || credentials.ppu.isEmpty())
        return pushError(PushNotSignedIn, QStringLiteral("the push channel needs a sign-in"));
    credentials_ = std::move(credentials);
    lastError_ = {};
    nextDelay_ = kFirstRetrySeconds;
    connectNow();
    return {};
}

void PushChannel::stop()
{
    retry_.stop();
    connectDeadline_.stop();
    keepAlive_.stop();
    stable_.stop();
    dropSocket();
    credentials_ = {};
    setState(State::Stopped);
}

void PushChannel::setState(State state)
{
    if (state == state_) return;
    state_ = state;
    emit stateChanged(state);
}

void PushChannel::dropSocket()
{
    // socket_ is cleared and every signal from the socket to this is cut before abort(), so a
    // disconnected or error signal raised by abort() never reaches lost(). deleteLater() is used
    // because this can run inside one of that socket's own handlers.
    if (!socket_) return;
    QWebSocket *s = socket_;
    socket_ = nullptr;
    disconnect(s, nullptr, this, nullptr);
    s->abort();
    s->deleteLater();
}

void PushChannel::connectNow()
{
    dropSocket();
    auto *s = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket_ = s;
    s->setSslConfiguration(HttpTransport::shared()->sslConfiguration(credentials_.gateway.host()));
    s->setMaxAllowedIncomingMessageSize(quint64(kMaxMessageBytes));
    s->setMaxAllowedIncomingFrameSize(quint64(kMaxMessageBytes));
    connect(s, &QWebSocket::connected, this, &PushChannel::onConnected);
    connect(s, &QWebSocket::textMessageReceived, this, &PushChannel::onMessage);
    connect(s, &QWebSocket::pong, this, [this] { pingUnanswered_ = false; });
    connect(s, &QWebSocket::sslErrors, this, [this, s](const QList<QSslError> &errors) {
        // Never ignored: the connection fails and is reported as refused by verification.
        QStringList why;
        for (const QSslError &e : errors) why << e.errorString();
        lost(s, pushError(PushCertificateRefused, why.join(QStringLiteral("; "))));
    });
    // One failure can raise both error and disconnected. The first to reach lost() drops the
    // socket, and the second then fails lost()'s check that its socket is still socket_.
    connect(s, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, s](QAbstractSocket::SocketError) {
        lost(s, pushError(PushConnectionFailed, s->errorString()));
    });
    connect(s, &QWebSocket::disconnected, this, [this, s] {
        lost(s, pushError(PushConnectionFailed, QStringLiteral("the connection ended")));
    });
    // The deadline covers the TCP and TLS connection and the registration answer. Only a matching
    // registered message, a loss, a refusal or stop() ends it.
    connectDeadline_.start(kConnectSeconds, [this, s] {
        lost(s, pushError(PushTimedOut, QStringLiteral("the gateway did not answer in time")));
    });
    setState(State::Connecting);
    s->open(credentials_.gateway);
}

void PushChannel::onConnected()
{
    if (!socket_) return;
    // The raw token goes as hex: 32 bytes become 64 characters, the same form onMessage() compares
    // against.
    socket_->sendTextMessage(pushChannelJson({{"register", QString::fromLatin1(credentials_.deviceToken.toHex())},
                                   {"userId", credentials_.userId},
                                   {"ppu", credentials_.ppu}}));
}

void PushChannel::onMessage(const QString &message)
{
    // Text that is not a JSON object yields an empty object. While Connecting, an empty object has
    // no registered value, so refused() finds neither registered nor a reason and reports it
    // through lost() as PushRefused, "unexpected answer", followed by a retry.
    const QJsonObject o = QJsonDocument::fromJson(message.toUtf8()).object();
    if (state_ == State::Connecting) {
        const QString ownToken = QString::fromLatin1(credentials_.deviceToken.toHex());
        if (o.value(QLatin1String("registered")).toString() != ownToken) {
            refused(o);
            return;
        }
        connectDeadline_.stop();
        lastError_ = {};
        debugLine(QStringLiteral("push: channel open to %1").arg(credentials_.gateway.toString(QUrl::RemoveUserInfo)));
        pingUnanswered_ = false;
        keepAlive_.startRepeating(kKeepAliveSeconds, [this] { keepAlive(); });
        // If the connection survives kStableSeconds, 30, the backoff restarts from
        // kFirstRetrySeconds; a drop before then keeps the doubled delay.
        stable_.start(kStableSeconds, [this] { nextDelay_ = kFirstRetrySeconds; });
        setState(State::Open);
        return;
    }
    if (state_ != State::Open) return;
    if (o.contains(QLatin1String("error"))) {
        // The gateway ends an open session too (the merchant signed in elsewhere, say).
        refused(o);
        return;
    }
    const QJsonValue notification = o.value(QLatin1String("notification"));
    if (!notification.isObject()) {
        debugLine(QStringLiteral("push: a message without a notification object was dropped"));
        return;
    }
    // A connection that delivers is a good one.
    stable_.stop();
    nextDelay_ = kFirstRetrySeconds;
    if (deliver_) deliver_(notification.toObject().toVariantMap());
}

void PushChannel::refused(const QJsonObject &answer)
{
    // A registered answer that names another token is an ordinary refusal, retried through lost()
    // like any unknown reason.
    if (answer.contains(QLatin1String("registered"))) {
        lost(socket_, pushError(PushRefused, QStringLiteral("the gateway registered another device")));
        return;
    }
    const QString why = answer.value(QLatin1String("error")).toString(QStringLiteral("unexpected answer"));
    const QString reason = answer.value(QLatin1String("reason")).toString();
    PushError ending = PushRefused;
    // Only the reasons signIn and otherDevice stop the channel. It goes Stopped without calling
    // stop(), so credentials_ stay set; a later start() with the same credentials is not skipped,
    // because the state is no longer Open or Connecting.
    if (reason == QLatin1String("signIn")) ending = PushSignInRefused;
    else if (reason == QLatin1String("otherDevice")) ending = PushSignedInElsewhere;
    else {
        lost(socket_, pushError(PushRefused, why));
        return;
    }
    // The sign-in is gone or another device has it: another attempt would be refused alike.
    connectDeadline_.stop();
    keepAlive_.stop();
    stable_.stop();
    dropSocket();
    lastError_ = pushError(ending, why);
    debugLine(QStringLiteral("push: channel stopped, the gateway ended the sign-in (%1)").arg(why));
    setState(State::Stopped);
}

void PushChannel::keepAlive()
{
    if (!socket_) return;
    // The pong to the previous ping never came. With kKeepAliveSeconds at 60, a silent connection
    // is noticed between 60 and 120 seconds after its last answer.
    if (pingUnanswered_) {
        lost(socket_, pushError(PushTimedOut, QStringLiteral("the gateway stopped answering")));
        return;
    }
    pingUnanswered_ = true;
    socket_->ping();
}

void PushChannel::lost(QWebSocket *socket, Error why)
{
    // refused() and keepAlive() pass socket_ itself, which is null when no socket is open.
    if (!socket || socket != socket_) return; // an earlier socket, or reported already
    connectDeadline_.stop();
    keepAlive_.stop();
    stable_.stop();
    dropSocket();
    lastError_ = std::move(why);
    debugLine(QStringLiteral("push: channel closed (%1); next attempt in %2 s").arg(lastError_.localizedDescription).arg(nextDelay_));
    // Each loss waits nextDelay_ and doubles it for the next loss: 1, 2, 4, 8, 16, 32 seconds,
    // then qMin(64, 60) holds the wait at kLongestRetrySeconds.
    retryDelay_ = nextDelay_;
    nextDelay_ = qMin(nextDelay_ * 2, kLongestRetrySeconds);
    setState(State::Waiting);
    // The retry reconnects with the credentials_ kept from start().
    retry_.start(retryDelay_, [this] { connectNow(); });
}

} // namespace kit
