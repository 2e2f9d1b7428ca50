#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

// Opens keychain items by identifier for the device identifier. Items live in the shared
// kit::Keychain, so they outlive a reinstallation of the app.
//
//   auto &util = OVKeychainWrapperUtil::sharedInstance();
//   util.initKeychainWrapperWithIdentifier("UUID");
//   auto value = util.keyChainItemWrapper()->valueData();
class OVKeychainWrapperUtil {
public:
    // One keychain item, named by its identifier.
    class ItemWrapper {
    public:
        explicit ItemWrapper(QString identifier) : identifier_(std::move(identifier)) {}
        const QString &identifier() const { return identifier_; }
        std::optional<QByteArray> valueData() const;
        bool setValueData(const QByteArray &data) const;

    private:
        QString identifier_;
    };

    static OVKeychainWrapperUtil &sharedInstance();
    // The keychain service the items are kept under.
    static QString service();

    // Replaces the wrapper in use by one for `identifier`.
    void initKeychainWrapperWithIdentifier(const QString &identifier);
    std::shared_ptr<ItemWrapper> keyChainItemWrapper() const;

private:
    mutable QMutex mutex_;
    std::shared_ptr<ItemWrapper> keyChainItemWrapper_;
};
