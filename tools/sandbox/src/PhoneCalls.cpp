/*
 * Registers three signed-in phone routes: sending a six-digit SMS code, binding a first number,
 * and replacing a bound number. Codes live in State as pending SMS per merchant and number, and
 * consumeCode marks a matching one used. To bind, a merchant calls /api/sendCode with the new
 * number and then /api/validate with that code. To change, it calls /api/sendCode with its current
 * number and then /api/updatePhoneNumber with that code.
 */
#include "BusinessApi.h"

#include <QRegularExpression>

namespace sandbox {

namespace {
bool isMobile(const QString &s)
{
    // Eleven digits, starting with 1 and then one of 3, 4, 5, 7 or 8: "15012345678" passes,
    // "16012345678" and "1501234567" fail.
    static const QRegularExpression re(QStringLiteral("^1[34578][0-9]{9}$"));
    return re.match(s).hasMatch();
}

bool isCode(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{6}$"));
    return re.match(s).hasMatch();
}

// Takes the code sent to `mobile` for `m` when `code` is it; a used code never counts again.
bool consumeCode(ApiCall &c, const Merchant &m, const QString &mobile, const QString &code)
{
    SmsCode *sent = c.state.pendingSms(m.userId, mobile);
    // A missing code, a malformed one or a wrong one returns false without marking anything used.
    if (!sent || !isCode(code) || sent->code != code) return false;
    sent->used = true;
    return true;
}
} // namespace

// Codes go only where they prove something: to the number being bound by a merchant who has
// none yet, or to the number bound now (a change of number is confirmed from the old phone).
void addPhoneCalls(BusinessApi &api)
{
    api.addRoute(QStringLiteral("/api/sendCode"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        const Merchant &m = *c.merchant;
        const QString mobile = c.request.param(QStringLiteral("mobile"));
        if (!isMobile(mobile)) return ApiAnswer::refused(QStringLiteral("手机号码格式不正确"));
        if (m.isBound() && mobile != m.phone) return ApiAnswer::refused(QStringLiteral("验证码只能发送到已绑定的手机号"));
        const Merchant *owner = c.state.merchantByPhone(mobile);
        // Only an unbound merchant needs this check; a bound one already passed the line above, so
        // the owner found would be itself.
        if (!m.isBound() && owner) return ApiAnswer::refused(QStringLiteral("该手机号已被其他账号绑定"));
        c.state.sendSms(m.userId, mobile);
        return ApiAnswer::done();
    });

    api.addRoute(QStringLiteral("/api/validate"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        Merchant &m = *c.merchant;
        const QString mobile = c.request.param(QStringLiteral("mobile"));
        const QString code = c.request.param(QStringLiteral("code"));
        if (m.isBound()) return ApiAnswer::refused(QStringLiteral("已绑定手机号"));
        if (!isMobile(mobile)) return ApiAnswer::refused(QStringLiteral("手机号码格式不正确"));
        if (c.state.merchantByPhone(mobile)) return ApiAnswer::refused(QStringLiteral("该手机号已被其他账号绑定"));
        // The code is checked last, so a call refused by an earlier check does not use up the
        // code.
        if (!consumeCode(c, m, mobile, code)) return ApiAnswer::refused(QStringLiteral("验证码错误"));
        m.phone = mobile;
        return ApiAnswer::done();
    }, BusinessApi::Effect::Changes);

    api.addRoute(QStringLiteral("/api/updatePhoneNumber"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        Merchant &m = *c.merchant;
        const QString mobile = c.request.param(QStringLiteral("mobile"));
        const QString oldPhone = c.request.param(QStringLiteral("oldPhone"));
        const QString code = c.request.param(QStringLiteral("code"));
        if (!m.isBound() || oldPhone != m.phone) return ApiAnswer::refused(QStringLiteral("原手机号不正确"));
        if (!isMobile(mobile)) return ApiAnswer::refused(QStringLiteral("手机号码格式不正确"));
        if (mobile == m.phone) return ApiAnswer::refused(QStringLiteral("请填写另外一个手机号"));
        if (c.state.merchantByPhone(mobile)) return ApiAnswer::refused(QStringLiteral("该手机号已被其他账号绑定"));
        // The code is matched against the current number, not the new one, since sendCode only
        // sends to the bound number.
        if (!consumeCode(c, m, m.phone, code)) return ApiAnswer::refused(QStringLiteral("验证码错误"));
        m.phone = mobile;
        return ApiAnswer::done();
    }, BusinessApi::Effect::Changes);
}

} // namespace sandbox
