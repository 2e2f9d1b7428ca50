/*
 * Tests the common helpers for strings, time stamps, hashes, hex, JSON, files, emoji and device
 * models, and the notification, status bar, image and page hooks. The clock, device facts,
 * notification settings and dialogs are replaced by fakes scoped to each test, so each result can
 * be checked against fixed inputs.
 */
#include "../QtPrinters.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Values.h"
#include "kit/system/NotificationSettings.h"
#include "kit/ui/pages/BarItem.h"
#include "kit/ui/pages/Page.h"
#include "kit/ui/views/Image.h"
#include "kit/ui/windows/StatusBar.h"
#include "support/FixedDeviceInfo.h"
#include "support/ManualTime.h"
#include "support/RecordingDialogPresenter.h"
#include "support/ScopedService.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(CommonTools, EmptyStringTest)
{
    EXPECT_TRUE(OVCommonTools::isEmptyString(QString()));
    EXPECT_TRUE(OVCommonTools::isEmptyString(""));
    // "<null>" counts as empty, but "null" and a single space do not, so only these exact texts
    // match.
    EXPECT_TRUE(OVCommonTools::isEmptyString("<null>"));
    EXPECT_FALSE(OVCommonTools::isEmptyString(" "));
    EXPECT_FALSE(OVCommonTools::isEmptyString("null"));
}

TEST(CommonTools, TimeStampsAreMillisecondsOfTheSharedClock)
{
    kit::test::ManualTime time;
    time.clock->setNow(QDateTime::fromMSecsSinceEpoch(1500, Qt::UTC));
    EXPECT_EQ(OVCommonTools::stringTimeStampFromNSDate(time.clock->now()), "1500");
    // randomString is the same millisecond time stamp, so two calls at one instant give the same
    // text.
    EXPECT_EQ(OVCommonTools::randomString(), "1500");
    time.clock->setNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC));
    // The milliseconds of the set time show up as the last three digits, 089.
    EXPECT_EQ(OVCommonTools::randomString(), "1772600767089");
}

TEST(CommonTools, DateTextsRoundTripInTheDeviceZone)
{
    const QDateTime date(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC); // tests run in UTC
    EXPECT_EQ(OVCommonTools::stringFromNSDate(date), "2026-03-04 05:06:07");
    EXPECT_EQ(OVCommonTools::dateFromString("2026-03-04 05:06:07"), date);
    // An invalid date gives a null text, not only an empty one.
    EXPECT_TRUE(OVCommonTools::stringFromNSDate(QDateTime()).isNull());
    EXPECT_FALSE(OVCommonTools::dateFromString("").isValid());
    // A text without its time part does not parse, because the format needs both date and time.
    EXPECT_FALSE(OVCommonTools::dateFromString("2026-03-04").isValid());
}

TEST(CommonTools, Md5IsLowerCaseHexOfUtf8UpToTheFirstZero)
{
    EXPECT_EQ(OVCommonTools::md5forText(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(OVCommonTools::md5forText("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The text is hashed only up to the embedded zero, so whatever follows it is ignored.
    EXPECT_EQ(OVCommonTools::md5forText(QString("abc") + QChar(0) + "def"), OVCommonTools::md5forText("abc"));
    // Text outside ASCII still gives 32 hex digits.
    EXPECT_EQ(OVCommonTools::md5forText("商家").size(), 32);
}

TEST(CommonTools, HexNumbersAndColourValues)
{
    struct Case {
        QString text;
        qint64 colour;
    } cases[] = {
        {"FF6600", 16737792}, {"ff6600", 16737792}, {"", 0}, {"zz", 0}, {"12G4", 0x12}, {"0x10", 0},
    };
    // "FF6600" reads as 255·65536 + 102·256 = 16737792. Parsing stops at the first character that
    // is not hex, so "12G4" gives 0x12, and "0x10" gives 0 because the prefix is not accepted
    // here.
    for (const Case &c : cases) EXPECT_EQ(ZQBiddingTools::colorValueOfHexString(c.text), c.colour) << c.text.toStdString();
    // Unlike the colour parser, this one accepts a "0x" prefix and leading spaces; unreadable text
    // gives 0, and only a null string gives no value at all.
    EXPECT_EQ(OVCommonTools::hexNumberOfString("0x1f"), 31);
    EXPECT_EQ(OVCommonTools::hexNumberOfString("  1f"), 31);
    EXPECT_EQ(OVCommonTools::hexNumberOfString("xyz"), 0);
    EXPECT_EQ(OVCommonTools::hexNumberOfString(QString()), std::nullopt);
}

TEST(CommonTools, JsonIsPrettyAndFailuresAreNull)
{
    const QString text = OVCommonTools::jsonStringFromDic(QVariantMap{{"a", 1}, {"b", QVariantList{"x"}}});
    EXPECT_TRUE(text.contains('\n'));
    EXPECT_EQ(OVCommonTools::dicFromJsonString(text), (QVariantMap{{"a", 1}, {"b", QVariantList{"x"}}}));
    EXPECT_FALSE(OVCommonTools::dicFromJsonString("").isValid());
    EXPECT_FALSE(OVCommonTools::dicFromJsonString("{broken").isValid());
    // A top-level JSON value that is neither an object nor an array is still returned.
    EXPECT_EQ(OVCommonTools::dicFromNSData("42"), 42); // fragments are accepted
    EXPECT_TRUE(OVCommonTools::jsonStringFromDic(QVariant()).isNull());
}

TEST(CommonTools, FileHelpers)
{
    kit::test::TempRoot root;
    const QString file = root.file("plain");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_FALSE(OVCommonTools::fileIfExist(""));
    // A path that already holds something counts as success, even when it is a file, and the file
    // is left as it was.
    EXPECT_TRUE(OVCommonTools::createDirectoryIfNecessaryAtPath(file)); // something is there
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_FALSE(OVCommonTools::createDirectoryIfNecessaryAtPath(""));

    const QString dir = root.file("a/b/c");
    EXPECT_TRUE(OVCommonTools::createDirectoryIfNecessaryAtPath(dir));
    // Missing parent folders are made too, each with mode 0700, as the check on the first level
    // shows.
    EXPECT_EQ(kit::test::posixMode(dir), 0700);
    EXPECT_EQ(kit::test::posixMode(root.file("a")), 0700);

    // Removing a path that does not exist still succeeds, and removing a folder takes its contents
    // with it.
    EXPECT_TRUE(OVCommonTools::removePathAt(root.file("nothing-here")));
    EXPECT_TRUE(OVCommonTools::removePathAt(root.file("a")));
    EXPECT_FALSE(QFileInfo::exists(root.file("a")));
}

TEST(CommonTools, EmojiTest)
{
    struct Case {
        QString text;
        bool emoji;
    } cases[] = {
        {QString(QChar(0x00A9)), true},
        {"abc", false},
        {"装修公司 报价", false},
        {QString("1") + QChar(0x20E3), true},
        {QString::fromUcs4(U"\U0001F600"), true},
        {QString::fromUcs4(U"\U0001F900"), false}, // past the refused range
        {QString(QChar(0x2600)), true},
        {QString(QChar(0x2B50)), true},
        {"", false},
    };
    // A digit followed by U+20E3 counts as emoji, while U+1F900 lies beyond the range the check
    // refuses.
    for (const Case &c : cases) EXPECT_EQ(OVCommonTools::containEmoji(c.text), c.emoji) << c.text.toStdString();
}

TEST(CommonTools, DeviceModelTable)
{
    EXPECT_EQ(OVCommonTools::deviceModelForMachineName("iPhone7,2"), "iPhone 6");
    EXPECT_EQ(OVCommonTools::deviceModelForMachineName("iPhone3,3"), "iPhone 4");
    EXPECT_EQ(OVCommonTools::deviceModelForMachineName("iPad4,5"), "iPad Mini 2G");
    EXPECT_EQ(OVCommonTools::deviceModelForMachineName("x86_64"), "iPhone Simulator");
    // An unknown machine name is returned unchanged.
    EXPECT_EQ(OVCommonTools::deviceModelForMachineName("iPhone8,1"), "iPhone8,1");
    // The machine's name comes from the device facts.
    kit::test::FixedDeviceInfo device;
    device->machine = "iPhone7,2";
    // getCurrentDeviceModel reads the machine name from the device facts and maps it through the
    // same table.
    EXPECT_EQ(OVCommonTools::getCurrentDeviceModel(), "iPhone 6");
}

namespace {
// Notification settings whose allowed kinds and open result are set by the test; it counts each
// request to open the system settings.
struct FakeNotificationSettings : kit::NotificationSettings {
    int allowedKinds() const override { return kinds; }
    bool openSettings() override
    {
        ++openCalls;
        return opens;
    }
    int kinds = AllKinds;
    bool opens = false;
    int openCalls = 0;
};
} // namespace

TEST(CommonTools, NotificationPermissionAndTheWayToTheSettings)
{
    auto settings = std::make_shared<FakeNotificationSettings>();
    kit::test::ScopedService<kit::NotificationSettings> scoped(settings);
    using S = kit::NotificationSettings;
    struct Case {
        int kinds;
        bool open;
    } cases[] = {{S::AllKinds, true}, {S::Alert | S::Sound, false}, {S::Alert | S::Badge, false}, {S::Sound | S::Badge, false}, {0, false}};
    for (const Case &c : cases) {
        settings->kinds = c.kinds;
        // Only all kinds allowed counts as enabled; a single missing kind, or none at all, gives
        // false.
        EXPECT_EQ(OVCommonTools::openNotification(), c.open) << c.kinds;
    }

    // Where the desktop opens its settings nothing more is said; elsewhere an alert tells
    // the merchant where they are.
    kit::test::RecordingDialogs dialogs;
    settings->opens = true;
    OVCommonTools::openNotificationSettings();
    EXPECT_TRUE(dialogs->shown.isEmpty());
    settings->opens = false;
    OVCommonTools::openNotificationSettings();
    // Both calls asked to open the settings, and only the failed one showed the alert.
    EXPECT_EQ(settings->openCalls, 2);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].title, "提示");
    EXPECT_EQ(dialogs->shown[0].message, "您可到系统设置-通知-Belvix中，开启所有消息通知。");
    EXPECT_EQ(dialogs->shown[0].buttons, QStringList{"确定"});
}

TEST(CommonTools, StatusBarStylesAndDeviceImages)
{
    struct Row { int style; kit::StatusBarStyle marks; QColor strip; };
    const Row rows[] = {
        {2, kit::StatusBarStyle::LightContent, Qt::black},
        {3, kit::StatusBarStyle::DarkContent, Qt::white},
        {0, kit::StatusBarStyle::LightContent, Qt::transparent},
        {1, kit::StatusBarStyle::DarkContent, Qt::transparent},
    };
    auto &bar = kit::StatusBar::shared();
    for (const Row &r : rows) {
        OVCommonTools::setStatusBarStyle(r.style);
        // Styles 2 and 3 also paint the strip behind the bar, while 0 and 1 leave it transparent.
        EXPECT_EQ(bar.style(), r.marks) << r.style;
        EXPECT_EQ(bar.backingColor(), r.strip) << r.style;
    }
    OVCommonTools::setStatusBarStyle(7); // ignored
    // An unknown style changes nothing, so the dark content set by style 1 in the last row stays.
    EXPECT_EQ(bar.style(), kit::StatusBarStyle::DarkContent);

    EXPECT_EQ(OVCommonTools::deviceImageNameForModel("bg", "iPhone 6"), "bg_1334");
    EXPECT_EQ(OVCommonTools::deviceImageNameForModel("bg", "iPhone 4S"), "bg_960");
    // A model with no entry in the image table keeps the bare base name.
    EXPECT_EQ(OVCommonTools::deviceImageNameForModel("bg", "iPhone 6 Plus"), "bg");
    EXPECT_FALSE(OVCommonTools::imageNamed("btn_common_back").isNull());
}

TEST(CommonTools, BackButtonAndCurrentPage)
{
    int taps = 0;
    // The test owns the returned item, and triggering it runs the given action once.
    std::unique_ptr<kit::BarItem> back(ZQBiddingTools::createCommonBackButton([&] { ++taps; }));
    back->trigger();
    EXPECT_EQ(taps, 1);

    // With no page provider set there is no current page.
    EXPECT_EQ(ZQBiddingTools::getCurrentVC(), nullptr);
    kit::Page page;
    ZQBiddingTools::setCurrentPageProvider([&] { return &page; });
    EXPECT_EQ(ZQBiddingTools::getCurrentVC(), &page);
    // The provider is cleared because it points at a local page that ends with this test.
    ZQBiddingTools::setCurrentPageProvider(nullptr);
}
