#pragma once

#include <QString>

// The device identifier carried by every request ("UUID"), the account login and the log
// information. The first identifier made on a device is kept in the keychain item "UUID" and
// returned from then on, also after a reinstallation.
//
//   QString udid = OVUDIDUtil::UDID();
//
// UDID() is safe from any thread: the identifier is read or made once per keychain under a
// lock and kept. Make the first call on the main thread (the keychain's thread).
class OVUDIDUtil {
public:
    OVUDIDUtil() = delete;

    static QString UDID();
    // A new identifier in the 36-character uppercase UUID form.
    static QString UDID_IOS7();
    static QString UDID_IOS6();
    // The hardware address of interface "en0" as "AA:BB:CC:DD:EE:FF", or a failure text.
    static QString macAddress();
};
