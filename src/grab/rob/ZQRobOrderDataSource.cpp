#include "grab/rob/ZQRobOrderDataSource.h"

#include "foundation/network/ZQBiddingURLProxy.h"

ZQRobOrderDataSource::ZQRobOrderDataSource(std::weak_ptr<OVDataSourceDelegate> delegate, const QString &bidID,
                                           qint64 robSource, qint64 userState)
    : OVDataSource(std::move(delegate)), bidID_(bidID), robSource_(robSource), userState_(userState)
{
}

QVariantMap ZQRobOrderDataSource::grabForm() const
{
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
    start();
}
