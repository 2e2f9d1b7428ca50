#include "foundation/account/ZQLoginPassportDataSource.h"

#include "foundation/account/ClientSettings.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/tools/Base64ToHex.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "foundation/tools/RSAEncryptor.h"

QString ZQLoginPassportDataSource::checkValue(const QString &userName, const QString &deviceId)
{
    const QString text = userName + deviceId + u'1' + ClientSettings::shared()->passportClientConstant;
    return OVCommonTools::md5forText(text).mid(8, 8);
}

QVariantMap ZQLoginPassportDataSource::loginForm(const QString &userName, const QString &password)
{
    const QString deviceId = OVUDIDUtil::UDID();
    RSAEncryptor encryptor;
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
    if (userName_.isNull() || password_.isNull()) return;
    setNetworkTag(EZQNetworkLoginPassportTag);
    QVariantMap form = loginForm(userName_, password_);
    if (!OVCommonTools::isEmptyString(vcodeKey) && !OVCommonTools::isEmptyString(validCode)) {
        form.insert(QStringLiteral("vcodekey"), vcodeKey);
        form.insert(QStringLiteral("validcode"), validCode);
    }
    request()->setRequestMethod(1);
    request()->setRequestArgument(form);
    request()->setRequestURL(ZQBiddingURLProxy::loginPassport());
    start();
}
