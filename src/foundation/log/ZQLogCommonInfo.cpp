/*
 * Builds the dictionary of device and merchant facts that goes with every log upload. Helpers in
 * the anonymous namespace work out each value from kit::DeviceInfo, kit::Reachability, the session
 * and the device-identifier utilities. The member accessors hand a helper to kept(), which runs it
 * only while its cached field is empty. getCurrentCommonInfoDic() calls every accessor under a
 * short key, so its first call fills every cached field and later calls repeat those values. Fixed
 * texts are returned directly and never cached.
 */
#include "foundation/log/ZQLogCommonInfo.h"

#include "foundation/session/SessionBoard.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "kit/net/Reachability.h"
#include "kit/system/DeviceInfo.h"

namespace {

QString systemVersion() { return kit::DeviceInfo::shared()->systemVersion(); }

QString screenResolution()
{
    const auto device = kit::DeviceInfo::shared();
    const QSize size = device->screenSize();
    const double scale = device->screenScale();
    // Points are scaled to pixels and the fraction is truncated: a 375×667 screen at scale 2 gives
    // "750*1334".
    return QStringLiteral("%1*%2").arg(qulonglong(size.width() * scale)).arg(qulonglong(size.height() * scale));
}

QString cellularType(kit::DeviceInfo::RadioTechnology radio)
{
    using Radio = kit::DeviceInfo::RadioTechnology;
    switch (radio) {
    case Radio::Gprs: case Radio::Edge:
        return QStringLiteral("2G");
    case Radio::Wcdma: case Radio::Cdma1x: case Radio::CdmaEvdoRev0: case Radio::CdmaEvdoRevA:
    case Radio::CdmaEvdoRevB: case Radio::Hsupa: case Radio::Hsdpa:
        return QStringLiteral("3G");
    case Radio::Ehrpd: case Radio::Lte:
        return QStringLiteral("4G");
    case Radio::None:
        break;
    }
    // Reached for None and for any value outside the listed enumerators, so an unknown radio reads
    // as "WWAN".
    return QStringLiteral("WWAN");
}

QString networkType()
{
    const auto internet = kit::Reachability::forInternet();
    // A reachability object that cannot be made gives the same answer as an unknown cellular link.
    if (!internet) return QStringLiteral("WWAN");
    // The status is sampled once between start() and stop(), so no monitor is left running after
    // the call.
    internet->start();
    const auto status = internet->status();
    internet->stop();
    switch (status) {
    case kit::Reachability::Status::ReachableViaWiFi: return QStringLiteral("WIFI");
    // On a cellular link the radio technology picks the generation label.
    case kit::Reachability::Status::ReachableViaWWAN: return cellularType(kit::DeviceInfo::shared()->radioTechnology());
    case kit::Reachability::Status::NotReachable: break;
    }
    // NotReachable lands here too, so an offline device reports "WWAN", the same as an unknown
    // cellular link.
    return QStringLiteral("WWAN");
}

// The hardware address goes out only from a system that reads as a version below 7; every
// other system, also one whose version is no number at all, reports "-".
QString macAddress()
{
    const auto major = kit::DeviceInfo::shared()->systemMajorVersion();
    return major && *major < 7 ? OVUDIDUtil::macAddress() : QStringLiteral("-");
}

QString userPhone()
{
    // The number is read from the session the first time this is asked for; whatever
    // OVCommonTools::isEmptyString() judges empty becomes "-".
    const QString phone = SessionBoard::current().phoneNumber;
    return OVCommonTools::isEmptyString(phone) ? QStringLiteral("-") : phone;
}
} // namespace

// The instance kit::Service builds when none is in place; every field starts empty.
template <>
std::shared_ptr<ZQLogCommonInfo> kit::Service<ZQLogCommonInfo>::makeDefault()
{
    return std::make_shared<ZQLogCommonInfo>();
}

// The optional counts as filled once it holds any text, even an empty one, so a helper that
// returns "" is not run again.
QString ZQLogCommonInfo::kept(std::optional<QString> &field, QString (*make)())
{
    if (!field) field = make();
    return *field;
}

QString ZQLogCommonInfo::logCommDownLoadSource() { return QStringLiteral("appstore"); }
QString ZQLogCommonInfo::logCommOperationVersion() { return kept(operationVersion_, &systemVersion); }
QString ZQLogCommonInfo::logCommOperationName() { return QStringLiteral("iOS"); }
QString ZQLogCommonInfo::logCommDeviceResolution() { return kept(deviceResolution_, &screenResolution); }
QString ZQLogCommonInfo::logCommPhoneType() { return QStringLiteral("iPhone"); }
QString ZQLogCommonInfo::logCommNetworkType() { return kept(networkType_, &networkType); }
QString ZQLogCommonInfo::logCommMacAddress() { return kept(macAddress_, &macAddress); }
QString ZQLogCommonInfo::logCommDeviceType() { return kept(deviceType_, &OVCommonTools::getCurrentDeviceModel); }
QString ZQLogCommonInfo::logCommUDID() { return kept(udid_, &OVUDIDUtil::UDID); }
QString ZQLogCommonInfo::logCommUserPhoneNum() { return kept(phone_, &userPhone); }

// A fresh map on every call; only the cached fields make it repeat values. QVariantMap orders its
// entries by key, not in the order written here.
QVariantMap ZQLogCommonInfo::getCurrentCommonInfoDic()
{
    return {
        {QStringLiteral("ca"), logCommDownLoadSource()},   {QStringLiteral("cb"), logCommOperationVersion()},
        {QStringLiteral("cc"), logCommOperationName()},    {QStringLiteral("ce"), logCommDeviceResolution()},
        {QStringLiteral("ch"), logCommPhoneType()},        {QStringLiteral("ci"), logCommNetworkType()},
        {QStringLiteral("ck"), logCommMacAddress()},       {QStringLiteral("cl"), logCommDeviceType()},
        {QStringLiteral("cm"), logCommUDID()},             {QStringLiteral("cn"), logCommUserPhoneNum()},
    };
}
