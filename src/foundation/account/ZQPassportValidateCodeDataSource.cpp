#include "foundation/account/ZQPassportValidateCodeDataSource.h"

#include "foundation/network/ErrorDomain.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "kit/core/Values.h"

void ZQPassportValidateCodeDataSource::createRequest()
{
    OVDataSource::createRequest();
    request()->setAcceptedStatusRange(200, 299);
    request()->setAutoCancelWhenRelease(false);
}

kit::Error ZQPassportValidateCodeDataSource::parseServerData(const QVariant &body)
{
    // An empty answer is no picture: a failure, not a success without data.
    if (isNoBody(body) || (body.typeId() == QMetaType::QByteArray && body.toByteArray().isEmpty()))
        return appError(0, UnknownErrorText);
    if (!kit::isDictionary(body)) {
        setData(body);
        return {};
    }
    return appError(kit::integerValue(kit::lookup(body, QStringLiteral("code"))), failureText(kit::lookup(body, QStringLiteral("msg"))));
}

void ZQPassportValidateCodeDataSource::passportValidateCode(const QString &vcodeKey)
{
    setNetworkTag(EZQNetworkPassportValidCodeTag);
    request()->setRequestMethod(0);
    request()->setRequestURL(ZQBiddingURLProxy::passportValidcodeWithVcodekey(vcodeKey));
    start();
}
