/*
 * Tests the two settings objects: the global setting, kept at
 * ZQBiddingGlobalSetting::settingFilePath(), and the user setting, whose file lies in the
 * signed-in user's folder. Each one is read back by resumeSetting() from an archive that holds a
 * single dictionary under a fixed key. Each setter writes the file as soon as its value changes.
 * Absent keys read as defaults, and a signed-out user setting keeps its changes in memory only. A
 * change a full disk refused is saved later into the folder of the user it belonged to.
 */
#include "../FoundationFixture.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "kit/core/Archive.h"
#include "support/FullDisk.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using GlobalSetting = FoundationTest;
using UserSetting = FoundationTest;

// A fresh launch with no file gives empty texts and false, and nothing is written until a value
// changes.
TEST_F(GlobalSetting, DefaultsWhenAbsentAndStoredValuesWhenPresent)
{
    launch();
    auto fresh = manager->globalSetting();
    EXPECT_EQ(fresh->appVersion(), "");
    EXPECT_FALSE(fresh->supportAutoIncr());
    EXPECT_EQ(fresh->pushToken(), "");
    EXPECT_FALSE(QFileInfo::exists(ZQBiddingGlobalSetting::settingFilePath())); // nothing written yet

    // Stored values are converted by kind: a numeric version becomes its text and a token that is
    // not text is dropped. For the flag, the number 1 reads as true.
    struct Case {
        const char *name;
        QVariantMap stored;
        QString version;
        bool autoIncr;
        QString token;
    } cases[] = {
        {"all keys", {{"ZQGlobalSettingAppVersionKey", "7"}, {"ZQGlobalSettingAutoIncrKey", true}, {"ZQGlobalSettingPushTokenKey", "tok"}}, "7", true, "tok"},
        {"version as number", {{"ZQGlobalSettingAppVersionKey", 12}}, "12", false, ""},
        {"token only", {{"ZQGlobalSettingPushTokenKey", "abc"}}, "", false, "abc"},
        {"token not text", {{"ZQGlobalSettingPushTokenKey", 5}, {"ZQGlobalSettingAutoIncrKey", 1}}, "", true, ""},
    };
    for (const Case &c : cases) {
        // Each case writes the file directly rather than through the setters, so resumeSetting is
        // checked against hand-made contents.
        kit::Archive::write(ZQBiddingGlobalSetting::settingFilePath(), {{"ZQGlobalSettingDictionaryKey", c.stored}});
        auto loaded = ZQBiddingGlobalSetting::resumeSetting();
        EXPECT_EQ(loaded->appVersion(), c.version) << c.name;
        EXPECT_EQ(loaded->supportAutoIncr(), c.autoIncr) << c.name;
        EXPECT_EQ(loaded->pushToken(), c.token) << c.name;
    }
}

TEST_F(GlobalSetting, NewVersionComparesNumberByNumber)
{
    launch();
    // checkNewVersion returns true and stores the build only when compareVersion ranks it above
    // the stored one. appNewInstall is true only when nothing was stored before. After 10, the
    // builds 9 and 1.9 both leave 10 stored.
    struct Step {
        QString build;
        bool isNew;
        bool newInstall;
        QString stored;
    } steps[] = {
        {"9", true, true, "9"},      // first launch after installation
        {"9", false, false, "9"},    // same build again
        {"10", true, false, "10"},   // update: 10 is above 9 as a number
        {"9", false, false, "10"},   // an older build does not go back
        {"1.9", false, false, "10"},
    };
    auto setting = manager->globalSetting();
    for (const Step &s : steps) {
        EXPECT_EQ(setting->checkNewVersion(s.build), s.isNew) << s.build.toStdString();
        EXPECT_EQ(setting->appNewInstall(), s.newInstall) << s.build.toStdString();
        EXPECT_EQ(ZQBiddingGlobalSetting::resumeSetting()->appVersion(), s.stored) << s.build.toStdString();
    }

    // Versions compare part by part as numbers, with missing parts counting as 0: 1.10 beats 1.9
    // because 10 > 9, and 2 equals 2.0.0. abc against 0 and 3b against 3 both give 0.
    struct Compare {
        const char *a, *b;
        int result;
    } compares[] = {{"1.10", "1.9", 1}, {"1.9", "1.10", -1}, {"2", "2.0.0", 0}, {"2.0.1", "2", 1},
                    {"", "0", 0},       {"abc", "0", 0},     {"3b", "3", 0},    {"12", "9", 1}};
    for (const Compare &c : compares) EXPECT_EQ(ZQBiddingGlobalSetting::compareVersion(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST_F(GlobalSetting, EverySettingIsSavedWhenItChanges)
{
    launch();
    manager->globalSetting()->setSupportAutoIncr(true);
    manager->globalSetting()->setPushToken("device-token");
    manager->globalSetting()->setAppVersion("<null>"); // empty texts are ignored
    // The second launch loads from the file, so only the values that were actually written come
    // back.
    launch();
    EXPECT_TRUE(manager->globalSetting()->supportAutoIncr());
    EXPECT_EQ(manager->globalSetting()->pushToken(), "device-token");
    EXPECT_EQ(manager->globalSetting()->appVersion(), "");
}

// Signed out, settingFilePath is null. Setters change the object in memory and the total follows
// them, but nothing is written, and the next launch starts from the defaults again.
TEST_F(UserSetting, SignedOutObjectHasDefaultsAndWritesNothing)
{
    launch();
    auto setting = manager->userSetting();
    EXPECT_TRUE(ZQBiddingUserSetting::settingFilePath().isNull());
    EXPECT_EQ(setting->userServiceType(), ZQUserServiceTypeService);
    EXPECT_TRUE(setting->userRecordServiceType());
    EXPECT_EQ(setting->userNewMessageTotalCount(), 0);
    setting->setUserServiceType(ZQUserServiceTypeRelax);
    setting->setUserNewMessageSystemCount(3);
    EXPECT_EQ(setting->userNewMessageTotalCount(), 3);
    EXPECT_FALSE(QFileInfo::exists(library() + "/ZQAdminUsers/ZQUserSetting"));
    launch();
    EXPECT_EQ(manager->userSetting()->userServiceType(), ZQUserServiceTypeService);
}

TEST_F(UserSetting, ServiceTypeIsSavedAndAnnouncedOnlyWhenItChanges)
{
    launch();
    signIn("42");
    auto setting = manager->userSetting();
    const QString path = ZQBiddingUserSetting::settingFilePath();
    EXPECT_TRUE(path.endsWith("/ZQAdminUsers/42/ZQUserSetting/ZQUserSetting"));

    // NotificationLog records the names posted while it lives; setting the current value posts
    // nothing and writes no file.
    NotificationLog log;
    setting->setUserServiceType(ZQUserServiceTypeService); // same value
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));

    // A real change posts userServiceTypeChanged once and creates the file, readable by its owner
    // only.
    setting->setUserServiceType(ZQUserServiceTypeRelax);
    EXPECT_EQ(log.names, QStringList{"userServiceTypeChanged"});
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(kit::test::posixMode(path), 0600);
}

// Counters are saved as they change; after a restart the total is detain plus countdown plus
// system, here 2 + 1 + 0 = 3.
TEST_F(UserSetting, CountersSurviveARestart)
{
    launch();
    signIn("42");
    manager->userSetting()->setUserNewMessageDetainCount(2);
    manager->userSetting()->setUserNewMessageCountDownCount(1);
    launch();
    EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 2);
    EXPECT_EQ(manager->userSetting()->userNewMessageCountDownCount(), 1);
    EXPECT_EQ(manager->userSetting()->getUserNewMessageTotalCount(), 3);
}

TEST_F(UserSetting, DefaultsWhenAbsentAndStoredValuesWhenPresent)
{
    launch();
    signIn("42");
    // An empty dictionary gives a record flag of true and zero counts, but once the dictionary
    // holds any key, a missing record flag reads as false.
    struct Case {
        const char *name;
        QVariantMap stored;
        bool record;
        qint64 type, detain, countDown, system;
    } cases[] = {
        {"empty dictionary gives defaults", {}, true, 0, 0, 0, 0},
        {"all keys",
         {{"ZQUserSettingRecodeKey", false}, {"ZQUserSettingServiceTypeKey", 1}, {"ZQUserSettingMessageDetainKey", 4},
          {"ZQUserSettingMessageCountDownKey", 5}, {"ZQUserSettingMessageSystemKey", 6}},
         false, 1, 4, 5, 6},
        {"missing keys read as NO and 0", {{"ZQUserSettingMessageSystemKey", 2}}, false, 0, 0, 0, 2},
    };
    for (const Case &c : cases) {
        kit::Archive::write(ZQBiddingUserSetting::settingFilePath(), {{"ZQUserSettingDictionaryKey", c.stored}});
        auto s = ZQBiddingUserSetting::resumeSetting();
        EXPECT_EQ(s->userRecordServiceType(), c.record) << c.name;
        EXPECT_EQ(s->userServiceType(), c.type) << c.name;
        EXPECT_EQ(s->userNewMessageDetainCount(), c.detain) << c.name;
        EXPECT_EQ(s->userNewMessageCountDownCount(), c.countDown) << c.name;
        EXPECT_EQ(s->userNewMessageSystemCount(), c.system) << c.name;
    }
}

// A change of service mode that the disk refused is saved once a write succeeds again, at the
// retry or with any other save (another merchant's message), into the folder of the merchant who
// made it, though he has signed out and another has signed in since.
TEST_F(UserSetting, AChangeTheDiskRefusedIsSavedInItsMerchantsFolderOnceAWriteSucceeds)
{
    kit::test::ManualTime time;
    const struct {
        const char *name;
        bool retry; // else B's message
    } cases[] = {{"at the retry", true}, {"with another merchant's message", false}};
    // In each case A changes the mode while the disk is full, then signs out, and B signs in
    // before room returns, so the owed save outlives A's session.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        launchAfreshSignedIn("A");
        {
            kit::test::FullDisk full;
            manager->userSetting()->setUserServiceType(ZQUserServiceTypeRelax);
            manager->logout();
            signIn("B");
            full.freeUp();
            writeSucceeds(time, c.retry);
        }
        // B keeps the default both in memory and after a relaunch, so A's change did not land in
        // B's file.
        EXPECT_EQ(manager->userSetting()->userServiceType(), ZQUserServiceTypeService) << "B's own";
        launch();
        EXPECT_EQ(manager->userSetting()->userServiceType(), ZQUserServiceTypeService) << "B's file";
        manager->logout();
        signIn("A");
        // A reads Relax after signing in again, so the owed save was written into A's folder.
        EXPECT_EQ(manager->userSetting()->userServiceType(), ZQUserServiceTypeRelax);
    }
}
