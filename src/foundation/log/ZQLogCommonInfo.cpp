#include "foundation/log/ZQLogCommonInfo.h"

#include "foundation/session/SessionBoard.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "kit/core/Values.h"
#include "kit/net/Reachability.h"
#include "kit/ui/windows/Screen.h"

#include <QGuiApplication>
#include <QMutex>
#include <QScreen>
#include <QSysInfo>

namespace {
QMutex g_mutex;
std::shared_ptr<ZQLogCommonInfo> g_shared;

QString systemVersion() { return QSysInfo::productVersion(); }

QString screenResolution()
{
    const QSize size = kit::Screen::size();
    const QScreen *screen = qGuiApp ? qGuiApp->primaryScreen() : nullptr;
    const double scale = screen ? screen->devicePixelRatio() : 1.0;
    return QStringLiteral("%1*%2").arg(qulonglong(size.width() * scale)).arg(qulonglong(size.height() * scale));
}

QString networkType()
{
    // A desktop reports no cellular radio technology: cellular counts as "WWAN", like no
    // connection at all.
    const auto internet = kit::Reachability::forInternet();
    if (!internet) return QStringLiteral("WWAN");
    internet->start();
    const auto status = internet->status();
    internet->stop();
    return status == kit::Reachability::Status::ReachableViaWiFi ? QStringLiteral("WIFI") : QStringLiteral("WWAN");
}

QString userPhone()
{
    const QString phone = SessionBoard::current().phoneNumber;
    return OVCommonTools::isEmptyString(phone) ? QStringLiteral("-") : phone;
}
} // namespace

std::shared_ptr<ZQLogCommonInfo> ZQLogCommonInfo::sharedInstance()
{
    QMutexLocker lock(&g_mutex);
    if (!g_shared) g_shared = std::make_shared<ZQLogCommonInfo>();
    return g_shared;
}

void ZQLogCommonInfo::setSharedInstance(std::shared_ptr<ZQLogCommonInfo> info)
{
    QMutexLocker lock(&g_mutex);
    g_shared = std::move(info);
}

QString ZQLogCommonInfo::kept(std::optional<QString> &field, QString (*make)())
{
    if (!field) field = make();
    return *field;
}

QString ZQLogCommonInfo::macAddressForSystemVersion(const QString &version)
{
    return kit::integerValue(version) >= 7 ? QStringLiteral("-") : OVUDIDUtil::macAddress();
}

QString ZQLogCommonInfo::logCommDownLoadSource() { return QStringLiteral("appstore"); }
QString ZQLogCommonInfo::logCommOperationVersion() { return kept(operationVersion_, &systemVersion); }
QString ZQLogCommonInfo::logCommOperationName() { return QStringLiteral("iOS"); }
QString ZQLogCommonInfo::logCommDeviceResolution() { return kept(deviceResolution_, &screenResolution); }
QString ZQLogCommonInfo::logCommPhoneType() { return QStringLiteral("iPhone"); }
QString ZQLogCommonInfo::logCommNetworkType() { return kept(networkType_, &networkType); }
QString ZQLogCommonInfo::logCommMacAddress()
{
    return kept(macAddress_, [] { return macAddressForSystemVersion(systemVersion()); });
}
QString ZQLogCommonInfo::logCommDeviceType() { return kept(deviceType_, &OVCommonTools::getCurrentDeviceModel); }
QString ZQLogCommonInfo::logCommUDID() { return kept(udid_, &OVUDIDUtil::UDID); }
QString ZQLogCommonInfo::logCommUserPhoneNum() { return kept(phone_, &userPhone); }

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
