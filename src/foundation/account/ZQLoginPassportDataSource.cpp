/*
 * Builds and sends the account-server sign-in and reads its answer. startLoginPassortWithValidCode
 * fills the form from loginForm, which uses checkValue, adds any captcha fields and starts the
 * request. parseServerData later turns the answer into data() and an error. The user name and
 * password set beforehand are the state both steps share.
 */
#include "foundation/account/ZQLoginPassportDataSource.h"

#include "foundation/account/ClientSettings.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/tools/Base64ToHex.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "foundation/tools/RSAEncryptor.h"
#include "kit/core/Values.h"

void ZQLoginPassportDataSource::createRequest()
{
    OVDataSource::createRequest();
    // Only a 2xx answer reaches parseServerData; the range is set after the base class has made
    // the request.
    request()->setAcceptedStatusRange(200, 299);
}

kit::Error ZQLoginPassportDataSource::parseServerData(const QVariant &body)
{
    const QVariant code = kit::lookup(body, QStringLiteral("code"));
    // A code sent as the number 0 counts like the text "0".
    if (!kit::isAbsent(code) && !kit::isNull(code) && kit::describe(code) == QLatin1String("0")) {
        // The ppu value is read from the Set-Cookie header, not from the body; when none is found,
        // the body is stored as it is, with no "ppu" key.
        const QString ppu = ppuOfSetCookie(responseHeaderText(QStringLiteral("Set-Cookie")));
        if (ppu.isEmpty()) {
            setData(body);
        } else {
            QVariantMap withPpu = body.toMap();
            withPpu.insert(QStringLiteral("ppu"), ppu);
            setData(withPpu);
        }
        return {};
    }
    // A failure keeps the answer, which carries the captcha key, unless there was no body; the
    // error takes the integer value of "code" and the "errorMsg" text through failureText.
    setData(isNoBody(body) ? QVariant() : body);
    return appError(kit::integerValue(code), failureText(kit::lookup(body, QStringLiteral("errorMsg"))));
}

QString ZQLoginPassportDataSource::checkValue(const QString &userName, const QString &deviceId)
{
    const QString text = userName + deviceId + u'1' + ClientSettings::shared()->passportClientConstant;
    // For a 32-character digest, mid(8, 8) takes the zero-based positions 8 to 15.
    return OVCommonTools::md5forText(text).mid(8, 8);
}

QVariantMap ZQLoginPassportDataSource::loginForm(const QString &userName, const QString &password)
{
    const QString deviceId = OVUDIDUtil::UDID();
    RSAEncryptor encryptor;
    // "p3" is the password encrypted with RSA and then turned from Base64 into hexadecimal;
    // "vcode" is the client check value, not the captcha, which goes in "validcode".
    return {
        {QStringLiteral("username"), userName},
        {QStringLiteral("p3"), Base64ToHex::HexStringWithBase64EncodedString(encryptor.rsaEncryptString(password))},
        {QStringLiteral("vptype"), QStringLiteral("RSA2")},
        {QStringLiteral("rsakeyversion"), QStringLiteral("1")},
        {QStringLiteral("ctype"), QStringLiteral("1")},
        {QStringLiteral("mid"), deviceId},
        {QStringLiteral("vcode"), checkValue(userName, deviceId)},
        {QStringLiteral("source"), QStringLiteral("zqpm-ios")},
        {QStringLiteral("loginflag"), QStringLiteral("0")},
        {QStringLiteral("needpiccheck"), QStringLiteral("true")},
    };
}

void ZQLoginPassportDataSource::startLoginPassortWithValidCode(const QString &validCode, const QString &vcodeKey)
{
    // Returns before the tag or the form is touched, so no request is started.
    if (userName_.isNull() || password_.isNull()) return;
    setNetworkTag(EZQNetworkLoginPassportTag);
    QVariantMap form = loginForm(userName_, password_);
    // Both the key and the typed captcha must be non-empty; a key alone sends no captcha fields.
    if (!OVCommonTools::isEmptyString(vcodeKey) && !OVCommonTools::isEmptyString(validCode)) {
        form.insert(QStringLiteral("vcodekey"), vcodeKey);
        form.insert(QStringLiteral("validcode"), validCode);
    }
    request()->setRequestMethod(1);
    request()->setRequestArgument(form);
    request()->setRequestURL(ZQBiddingURLProxy::loginPassport());
    start();
}
