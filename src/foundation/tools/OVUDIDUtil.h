#pragma once

#include <QString>

namespace kit {
class Keychain;
} // namespace kit

// The device identifier carried by every request ("UUID"), the account login and the log
// information. The first identifier made on a device is kept in the keychain item "UUID" and
// returned from then on, also after a reinstallation. A new one is the vendor identifier of
// kit::DeviceInfo (its hardware address on a system that reads as version 4 to 6).
//
//   QString udid = OVUDIDUtil::UDID();
//
// UDID() is safe from any thread: the identifier is read or made once per keychain under a
// lock and kept. Make the first call on the main thread (the keychain's thread).
class OVUDIDUtil {
public:
    OVUDIDUtil() = delete;

    static QString UDID();
    // Copies the identifier that `earlier` keeps into `keychain` when `keychain` holds none
    // (a merchant whose data stays behind in another folder keeps the identifier the servers
    // know). True when it copied one. Call before the first UDID().
    static bool adoptIdentifier(kit::Keychain &earlier, kit::Keychain &keychain);
    // The vendor identifier (kit::DeviceInfo) in the 36-character uppercase UUID form.
    static QString UDID_IOS7();
    static QString UDID_IOS6();
    // The machine's hardware address (kit::DeviceInfo) as "AA:BB:CC:DD:EE:FF", or the
    // failure text "if_nametoindex failure" when it has none.
    static QString macAddress();
};
