/*
 * Tests that DataFolderMigration::run carries an earlier data folder into the current one and
 * reports the outcome. MigrationFolders lays out two sibling folders in a fresh temporary
 * directory, fills them with settings files and a device identifier kept through the file
 * keychain, and reads both back after the run. A table of rows covers a missing, an empty and an
 * occupied target, plus a folder holding unrelated files. Each row runs once against new folders,
 * and the checks depend on the result. A final check passes the target itself, spelled with a
 * trailing slash, as the source.
 */
#include "app/DataFolderMigration.h"

#include "foundation/tools/OVKeychainWrapperUtil.h"
#include "kit/security/Keychain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the folders hold, as the test lays them out and reads them back.
struct MigrationFolders {
    // Declared before the two paths so that it exists when their initializers call filePath; it
    // deletes everything when the struct goes out of scope.
    QTemporaryDir dir;
    QString earlier = dir.filePath(QStringLiteral("share/app"));
    QString root = dir.filePath(QStringLiteral("share/belvix"));

    static void write(const QString &path, const QByteArray &bytes)
    {
        // QFile::open does not create missing parent folders, so they are made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A fatal assertion here returns only from this helper, but it still marks the test as
        // failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file gives an empty array, so comparing it with expected content
        // fails instead of erroring.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray deviceId(const QString &folder)
    {
        // An absent "UUID" entry yields an empty array, which matches a row's "" expectation.
        return kit::FileKeychain(kit::FileKeychain::pathIn(folder))
            .read(OVKeychainWrapperUtil::service(), QStringLiteral("UUID"))
            .value_or(QByteArray());
    }
    static void setDeviceId(const QString &folder, const QByteArray &id)
    {
        ASSERT_TRUE(kit::FileKeychain(kit::FileKeychain::pathIn(folder)).write(OVKeychainWrapperUtil::service(), QStringLiteral("UUID"), id));
    }
    // A data folder as every build leaves it: settings, an account, a device identifier.
    static void fillAppData(const QString &folder, const QByteArray &settings, const QByteArray &id)
    {
        write(folder + QStringLiteral("/Library/ZQGlobleSetting/ZQGlobleSetting"), settings);
        write(folder + QStringLiteral("/Library/ZQAdminUsers/10001/ZQUserSetting/ZQUserSetting"), "user " + settings);
        setDeviceId(folder, id);
    }
};

} // namespace

TEST(DataFolderMigration, MovesAnEarlierBuildsDataOnceOrLeavesItWholeAndSaysWhere)
{
    using Result = DataFolderMigration::Result;
    // Missing leaves the target uncreated, Empty only creates it, HoldsData fills it fully with
    // "DEV-NEW", and HoldsDataWithoutDevice writes just the global settings file.
    enum Target { Missing, Empty, HoldsData, HoldsDataWithoutDevice };
    const struct {
        const char *name;
        bool earlierIsOurs;
        Target target;
        Result result;
        const char *rootDevice; // the device identifier in the data folder afterwards
    } rows[] = {
        {"to a data folder not made yet", true, Missing, Result::Moved, "DEV-EARLIER"},
        {"to an empty data folder", true, Empty, Result::Moved, "DEV-EARLIER"},
        {"to a data folder that holds data", true, HoldsData, Result::LeftInPlace, "DEV-NEW"},
        {"to a data folder without a device identifier", true, HoldsDataWithoutDevice, Result::LeftInPlace, "DEV-EARLIER"},
        {"another program's neutral folder", false, Missing, Result::Nothing, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A new instance per row, so no row sees another row's folders.
        MigrationFolders f;
        if (row.earlierIsOurs) MigrationFolders::fillAppData(f.earlier, "earlier", "DEV-EARLIER");
        else MigrationFolders::write(f.earlier + QStringLiteral("/notes.txt"), "someone else's");
        if (row.target == Empty) {
            ASSERT_TRUE(QDir().mkpath(f.root));
        }
        if (row.target == HoldsData) MigrationFolders::fillAppData(f.root, "new", "DEV-NEW");
        if (row.target == HoldsDataWithoutDevice)
            MigrationFolders::write(f.root + QStringLiteral("/Library/ZQGlobleSetting/ZQGlobleSetting"), "new");

        const DataFolderMigration::Outcome outcome = DataFolderMigration::run(f.earlier, f.root);
        EXPECT_EQ(outcome.result, row.result);
        // In the row without a device identifier the result is LeftInPlace, yet the target ends
        // with "DEV-EARLIER": the identifier is carried over while the rest stays put.
        EXPECT_EQ(MigrationFolders::deviceId(f.root), QByteArray(row.rootDevice));
        switch (row.result) {
        case Result::Moved:
            EXPECT_FALSE(QFileInfo::exists(f.earlier));
            EXPECT_EQ(MigrationFolders::read(f.root + QStringLiteral("/Library/ZQGlobleSetting/ZQGlobleSetting")), "earlier");
            EXPECT_EQ(MigrationFolders::read(f.root + QStringLiteral("/Library/ZQAdminUsers/10001/ZQUserSetting/ZQUserSetting")),
                      "user earlier");
            // The note must name both the source and the destination folder.
            EXPECT_TRUE(outcome.note.contains(f.earlier) && outcome.note.contains(f.root)) << qPrintable(outcome.note);
            // Once: there is nothing left to move.
            EXPECT_EQ(DataFolderMigration::run(f.earlier, f.root).result, Result::Nothing);
            break;
        case Result::LeftInPlace:
            // Nothing lost on either side, and the line names where the earlier data is.
            EXPECT_EQ(MigrationFolders::read(f.earlier + QStringLiteral("/Library/ZQGlobleSetting/ZQGlobleSetting")), "earlier");
            // The earlier identifier is still there, so a carried-over identifier was copied, not
            // moved.
            EXPECT_EQ(MigrationFolders::deviceId(f.earlier), "DEV-EARLIER");
            EXPECT_EQ(MigrationFolders::read(f.root + QStringLiteral("/Library/ZQGlobleSetting/ZQGlobleSetting")), "new");
            EXPECT_TRUE(outcome.note.contains(QStringLiteral("stays in ") + f.earlier)) << qPrintable(outcome.note);
            break;
        case Result::Nothing:
            EXPECT_EQ(MigrationFolders::read(f.earlier + QStringLiteral("/notes.txt")), "someone else's");
            // The target must not be created when there is nothing to migrate.
            EXPECT_FALSE(QFileInfo::exists(f.root));
            EXPECT_TRUE(outcome.note.isEmpty());
            break;
        }
    }

    // The data folder itself is never moved onto itself.
    MigrationFolders f;
    MigrationFolders::fillAppData(f.root, "new", "DEV-NEW");
    // The trailing slash makes the source string differ from the target, but it names the same
    // folder, which must still be recognised.
    EXPECT_EQ(DataFolderMigration::run(f.root + QStringLiteral("/"), f.root).result, Result::Nothing);
}
