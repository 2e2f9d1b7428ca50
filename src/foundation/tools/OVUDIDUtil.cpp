#include "foundation/tools/OVUDIDUtil.h"

#include "foundation/tools/OVKeychainWrapperUtil.h"
#include "kit/security/Keychain.h"
#include "kit/system/DeviceInfo.h"

#include <QMutex>

namespace {
// The keychain item that keeps the identifier.
const QString kUDIDItemIdentifier = QStringLiteral("UUID");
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
    util.initKeychainWrapperWithIdentifier(kUDIDItemIdentifier);
    const auto wrapper = util.keyChainItemWrapper();
    QString udid;
    if (const auto stored = wrapper->valueData()) udid = QString::fromUtf8(*stored);
    if (udid.isEmpty()) {
        // The hardware address stands in only on systems that read as versions 4 to 6; every
        // other system (also one whose version is no number, or is below 4, where nothing
        // else would be left) gets the vendor identifier.
        const auto major = kit::DeviceInfo::shared()->systemMajorVersion();
        udid = major && *major >= 4 && *major < 7 ? UDID_IOS6() : UDID_IOS7();
        wrapper->setValueData(udid.toUtf8());
    }
    g_keptFor = keychain;
    g_kept = udid;
    return udid;
}

bool OVUDIDUtil::adoptIdentifier(kit::Keychain &earlier, kit::Keychain &keychain)
{
    const QString service = OVKeychainWrapperUtil::service();
    const QString &account = kUDIDItemIdentifier;
    const std::optional<QByteArray> kept = earlier.read(service, account);
    if (!kept || kept->isEmpty()) return false;
    // Only where there is certainly none: an item that could not be read may still be there.
    const kit::Keychain::Item present = keychain.lookup(service, account);
    if (present.status == kit::Keychain::ReadStatus::Failed || (present.status == kit::Keychain::ReadStatus::Found && !present.data.isEmpty()))
        return false;
    return keychain.write(service, account, *kept);
}

QString OVUDIDUtil::UDID_IOS7()
{
    return kit::DeviceInfo::shared()->vendorIdentifier().toString(QUuid::WithoutBraces).toUpper();
}

QString OVUDIDUtil::UDID_IOS6() { return macAddress(); }

QString OVUDIDUtil::macAddress()
{
    const QString address = kit::DeviceInfo::shared()->hardwareAddress();
    // The text callers get when the machine has no interface to read an address from.
    if (address.isEmpty()) return QStringLiteral("if_nametoindex failure");
    return address.toUpper();
}
