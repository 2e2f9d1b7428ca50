#pragma once

#include "support/SandboxProcess.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QUrl>

// A plain HTTP client for talking to the sandbox the way the app does (form posts, the common
// header fields, TLS with the sandbox's authority), blocking on events until each answer.
namespace sandboxtest {

using Fields = QList<QPair<QString, QString>>;

struct Answer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    qint64 elapsedMs = 0;

    QJsonObject json() const;
    bool isJsonObject() const;
    // result.data of a business envelope
    QJsonObject data() const;
};

// The signed-in state of one device.
struct Session {
    QString userId;
    QString ppu;
    QString token;
    QString deviceId;
};

// The client constant the sandbox expects by default.
inline const QString kClientConstant = QStringLiteral("bx4m");

class Client {
public:
    explicit Client(kit::test::SandboxProcess &sandbox, bool trustSandbox = true);

    Answer get(const QUrl &url, const QMap<QByteArray, QByteArray> &headers = {});
    Answer postForm(const QUrl &url, const Fields &fields, const QMap<QByteArray, QByteArray> &headers = {});

    // Business calls with the common header fields of `session` (empty values when null).
    Answer apiGet(const QString &pathAndQuery, const Session *session);
    Answer apiPost(const QString &path, const Fields &fields, const Session *session);

    // The account sign-in form, filled as the app fills it.
    Fields signInForm(const QString &userName, const QString &password, const QString &deviceId,
                      const QString &captchaKey = {}, const QString &captchaText = {});
    Answer accountSignIn(const Fields &form);
    // Account sign-in, then business sign-in; an empty userId when either failed.
    Session signIn(const QString &userName, const QString &password, const QString &deviceId = QStringLiteral("device-A"));

    static QMap<QByteArray, QByteArray> commonHeaders(const Session *session);
    // The PPU value in a "Set-Cookie" header, as the app reads it.
    static QString ppuOf(const QByteArray &setCookie);

private:
    Answer wait(QNetworkReply *reply);

    kit::test::SandboxProcess &sandbox_;
    bool trust_;
    QNetworkAccessManager network_;
};

// Percent-encodes a value the app's way: every byte but A-Z a-z 0-9 - . _ ~.
QByteArray encode(const QString &value);

} // namespace sandboxtest
