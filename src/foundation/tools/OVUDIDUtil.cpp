#include "foundation/tools/OVUDIDUtil.h"

#include "foundation/tools/OVKeychainWrapperUtil.h"
#include "kit/security/Keychain.h"

#include <QMutex>
#include <QNetworkInterface>
#include <QUuid>

#include <net/if.h>

namespace {
QMutex g_mutex;
// The identifier made or read for one keychain; another keychain (a test's) reads anew.
std::weak_ptr<kit::Keychain> g_keptFor;
QString g_kept;
} // namespace

QString OVUDIDUtil::UDID()
{
    const auto keychain = kit::Keychain::shared();
    QMutexLocker lock(&g_mutex);
    if (g_keptFor.lock() == keychain && !g_kept.isEmpty()) return g_kept;

    auto &util = OVKeychainWrapperUtil::sharedInstance();
    util.initKeychainWrapperWithIdentifier(QStringLiteral("UUID"));
    const auto wrapper = util.keyChainItemWrapper();
    QString udid;
    if (const auto stored = wrapper->valueData()) udid = QString::fromUtf8(*stored);
    if (udid.isEmpty()) {
        udid = UDID_IOS7();
        wrapper->setValueData(udid.toUtf8());
    }
    g_keptFor = keychain;
    g_kept = udid;
    return udid;
}

QString OVUDIDUtil::UDID_IOS7() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

QString OVUDIDUtil::UDID_IOS6() { return macAddress(); }

QString OVUDIDUtil::macAddress()
{
    const unsigned index = ::if_nametoindex("en0");
    if (index == 0) return QStringLiteral("if_nametoindex failure");
    const QNetworkInterface iface = QNetworkInterface::interfaceFromIndex(int(index));
    const QString address = iface.hardwareAddress();
    if (!iface.isValid() || address.isEmpty()) return QStringLiteral("sysctl mgmtInfoBase failure");
    return address.toUpper();
}
