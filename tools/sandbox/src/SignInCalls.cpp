#include "BusinessApi.h"

namespace sandbox {

// The business sign-in follows the account server's: the "ppu" it handed out names the
// merchant. Each sign-in makes a new single-device token, so that a device signed in earlier
// sees another token on its next answer and knows it was signed in elsewhere.
void addSignInCalls(BusinessApi &api)
{
    api.addRoute(QStringLiteral("/api/login"), "POST", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        if (c.request.param(QStringLiteral("userId")) != c.merchant->userId)
            return ApiAnswer::failed(QStringLiteral("userId参数错误"));
        c.merchant->accessToken = c.state.newAccessToken();
        const QString deviceId = c.request.param(QStringLiteral("deviceId"));
        if (!deviceId.isEmpty()) c.merchant->pushTokens = {deviceId};
        ApiAnswer a = ApiAnswer::ok(QJsonObject{
            {"userId", c.merchant->userId},
            {"companyName", c.merchant->companyName},
            // true while the merchant still has to bind a phone
            {"hasValidated", !c.merchant->isBound()},
        });
        a.signInAnswer = true;
        return a;
    });

    api.addRoute(QStringLiteral("/api/logout"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        // Only the device holding the current token ends the account's single-device sign-in;
        // a stale device only ends its own session.
        const QString token = c.request.param(QStringLiteral("loginToken"));
        if (!token.isEmpty() && token == c.merchant->accessToken) c.merchant->accessToken.clear();
        c.state.closeSession(c.request.header("ppu"));
        return ApiAnswer::done();
    }, BusinessApi::Effect::Changes);
}

} // namespace sandbox
