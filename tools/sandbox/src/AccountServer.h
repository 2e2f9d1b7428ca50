#pragma once

#include "Http.h"
#include "Settings.h"
#include "State.h"

#include <QMap>

namespace sandbox {

// The account server: the sign-in form (password as an RSA cipher, a client check value, a
// picture captcha after repeated failures) and the captcha pictures. A sign-in that succeeds
// opens a session whose PPU value goes back in "Set-Cookie".
class AccountServer {
public:
    AccountServer(State &state, Settings &settings, QByteArray passwordKeyPem);

    HttpOutcome handle(const HttpRequest &request);

    // The "vcode" check value the form must carry for this user name and device id.
    static QString checkValue(const QString &userName, const QString &deviceId, const QString &clientConstant);

private:
    HttpOutcome signIn(const HttpRequest &request);
    HttpOutcome captchaPicture(const HttpRequest &request);

    State &state_;
    Settings &settings_;
    QByteArray passwordKeyPem_;
    QMap<QString, int> failures_; // failed sign-ins by user name, known or not
};

} // namespace sandbox
