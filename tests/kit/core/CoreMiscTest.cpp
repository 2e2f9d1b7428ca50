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
    EXPECT_TRUE(Bundle::resourcePath("../res/images/close", "svg").isEmpty());
    Bundle::setResourceDirs(saved);
}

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

TEST(Debug, SecretsNeverReachTheConsole)
{
    QStringList lines;
    setDebugSink([&](const QString &l) { lines << l; });
    setDebugEnabled(true);
    debugLine("GET /api/x?userId=7&ppu=SECRETPPU&password=hunter2&vcode=abc page=1");
    debugLine("GET /validcode/get?source=zqpm-ios&vcodekey=CAPKEY&validcode=CAPTEXT&p3=CIPHERHEX");
    debugLine(R"({"token": "TKN", "status": "0"})");
    debugLine("requestURL:http://127.0.0.1:8080/api/logout?loginToken=LOGINTKN&x=1");
    setDebugSink(nullptr);
    setDebugEnabled(false);
    ASSERT_EQ(lines.size(), 4);
    for (const char *secret : {"SECRETPPU", "hunter2", "abc", "TKN", "CAPKEY", "CAPTEXT", "CIPHERHEX", "LOGINTKN"})
        EXPECT_FALSE(lines.join("\n").contains(secret)) << secret;
    EXPECT_TRUE(lines[0].contains("userId=7"));
    EXPECT_TRUE(lines[1].contains("source=zqpm-ios"));
    EXPECT_TRUE(lines[2].contains("\"status\": \"0\""));
    EXPECT_EQ(lines[3], "requestURL:http://127.0.0.1:8080/api/logout?loginToken=<redacted>&x=1");

    const QVariantMap r = redacted({{"password", "x"}, {"inner", QVariantMap{{"accessToken", "y"}}}, {"name", "n"}});
    EXPECT_EQ(r["password"].toString(), "<redacted>");
    EXPECT_EQ(r["inner"].toMap()["accessToken"].toString(), "<redacted>");
    EXPECT_EQ(r["name"].toString(), "n");
}

namespace {
struct Base {
    virtual ~Base() = default;
    QStringList calls;
    virtual void postConstruct() { initSubObjects(); update(); }
    virtual void initSubObjects() { calls << "Base::initSubObjects"; }
    virtual void update() { calls << "Base::update"; }
};
struct Derived : Base {
    void initSubObjects() override { Base::initSubObjects(); calls << "Derived::initSubObjects"; }
};
} // namespace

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
