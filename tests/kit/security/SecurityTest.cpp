/*
 * Tests the security and compression helpers: MD5 hex digests against fixed vectors, RSA
 * encryption of long input split into blocks under a certificate's key, gzip output checked both
 * by zlib directly and by gunzip, and the file-backed keychain. Each keychain test makes a
 * TempRoot first and only then builds its file path from Paths::library(). The last test puts a
 * directory where the keychain file should be, so reads fail instead of finding nothing.
 */
#include "kit/core/Compress.h"
#include "kit/core/Paths.h"
#include "kit/security/Crypto.h"
#include "kit/security/Keychain.h"
#include "support/MemoryKeychain.h"
#include "support/ScopedService.h"
#include "support/TempRoot.h"
#include "support/TestCertificates.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace kit;

TEST(Crypto, Md5KnownVectors)
{
    EXPECT_EQ(crypto::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(crypto::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(crypto::md5Hex("abc", true), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(crypto::md5Hex(QString("商家").toUtf8()).size(), 32);
}

TEST(Crypto, RsaEncryptsLongInputBlockByBlock)
{
    const test::TestKeyPair pair = test::makeTestKeyPair(1024); // 117-byte blocks
    const QByteArray password = QByteArray("pässwörd-").repeated(30); // 330 bytes: three blocks
    Error err;
    const auto cipher = crypto::rsaEncrypt(password, pair.certificateDer, &err);
    ASSERT_TRUE(cipher) << err.localizedDescription.toStdString();
    // Each 1024-bit block encrypts to 128 bytes. The 330 input bytes need three 117-byte blocks,
    // since 330 / 117 rounds up to 3, giving 3 * 128 = 384 bytes.
    EXPECT_EQ(cipher->size(), 3 * 128);
    EXPECT_EQ(test::rsaDecryptBlocks(pair, *cipher), password);

    const auto small = crypto::rsaEncrypt("pw", pair.certificateDer);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), 128);
    EXPECT_EQ(test::rsaDecryptBlocks(pair, *small), QByteArray("pw"));
    EXPECT_NE(*small, *crypto::rsaEncrypt("pw", pair.certificateDer)); // random padding

    // The bad inputs are empty bytes, text that is not DER, and a truncated certificate. Each one
    // must give no result and also set the error.
    for (const QByteArray &bad : {QByteArray(), QByteArray("not a certificate"), pair.certificateDer.left(40)}) {
        Error e;
        EXPECT_FALSE(crypto::rsaEncrypt("pw", bad, &e));
        EXPECT_TRUE(e);
    }
}

TEST(Compress, GzipInflatesWithZlibGzipWindowBits)
{
    const QByteArray input = QByteArray("[{\"co\":\"357\",\"sa\":\"u1\"},]").repeated(200);
    const QByteArray gz = gzip(input);
    // A gzip stream has at least a 10-byte header and an 8-byte trailer, which is 18 bytes.
    ASSERT_GE(gz.size(), 18);
    EXPECT_EQ(quint8(gz[0]), 0x1f);
    EXPECT_EQ(quint8(gz[1]), 0x8b);

    z_stream zs{};
    // Window bits of 31 (15 + 16) make zlib expect a gzip header and trailer rather than a raw
    // zlib one.
    ASSERT_EQ(inflateInit2(&zs, 31), Z_OK);
    // The buffer has room for the whole output, so one Z_FINISH call must reach Z_STREAM_END.
    QByteArray out(input.size() + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gz.constData()));
    zs.avail_in = uInt(gz.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(zs.total_out));
    inflateEnd(&zs);
    EXPECT_EQ(out, input);

    EXPECT_EQ(gunzip(gz), input);
    EXPECT_EQ(gunzip(gzip(QByteArray())), QByteArray());
    EXPECT_FALSE(gunzip(gz.left(gz.size() / 2)));
    EXPECT_FALSE(gunzip("not gzip"));
    // The input is 25 bytes repeated 200 times, 5000 bytes in all, so a limit of 100 must fail.
    EXPECT_FALSE(gunzip(gz, 100)); // larger than allowed
}

TEST(Keychain, FileStoreKeepsItemsPrivatelyAcrossInstances)
{
    test::TempRoot root;
    const QString path = Paths::library() + "/Keychain/items.keychain";
    {
        FileKeychain k(path);
        EXPECT_FALSE(k.read("belvix", "device"));
        ASSERT_TRUE(k.write("belvix", "device", "ID-1"));
        ASSERT_TRUE(k.write("belvix", "u1", "secret"));
        ASSERT_TRUE(k.write("other", "device", "ID-2"));
    }
    FileKeychain again(path);
    EXPECT_EQ(again.read("belvix", "device"), QByteArray("ID-1"));
    EXPECT_EQ(again.read("other", "device"), QByteArray("ID-2"));
    EXPECT_TRUE(again.remove("belvix", "u1"));
    // Removing an item that is already gone still reports success.
    EXPECT_TRUE(again.remove("belvix", "u1"));
    EXPECT_FALSE(again.read("belvix", "u1"));
    // Only the owner may read or write the file.
    EXPECT_EQ(test::posixMode(path), 0600);

    // The shared store can be replaced (tests use memory).
    auto mem = std::make_shared<test::MemoryKeychain>();
    test::ScopedService<Keychain> scoped(mem);
    Keychain::shared()->write("s", "a", "v");
    EXPECT_EQ(mem->items.value("s/a"), QByteArray("v"));
}

// A keychain file that cannot be read answers "failed", never "no item", and is not replaced by
// a file of the one item written next: the device id and every sign-in in it would go.
TEST(Keychain, FileStoreThatCannotBeReadFailsAndKeepsItsFile)
{
    test::TempRoot root;
    const QString path = Paths::library() + "/Keychain/items.keychain";
    // This makes the keychain path itself a directory, so it cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(path + "/in-the-way"));
    FileKeychain k(path);
    // lookup reports Failed, which is different from the item being absent. read only returns
    // nothing.
    EXPECT_EQ(k.lookup("belvix", "device").status, Keychain::ReadStatus::Failed);
    EXPECT_FALSE(k.read("belvix", "device"));
    EXPECT_FALSE(k.write("belvix", "device", "ID-1"));
    EXPECT_FALSE(k.remove("belvix", "device"));
    // The directory is still there, so the failed write did not replace it.
    EXPECT_TRUE(QFileInfo(path + "/in-the-way").isDir());
}
