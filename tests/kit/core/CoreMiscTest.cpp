/*
 * Tests several `kit` core pieces: `Bundle` version strings, resource lookup and property-list
 * parsing, and the modes of private folders and files. It also tests how the debug log masks
 * secrets and personal data, both in text and in nested maps. Finally it tests that `make` and
 * `ClassRegistry` run the construction hooks of the most derived class.
 */
#include "kit/core/Bundle.h"
#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/core/Registry.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kit;

// Resource folders are searched in their given order, and a missing folder is passed over. The
// saved folder list is put back at the end, since the setting is global.
TEST(Bundle, VersionsAndResourcesByName)
{
    EXPECT_FALSE(Bundle::buildNumber().isEmpty());
    EXPECT_FALSE(Bundle::shortVersion().isEmpty());

    test::TempRoot root;
    const QStringList saved = Bundle::resourceDirs();
    QDir(root.path()).mkpath("res/images");
    QFile f(root.file("res/images/close.svg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<svg/>");
    f.close();
    Bundle::setResourceDirs({root.file("missing"), root.file("res")});
    EXPECT_EQ(Bundle::resourceData("close", "svg"), QByteArray("<svg/>"));
    EXPECT_TRUE(Bundle::resourcePath("nothing", "der").isEmpty());
    // The name climbs out with "..", and the result is empty even though the file it points to
    // exists.
    EXPECT_TRUE(Bundle::resourcePath("../res/images/close", "svg").isEmpty());
    Bundle::setResourceDirs(saved);
}

// Strings, integers, booleans, reals and data entries become the matching `QVariant` values, and
// an empty dict becomes an empty map. A document cut off part-way gives an invalid value.
TEST(Bundle, PropertyListValues)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>ZQLoginViewController</key><dict><key>co</key><string>101</string><key>n</key><integer>3</integer></dict>
  <key>list</key><array><true/><false/><real>1.5</real><data>AAE=</data></array>
  <key>empty</key><dict/>
</dict></plist>)";
    const QVariantMap m = Bundle::parsePropertyList(xml).toMap();
    EXPECT_EQ(m["ZQLoginViewController"].toMap()["co"].toString(), "101");
    EXPECT_EQ(m["ZQLoginViewController"].toMap()["n"].toLongLong(), 3);
    EXPECT_EQ(m["list"].toList(), (QVariantList{true, false, 1.5, QByteArray("\x00\x01", 2)}));
    EXPECT_TRUE(m["empty"].toMap().isEmpty());
    EXPECT_FALSE(Bundle::parsePropertyList("<plist><dict><key>a</key>").isValid());
}

// `makePrivateDir` gives every level it creates mode 0700. `writePrivateFile` creates the missing
// "x" folder and writes the file with mode 0600.
TEST(Paths, PrivateDirectoriesAndFiles)
{
    test::TempRoot root;
    const QString dir = Paths::library() + "/a/b/c";
    ASSERT_TRUE(Paths::makePrivateDir(dir));
    for (const QString &d : {Paths::library(), Paths::library() + "/a", dir})
        EXPECT_EQ(test::posixMode(d), 0700) << d.toStdString();
    ASSERT_TRUE(Paths::writePrivateFile(Paths::documents() + "/x/log.txt", "hello"));
    EXPECT_EQ(test::posixMode(Paths::documents() + "/x/log.txt"), 0600);
    EXPECT_TRUE(Paths::temp().startsWith(root.path()));
}

// Each case pairs a raw line with its masked form. Every line is also passed to `debugLine`, so
// that the sink gathers one output per case.
TEST(Debug, SecretsAndPersonalDataAreMaskedWhole)
{
    struct Case {
        const char *line;
        const char *shown;
    } cases[] = {
        // Query and form pairs: a plain value ends at "&".
        {"GET /api/x?userId=7&ppu=SECRETPPU&password=hunter2&vcode=abc page=1",
         "GET /api/x?userId=7&ppu=<redacted>&password=<redacted>&vcode=<redacted>"},
        {"GET /validcode/get?source=zqpm-ios&vcodekey=CAPKEY&validcode=CAPTEXT&p3=CIPHERHEX",
         "GET /validcode/get?source=zqpm-ios&vcodekey=<redacted>&validcode=<redacted>&p3=<redacted>"},
        {"requestURL:http://127.0.0.1:8080/api/logout?loginToken=LOGINTKN&x=1",
         "requestURL:http://127.0.0.1:8080/api/logout?loginToken=<redacted>&x=1"},
        {"userName=bob&password=correct horse&source=zqpm-ios", "userName=bob&password=<redacted>&source=zqpm-ios"},
        // A sign-in value is a list of pairs itself: all of it goes, not just up to "&" or "=".
        {"ppu=UID=41&UN=bob&TT=9f8e&PBODY=x%2By&VER=1", "ppu=<redacted>"},
        {"/api/x?userId=7&PPU=UID=41&TT=9f8e", "/api/x?userId=7&PPU=<redacted>"},
        {R"(PPU="UID=41&TT=9f8e"; Path=/)", R"(PPU="<redacted>"; Path=/)"},
        // Cookie headers: the whole value, to the end of the line.
        {"Cookie: PPU=UID=41&TT=9f8e; JSESSIONID=s3\nAccept: */*", "Cookie: <redacted>\nAccept: */*"},
        {R"(Set-Cookie: PPU="UID=41&TT=9f8e"; Domain=.example.test; Path=/)", "Set-Cookie: <redacted>"},
        // JSON: a quoted value to its closing quote, spaces and escaped quotes included.
        {R"({"token": "TKN", "status": "0"})", R"({"token": "<redacted>", "status": "0"})"},
        {R"({"Set-Cookie":"PPU=\"UID=41&TT=9f8e\"; Path=/","version":"3"})", R"({"Set-Cookie":"<redacted>","version":"3"})"},
        {R"({"userName":"bob","password":"correct horse \"battery\" staple"})", R"({"userName":"bob","password":"<redacted>"})"},
        {"password: correct horse battery", "password: <redacted>"},
        // Personal data: phone numbers and device identifiers.
        {"/api/updatePhoneNumber?mobile=13800138000&oldPhone=13900139000&code=123456",
         "/api/updatePhoneNumber?mobile=<redacted>&oldPhone=<redacted>&code=<redacted>"},
        {R"({"UUID":"6F9619FF-8B86-4011-B42D-00C04FC964FF","platform":"2","userId":"42"})",
         R"({"UUID":"<redacted>","platform":"2","userId":"42"})"},
        {"username=bob&mid=6F9619FF-8B86&source=zqpm-ios&deviceId=PUSHTOKEN", "username=bob&mid=<redacted>&source=zqpm-ios&deviceId=<redacted>"},
        {R"({"userPhoneNumber": 13800138000, "userId": 42})", R"({"userPhoneNumber": <redacted>, "userId": 42})"},
        // Keys spelt with "_" or "-", header fields and bearer credentials.
        {"POST /push/register device_id=6F9619FF-8B86&channel=ws", "POST /push/register device_id=<redacted>&channel=ws"},
        {"X-Device-Id: 6F9619FF-8B86-4011\nAuthorization: Bearer eyJhbGciOi.e30.sig\nAccept: */*",
         "X-Device-Id: <redacted>\nAuthorization: <redacted>\nAccept: */*"},
        {R"({"Authorization":"Bearer eyJhbGciOi.e30.sig"})", R"({"Authorization":"<redacted>"})"},
        // A sign-in value inside a percent-encoded address, encoded once more or not.
        {"open http://h/web?url=http%3A%2F%2Fh%2Fp%3Fppu%3DUID%253D41%2526TT%253D9f%26x%3D1&y=2",
         "open http://h/web?url=http%3A%2F%2Fh%2Fp%3Fppu%3D<redacted>%26x%3D1&y=2"},
        {"next=%2Fapp%3Fppu%3dUID%3D41%26TT%3D9f&y=2", "next=%2Fapp%3Fppu%3d<redacted>&y=2"},
        // Phone numbers in running text, however they are grouped.
        {"dialling 13800138000 for order 42", "dialling <redacted> for order 42"},
        {"customer +86 139-0013-9000, or 010-62345678.", "customer <redacted>, or <redacted>."},
        {"客户电话13800138000已拨打", "客户电话<redacted>已拨打"},
        // Numbers that are no phone numbers: time stamps, ids, dates.
        {"cq=1700000000000 at 2024-01-15 13:45:00, bid 20240115123456, port 8080",
         "cq=1700000000000 at 2024-01-15 13:45:00, bid 20240115123456, port 8080"},
        // Nothing to mask.
        {"archive: unreadable settings.archive, kept aside", "archive: unreadable settings.archive, kept aside"},
        {"password=&x=1", "password=&x=1"},
    };
    QStringList lines;
    setDebugSink([&](const QString &l) { lines << l; });
    setDebugEnabled(true);
    for (const Case &c : cases) {
        // A written backslash-n becomes a real line break, so a case may spell its break either
        // way.
        const QString line = QString::fromUtf8(c.line).replace("\\n", "\n");
        const QString shown = QString::fromUtf8(c.shown).replace("\\n", "\n");
        EXPECT_EQ(redactedText(line), shown) << c.line;
        debugLine(line);
    }
    setDebugSink(nullptr);
    setDebugEnabled(false);
    ASSERT_EQ(lines.size(), int(std::size(cases)));
    EXPECT_EQ(lines[0], QString::fromUtf8(cases[0].shown)); // debugLine masks on its own

    // Masking goes by key at every depth, through nested maps and through maps inside lists.
    // "name" is left as it is.
    const QVariantMap r = redacted({{"password", "x"},
                                    {"inner", QVariantMap{{"accessToken", "y"}, {"list", QVariantList{QVariantMap{{"mobile", "1"}}}}}},
                                    {"UUID", "u"},
                                    {"name", "n"}});
    const QVariantMap expected = {{"password", "<redacted>"},
                                  {"inner", QVariantMap{{"accessToken", "<redacted>"}, {"list", QVariantList{QVariantMap{{"mobile", "<redacted>"}}}}}},
                                  {"UUID", "<redacted>"},
                                  {"name", "n"}};
    EXPECT_EQ(r, expected);
}

namespace {
// `postConstruct` calls `initSubObjects` and then `update`, each of them virtual, so an override
// in a subclass takes part in the sequence.
struct Base {
    virtual ~Base() = default;
    QStringList calls;
    virtual void postConstruct() { initSubObjects(); update(); }
    virtual void initSubObjects() { calls << "Base::initSubObjects"; }
    virtual void update() { calls << "Base::update"; }
};
// `Derived` overrides only `initSubObjects` and calls the base version first. The expected order
// is therefore base init, derived init, base update.
struct Derived : Base {
    void initSubObjects() override { Base::initSubObjects(); calls << "Derived::initSubObjects"; }
};
} // namespace

// A registered name creates an object whose hooks have run, so it holds three calls. An unknown
// name gives null.
TEST(Registry, MakeRunsHooksOnTheMostDerivedClassAndLookupByName)
{
    auto d = make<Derived>();
    EXPECT_EQ(d->calls, (QStringList{"Base::initSubObjects", "Derived::initSubObjects", "Base::update"}));

    auto &reg = ClassRegistry<Base>::shared();
    reg.add<Derived>("ZQDerivedCell");
    auto made = reg.create("ZQDerivedCell");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->calls.size(), 3);
    EXPECT_EQ(reg.create("ZQUnknownCell"), nullptr);
}
