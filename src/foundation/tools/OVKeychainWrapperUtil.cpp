/*
 * Reads and writes items of the shared kit::Keychain under one fixed service, through a current
 * item wrapper kept behind a mutex; a caller's shared pointer stays usable even after another call
 * replaces the wrapper.
 */
#include "foundation/tools/OVKeychainWrapperUtil.h"

#include "kit/security/Keychain.h"

QString OVKeychainWrapperUtil::service() { return QStringLiteral("belvix.device"); }

std::optional<QByteArray> OVKeychainWrapperUtil::ItemWrapper::valueData() const
{
    return kit::Keychain::shared()->read(service(), identifier_);
}

bool OVKeychainWrapperUtil::ItemWrapper::setValueData(const QByteArray &data) const
{
    return kit::Keychain::shared()->write(service(), identifier_, data);
}

OVKeychainWrapperUtil &OVKeychainWrapperUtil::sharedInstance()
{
    static OVKeychainWrapperUtil util;
    return util;
}

void OVKeychainWrapperUtil::initKeychainWrapperWithIdentifier(const QString &identifier)
{
    // The wrapper is built before the lock is taken, so the lock covers only the swap of the
    // pointer.
    auto wrapper = std::make_shared<ItemWrapper>(identifier);
    QMutexLocker lock(&mutex_);
    keyChainItemWrapper_ = std::move(wrapper);
}

std::shared_ptr<OVKeychainWrapperUtil::ItemWrapper> OVKeychainWrapperUtil::keyChainItemWrapper() const
{
    QMutexLocker lock(&mutex_);
    return keyChainItemWrapper_;
}
