/*
 * Registers three business API routes: the global parameters call, which either stores a push
 * token or answers the initial configuration; the iOS version check, open to anyone; and the
 * foreground report. The answers come from the calling merchant's record and from the sandbox
 * settings.
 */
#include "BusinessApi.h"

namespace sandbox {

void addAppCalls(BusinessApi &api)
{
    // Two uses: with "deviceId" it stores the merchant's push token, without it answers the
    // initial configuration.
    api.addRoute(QStringLiteral("/app/global/params"), "POST", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        Merchant &m = *c.merchant;
        if (c.request.hasParam(QStringLiteral("deviceId"))) {
            const QString token = c.request.param(QStringLiteral("deviceId"));
            if (token.isEmpty()) return ApiAnswer::refused(QStringLiteral("deviceId为空"));
            // Replaces any earlier tokens, so a merchant keeps only the latest one.
            m.pushTokens = {token};
            return ApiAnswer::done();
        }
        // "status" is 0 when the merchant's phone is bound and 1 otherwise. The expiry message is
        // sent only when kstExpired is set.
        return ApiAnswer::ok(QJsonObject{
            {"kstAlertResult",
             QJsonObject{{"expireState", m.kstExpired ? 1 : 0},
                         {"msg", m.kstExpired ? QString::fromUtf8(State::kKstExpiredMsg) : QString()}}},
            {"userPhoneResult", QJsonObject{{"status", m.isBound() ? 0 : 1}, {"userPhone", m.phone}}},
            {"isIncrementalPull", c.settings.incrementalPull ? 1 : 0},
        });
    });

    // The answer that matters is the "version" header; the body repeats it.
    api.addRoute(QStringLiteral("/app/getversion/ios"), "GET", BusinessApi::Access::Anyone, [](ApiCall &c) {
        // Only platform "2" is accepted; anything else, including a missing platform, fails.
        if (c.request.param(QStringLiteral("platform")) != QLatin1String("2"))
            return ApiAnswer::failed(QStringLiteral("platform参数错误"));
        return ApiAnswer::ok(QJsonObject{{"version", QString::number(c.settings.latestBuild)},
                                         {"forceUpdate", c.settings.forceUpdate}});
    });

    api.addRoute(QStringLiteral("/app/appEnterForeground"), "POST", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        // Counted per merchant, so each report adds one to that merchant's record.
        ++c.merchant->foregroundReports;
        return ApiAnswer::done();
    });
}

} // namespace sandbox
