#include "AppFixture.h"

#include "app/DataFileNotices.h"

#include "foundation/storage/ZQBiddingUserSetting.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/system/Reporters.h"
#include "support/UnreadableFile.h"

using namespace apptest;

namespace {
class DataFiles : public AppTest {};
} // namespace

// A data file that is there but cannot be read stops the launch before any page is shown or any
// file written, with the line that says which path is in the way and what to do.
TEST_F(DataFiles, AFileOfTheDataFolderThatCannotBeReadStopsTheLaunch)
{
    const struct {
        const char *name;
        std::function<QString()> path;   // what is made unreadable
        kit::test::Unreadable how;
        const char *says;
    } rows[] = {
        // The merchant's own files first: the user history says whose they are.
        {"a socket for the user settings", [] { return ZQBiddingUserSetting::settingFilePath(); }, kit::test::Unreadable::Socket,
         "cannot read %1 (not a regular file); it is left as it is"},
        {"a folder for the user history", [] { return ZQBiddingUserHistory::userHistoryPath(); }, kit::test::Unreadable::Folder,
         "a folder stands where the file %1 belongs; move it away, then start again"},
    };
    recordBuild();
    signInMerchant(QStringLiteral("10001"));
    QStringList paths;
    for (const auto &row : rows) paths << row.path();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = paths.takeFirst();
        ASSERT_TRUE(kit::test::makeUnreadable(path, row.how));
        const QString before = kit::test::fingerprint(path);
        kit::UnreadableFiles::replace(std::make_shared<kit::UnreadableFiles>());
        launch();
        EXPECT_TRUE(delegate->launchRefusal().startsWith(QString::fromUtf8(row.says).arg(path)))
            << delegate->launchRefusal().toStdString();
        EXPECT_FALSE(window()->isVisible());
        EXPECT_EQ(window()->rootPage(), nullptr);
        EXPECT_EQ(kit::test::fingerprint(path), before);
        EXPECT_TRUE(dialogs->shown.isEmpty());
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
    // A file where a folder belongs names that file.
    kit::UnreadableFiles::replace(std::make_shared<kit::UnreadableFiles>());
    const QString library = kit::Paths::library();
    ASSERT_TRUE(QDir(library).removeRecursively());
    QFile blocking(library);
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    launch();
    EXPECT_EQ(delegate->launchRefusal(), QStringLiteral("a file stands where the folder %1 belongs; move it away, then start again").arg(library));
}

// What the program finds later (another account's files, a file made unreadable meanwhile) and
// messages that cannot be stored are told in the window once each: which file, and what to do.
TEST_F(DataFiles, WhatComesUpLaterIsToldOnceInTheWindow)
{
    recordBuild();
    launch();
    ASSERT_TRUE(delegate->launchRefusal().isEmpty());
    const QString path = kit::Paths::library() + QStringLiteral("/Push/device-token");
    const kit::UnreadableFiles::Entry entry{path, kit::UnreadableFiles::Kind::CannotOpen, QStringLiteral("Permission denied")};
    kit::UnreadableFiles::shared()->note(entry);
    kit::UnreadableFiles::shared()->note(entry);
    for (int i = 0; i < 2; ++i) kit::NotificationCenter::defaultCenter().post(QStringLiteral("messageHistoryNotSaved"));
    ASSERT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(dialogs->shown[0].message, DataFileNotices::windowText(entry));
    EXPECT_TRUE(dialogs->shown[0].message.contains(path));
    EXPECT_EQ(dialogs->shown[0].buttons, QStringList{"确定"});
    EXPECT_EQ(dialogs->shown[1].message, DataFileNotices::kNotSavedText);
}

// Cached answers that cannot be read, however many, are one cause: told once, by their folder and
// with the word that nothing is lost. A usage log that cannot be read is told once too.
TEST_F(DataFiles, CachesAndTheUsageLogThatCannotBeReadAreToldOnce)
{
    recordBuild();
    signInMerchant(QStringLiteral("42"));
    launch();
    ASSERT_TRUE(delegate->launchRefusal().isEmpty());
    const auto cache = OVRequestCache::sharedCache();
    const QString folder = cache->storagePath() + QStringLiteral("/PermanentStore");
    ASSERT_TRUE(folder.startsWith(kit::Paths::library() + QStringLiteral("/ZQAdminUsers/42/")));
    const QString log = kit::Paths::library() + QStringLiteral("/Reporters/reporters.log");
    kit::test::ScopedService<kit::Reporters> reporters{std::make_shared<kit::LocalLogReporters>()};
    ASSERT_TRUE(kit::test::makeUnreadable(log, kit::test::Unreadable::Folder));

    testing::internal::CaptureStderr();
    kit::Reporters::shared()->startUsageStatistics(QStringLiteral("app"), QStringLiteral("1.0"));
    for (int i = 0; i < 4; ++i) {
        // Each cached answer is two files, its headers and its body, each refused as the cache's
        // writer refuses it.
        for (const QString extension : {"cachedheaders", "html"}) {
            const QString file = folder + QStringLiteral("/answer%1.%2").arg(i).arg(extension);
            ASSERT_TRUE(kit::test::makeUnreadable(file, kit::test::Unreadable::Folder));
            EXPECT_FALSE(kit::UnreadableFiles::mayReplace(file, kit::UnreadableFiles::Use::Cache));
        }
        kit::Reporters::shared()->event(QStringLiteral("page"), QStringLiteral("shown"));
        kit::test::drainEvents();
    }
    const QStringList lines =
        QString::fromLocal8Bit(testing::internal::GetCapturedStderr()).split(u'\n', Qt::SkipEmptyParts);

    EXPECT_EQ(kit::UnreadableFiles::shared()->entries().size(), 9);
    ASSERT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    // The usage log first (the statistics started first), then the caches, once.
    EXPECT_TRUE(dialogs->shown[0].message.startsWith(QStringLiteral("无法读取使用记录 %1").arg(log)))
        << dialogs->shown[0].message.toStdString();
    EXPECT_TRUE(lines.value(0).contains(QStringLiteral("the usage log %1").arg(log))) << lines.value(0).toStdString();
    EXPECT_TRUE(dialogs->shown[1].message.startsWith(QStringLiteral("无法读取缓存文件夹 %1 中的文件").arg(folder)))
        << dialogs->shown[1].message.toStdString();
    EXPECT_TRUE(dialogs->shown[1].message.contains(QStringLiteral("数据不会丢失")));
    EXPECT_TRUE(lines.value(1).contains(QStringLiteral("cached files in %1").arg(folder)))
        << lines.value(1).toStdString();
    EXPECT_TRUE(lines.value(1).contains(QStringLiteral("nothing is lost")));
    EXPECT_TRUE(QFileInfo(log).isDir()) << "left as it is";
}
