/*
 * Tests the password cipher and the device identifier. A password is RSA-encrypted in key-size
 * blocks, turned into Base64 and then into lower-case hex, and each test decrypts with a generated
 * key pair to check the round trip. The identifier is kept in a keychain item and is made from
 * device facts, chosen by the system version, only when that item is missing or holds the empty
 * text.
 */
#include "../QtPrinters.h"
#include "foundation/tools/Base64ToHex.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "foundation/tools/RSAEncryptor.h"
#include "support/FixedDeviceInfo.h"
#include "support/MemoryKeychain.h"
#include "support/ScopedService.h"
#include "support/TestCertificates.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QByteArray hexToBytes(const QString &hex) { return QByteArray::fromHex(hex.toLatin1()); }

// The whole road of a password: encrypt, Base64, then the hex text of the form.
QString passwordCipherHex(RSAEncryptor &rsa, const QString &password)
{
    return Base64ToHex::HexStringWithBase64EncodedString(rsa.rsaEncryptString(password));
}

} // namespace

TEST(PasswordCipher, ChunksIntoKeySizeBlocksThatDecryptToThePassword)
{
    const auto pair = kit::test::makeTestKeyPair(1024);
    RSAEncryptor rsa;
    rsa.loadPublicKeyFromData(pair.certificateDer);
    ASSERT_TRUE(rsa.getPublicKey().has_value());

    struct Case {
        int length;
        int blocks;
    } cases[] = {{20, 1}, {117, 1}, {118, 2}, {300, 3}};
    for (const Case &c : cases) {
        const QString password(c.length, QChar('p'));
        const QString hex = passwordCipherHex(rsa, password);
        // Each 128-byte block becomes 256 hex digits, so the length of the text counts the blocks.
        EXPECT_EQ(hex.size(), c.blocks * 128 * 2) << c.length;
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]*$").match(hex).hasMatch());
        EXPECT_EQ(kit::test::rsaDecryptBlocks(pair, hexToBytes(hex)), password.toUtf8()) << c.length;
    }
}

TEST(PasswordCipher, EmptyPasswordAndMissingKey)
{
    const auto pair = kit::test::makeTestKeyPair(1024);
    RSAEncryptor rsa;
    rsa.loadPublicKeyFromData(pair.certificateDer);
    // An empty input encrypts to an empty but non-null result, which keeps it apart from the null
    // result a missing key gives below.
    const QByteArray empty = rsa.rsaEncryptData(QByteArray());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    const QString base64 = rsa.rsaEncryptString(QString());
    EXPECT_FALSE(base64.isNull());
    EXPECT_TRUE(base64.isEmpty());
    EXPECT_TRUE(Base64ToHex::HexStringWithBase64EncodedString(base64).isEmpty());

    // Bytes that hold no certificate leave no key, and every later encryption returns null.
    rsa.loadPublicKeyFromData("no certificate");
    EXPECT_FALSE(rsa.getPublicKey().has_value());
    EXPECT_TRUE(rsa.rsaEncryptData("pw").isNull());
    EXPECT_TRUE(rsa.rsaEncryptString("pw").isNull());
    EXPECT_TRUE(Base64ToHex::HexStringWithBase64EncodedString(QString()).isEmpty());

    RSAEncryptor fromMissingFile;
    fromMissingFile.loadPublicKeyFromFile("/nonexistent/ios_public_key.der");
    EXPECT_TRUE(fromMissingFile.rsaEncryptString("pw").isNull());
}

TEST(PasswordCipher, Base64ToHexDecodesLeniently)
{
    struct Case {
        QString base64;
        QString hex;
    } cases[] = {
        {"AAEC", "000102"},
        {"AA\nEC", "000102"},
        {"A A E C", "000102"},
        {"AQ==", "01"},
        {"AQI=", "0102"},
        {"AQ", ""},          // unfinished group without "=" gives nothing
        {"AAECAQ", "000102"},
        {"AAEC=AAEC", "000102"}, // the first "=" ends the input
        {"/+//", "ffefff"},
        {"", ""},
    };
    // Whitespace is skipped and an unfinished last group without padding is dropped, so "AAECAQ"
    // yields only its first three bytes.
    for (const Case &c : cases)
        EXPECT_EQ(Base64ToHex::HexStringWithBase64EncodedString(c.base64), c.hex) << c.base64.toStdString();
    // Each byte becomes two lower-case digits, padded with a zero: 10 gives "0a".
    EXPECT_EQ(Base64ToHex::stringFromByte(10), "0a");
    EXPECT_EQ(Base64ToHex::stringFromByte(0), "00");
    EXPECT_EQ(Base64ToHex::stringFromByte(255), "ff");
}

TEST(DeviceIdentifier, KeptInTheKeychainAndMadeFromTheDeviceFactsOnlyWhenMissing)
{
    kit::test::FixedDeviceInfo device;
    const QString vendor = device->vendor.toString(QUuid::WithoutBraces).toUpper();
    // Where the identifier lives: learnt from a first run on an empty keychain.
    auto scratch = std::make_shared<kit::test::MemoryKeychain>();
    {
        kit::test::ScopedService<kit::Keychain> scoped(scratch);
        ASSERT_EQ(OVUDIDUtil::UDID(), vendor);
        ASSERT_EQ(scratch->items.size(), 1);
    }
    // The key the identifier is stored under, taken from that first run so that each case can
    // preload a stored value.
    const QString item = scratch->items.begin().key();

    // Each case sets the system version and an optional stored value; among these cases only
    // version 6.1 takes the hardware fact, and the others take the vendor identifier.
    struct Case {
        const char *version;
        std::optional<QByteArray> stored;
        QString expected;
    } cases[] = {
        {"12", std::nullopt, vendor},
        {"16.4", QByteArray(""), vendor},     // an item holding the empty text gets a new one
        {"rolling", std::nullopt, vendor},    // a version that is no number is no old system
        {"3", std::nullopt, vendor},          // below 4 nothing else would be left
        {"6.1", std::nullopt, device->hardware},
        // A stored identifier is returned as it is (after a reinstallation, or after the
        // vendor identifier changed).
        {"12", QByteArray("KEPT-IDENTIFIER"), "KEPT-IDENTIFIER"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        device->version = c.version;
        auto keychain = std::make_shared<kit::test::MemoryKeychain>();
        if (c.stored) keychain->items.insert(item, *c.stored);
        kit::test::ScopedService<kit::Keychain> scoped(keychain);
        EXPECT_EQ(OVUDIDUtil::UDID(), c.expected);
        // The second call must read back what the first one stored rather than make another.
        EXPECT_EQ(OVUDIDUtil::UDID(), c.expected);
        // The result is stored as UTF-8 under the same key, and nothing else is added to the
        // keychain.
        EXPECT_EQ(keychain->items.value(item), c.expected.toUtf8());
        EXPECT_EQ(keychain->items.size(), 1);
    }
}
