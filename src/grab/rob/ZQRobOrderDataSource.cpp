/*
 * Builds the grab form and sends it as a request that changes server state. Its parse override
 * lets an accepted answer that carries an update or other-device error still finish as the grab's
 * answer, with that error kept in sideNotice_.
 */
#include "grab/rob/ZQRobOrderDataSource.h"

#include "foundation/network/ErrorDomain.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "kit/core/Values.h"

ZQRobOrderDataSource::ZQRobOrderDataSource(std::weak_ptr<OVDataSourceDelegate> delegate, const QString &bidID,
                                           qint64 robSource, qint64 userState)
    : OVDataSource(std::move(delegate)), bidID_(bidID), robSource_(robSource), userState_(userState)
{
}

QVariantMap ZQRobOrderDataSource::grabForm() const
{
    // Source and user state are sent as decimal text.
    QVariantMap form{{QStringLiteral("bidSource"), QString::number(robSource_)},
                     {QStringLiteral("userState"), QString::number(userState_)}};
    if (!bidID_.isNull()) form.insert(QStringLiteral("bidId"), bidID_);
    return form;
}

void ZQRobOrderDataSource::startBid()
{
    request()->setRequestMethod(1);
    request()->setRequestURL(ZQBiddingURLProxy::robOrderUrlBeforePay());
    request()->setRequestArgument(grabForm());
    request()->setChangesServerState(true);
    start();
}

kit::Error ZQRobOrderDataSource::parseServerData(const QVariant &body)
{
    // Cleared on every parse, so an earlier answer's notice never carries over.
    sideNotice_ = {};
    const kit::Error error = OVDataSource::parseServerData(body);
    const bool besideTheGrab = error.domain == ZQERRORDOMAIN && (error.code == ErrorCodeUpdate || error.code == ErrorCodeOtherDevice);
    // Only the checks after an accepted envelope give these codes with status "0"; the same
    // code as the envelope's own status is a refusal.
    if (!besideTheGrab || !isAcceptedEnvelope(body) || ppuExpired(body)) return error;
    // Storing "result" and returning no error makes the base class treat the parse as a finished
    // answer.
    setData(kit::lookup(body, QStringLiteral("result")));
    sideNotice_ = error;
    return {};
}
