#include "foundation/account/ZQPassportValidateCodeDataSource.h"

#include "foundation/network/ErrorDomain.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "kit/core/Values.h"

#include <QImage>

void ZQPassportValidateCodeDataSource::createRequest()
{
    OVDataSource::createRequest();
    request()->setAcceptedStatusRange(200, 299);
    request()->setAutoCancelWhenRelease(false);
}

kit::Error ZQPassportValidateCodeDataSource::parseServerData(const QVariant &body)
{
    if (kit::isDictionary(body))
        return appError(kit::integerValue(kit::lookup(body, QStringLiteral("code"))), failureText(kit::lookup(body, QStringLiteral("msg"))));
    // Only bytes that decode as a picture are one: an empty answer, JSON of another shape
    // ("abc", 0, []) or broken image bytes fail, never a success without a picture to show.
    if (body.typeId() != QMetaType::QByteArray || QImage::fromData(body.toByteArray()).isNull())
        return appError(0, UnknownErrorText);
    setData(body);
    return {};
}

void ZQPassportValidateCodeDataSource::passportValidateCode(const QString &vcodeKey)
{
    setNetworkTag(EZQNetworkPassportValidCodeTag);
    request()->setRequestMethod(0);
    request()->setRequestURL(ZQBiddingURLProxy::passportValidcodeWithVcodekey(vcodeKey));
    start();
}
