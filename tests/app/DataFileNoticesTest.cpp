#include "AppFixture.h"

#include "app/DataFileNotices.h"

#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/security/Keychain.h"
#include "kit/system/Reporters.h"
#include "support/FailingReads.h"
#include "support/FullDisk.h"
#include "support/StderrPipe.h"
#include "support/UnreadableFile.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using namespace apptest;

namespace {
// The launch's usage statistics and crash reporter as the program has them: written to the
// usage log of the data folder.
class UsageLogHooks : public AppTestHooks {
public:
    void startUsageStatistics(const QString &version, bool testEnv) override
    {
        ApplicationHooks::startUsageStatistics(version, testEnv);
    }
    void startCrashReporter() override { ApplicationHooks::startCrashReporter(); }
};

// A picture a return form left behind, and the data folder `root` opened to its owner's group
// (not the program's alone): the picture's path, empty when either could not be made.
QString leaveReturnPhotoAndOpenFolder(const QString &root)
{
    const QString photo = ZQBiddingPathManager::sharedManager().pathForTemp() + QStringLiteral("/1700000000000.jpg");
    QFile picked(photo);
    const bool made = QDir().mkpath(QFileInfo(photo).path()) && picked.open(QIODevice::WriteOnly) && picked.write("a picked photo") > 0;
    picked.close();
    const auto groupReadable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                               | QFileDevice::ExeGroup;
    return made && QFile::setPermissions(root, groupReadable) ? photo : QString();
}

std::shared_ptr<ZQMessageModel> message(const QString &text)
{
    auto m = kit::make<ZQMessageModel>();
    m->setMessageType(103);
    m->setContentDic({{"message", text}});
    return m;
}

class DataFiles : public AppTest {
protected:
    // The merchant's folder and his message history.
    QString merchantFolder() const { return kit::Paths::library() + QStringLiteral("/ZQAdminUsers/42"); }
    QString messageHistory() const { return merchantFolder() + QStringLiteral("/ZQUserMessageHistroyZQUserMessageHistroy"); }

    // A data folder afresh, left by a run of merchant 42 with his password in the keychain,
    // settings, a database, messages in the archive and one more in its journal, a usage log, a
    // picture a return form left behind, and the folder open to its owner's group; no program
    // running. False when it could not be made.
    bool leaveMerchantWithEverything()
    {
        if (!QDir(root.path()).removeRecursively()) return false;
        kit::UnreadableFiles::replace(std::make_shared<kit::UnreadableFiles>());
        launch();
        recordBuild();
        signInMerchant(QStringLiteral("42"));
        manager->userHistory()->updateUserInfo(QStringLiteral("pw-42"), QStringLiteral("userPassword"));
        setServiceType(ZQUserServiceTypeRelax);
        manager->messageHistory()->addNewMessageWithModel(message(QStringLiteral("a")));
        launch();
        manager->messageHistory()->addNewMessageWithModel(message(QStringLiteral("b")));
        delegate.reset();
        manager.reset();
        ZQBidDBManager::replace(nullptr);
        kit::test::drainEvents();
        return QFileInfo::exists(messageHistory() + QStringLiteral(".journal"))
               && QFileInfo(kit::Paths::documents() + QStringLiteral("/42.sqlite")).isFile()
               && !leaveReturnPhotoAndOpenFolder(root.path()).isEmpty();
    }
};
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

// Every way a data file of a signed-in merchant cannot be read stops the launch before it writes
// anything: the data folder is as it was, byte for byte and mode for mode (no line added to the
// usage log, no message taken from its journal into the archive, no database or folder made, no
// picture of a return form removed, the folder's mode as its owner set it), and the line names
// the outermost path in the way, which is what the merchant can mend first.
TEST_F(DataFiles, ALaunchThatStopsChangesNothingInTheDataFolder)
{
    using kit::test::Unreadable;
    kit::Keychain::replace(std::make_shared<kit::FileKeychain>(kit::FileKeychain::pathIn(root.path())));
    kit::test::ScopedService<ApplicationHooks> usageLog{std::make_shared<UsageLogHooks>()};
    kit::test::ScopedService<kit::Reporters> reporters{std::make_shared<kit::LocalLogReporters>()};
    const QString user = merchantFolder();
    const QString messages = messageHistory();
    const struct {
        const char *name;
        QString path; // made unreadable
        Unreadable how;
        QString named; // the path the line names
        const char *says;
    } rows[] = {
        {"the global settings' mode",
         ZQBiddingGlobalSetting::settingFilePath(),
         Unreadable::NoPermission,
         {},
         "cannot read %1 (Permission denied)"},
        {"a socket for the user history",
         ZQBiddingUserHistory::userHistoryPath(),
         Unreadable::Socket,
         {},
         "cannot read %1 (not a regular file)"},
        {"a folder for the keychain",
         kit::FileKeychain::pathIn(root.path()),
         Unreadable::Folder,
         {},
         "a folder stands where the file %1 belongs"},
        {"the user settings' mode",
         user + QStringLiteral("/ZQUserSetting/ZQUserSetting"),
         Unreadable::NoPermission,
         {},
         "cannot read %1"},
        {"a folder for the message history",
         messages,
         Unreadable::Folder,
         {},
         "a folder stands where the file %1 belongs"},
        {"a socket for the message journal",
         messages + QStringLiteral(".journal"),
         Unreadable::Socket,
         {},
         "cannot read %1"},
        {"a folder for the database",
         kit::Paths::documents() + QStringLiteral("/42.sqlite"),
         Unreadable::Folder,
         {},
         "a folder stands where the file %1 belongs"},
        {"the merchant's folder's mode", user, Unreadable::NoPermission, user, "cannot read %1 (Permission denied)"},
        {"the user history folder's mode",
         kit::Paths::library() + QStringLiteral("/ZQAdminUsers/ZQUserHistory"),
         Unreadable::NoPermission,
         {},
         "cannot read %1 (Permission denied)"},
        {"the library's mode",
         kit::Paths::library(),
         Unreadable::NoPermission,
         {},
         "cannot read %1 (Permission denied)"},
        {"the documents' mode",
         kit::Paths::documents(),
         Unreadable::NoPermission,
         {},
         "cannot read %1 (Permission denied)"},
        {"a file for the merchant's folder", user, Unreadable::Socket, {}, "a file stands where the folder %1 belongs"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(leaveMerchantWithEverything());
        if (row.how == Unreadable::Socket && row.path == user) {
            ASSERT_TRUE(QDir(user).removeRecursively());
            QFile blocking(user);
            ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(kit::test::makeUnreadable(row.path, row.how));
        }
        const QStringList before = kit::test::treeFingerprint(root.path());
        kit::UnreadableFiles::replace(std::make_shared<kit::UnreadableFiles>());
        {
            kit::test::FileModesBind bind;
            ASSERT_TRUE(bind.binds());
            launch();
        }
        const QString named = row.named.isEmpty() ? row.path : row.named;
        EXPECT_TRUE(delegate->launchRefusal().startsWith(QString::fromUtf8(row.says).arg(named)))
            << delegate->launchRefusal().toStdString();
        EXPECT_FALSE(delegate->launchRefusal().contains(QStringLiteral("more"))) << "one path: the outermost";
        EXPECT_FALSE(window()->isVisible());
        const QStringList changed = kit::test::treeChanges(before, kit::test::treeFingerprint(root.path()));
        EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();
        kit::test::makeReadable(row.path);
    }
}

// A data file that opens but fails part-way through, as on a disk with a bad sector inside it,
// stops the launch as any file that cannot be read does: before the launch changes anything (the
// folder's mode, the pictures a return form left, the messages taken from their journal), with
// the line that names it.
TEST_F(DataFiles, AReadErrorPartWayThroughADataFileStopsTheLaunchBeforeItChangesAnything)
{
    const struct {
        const char *name;
        QString path;
    } rows[] = {
        {"the message history", messageHistory()},
        {"the message journal", messageHistory() + QStringLiteral(".journal")},
        {"the user settings", merchantFolder() + QStringLiteral("/ZQUserSetting/ZQUserSetting")},
        {"the global settings", ZQBiddingGlobalSetting::settingFilePath()},
        {"the database", kit::Paths::documents() + QStringLiteral("/42.sqlite")},
    };
    kit::Keychain::replace(std::make_shared<kit::FileKeychain>(kit::FileKeychain::pathIn(root.path())));
    kit::test::ScopedService<ApplicationHooks> usageLog{std::make_shared<UsageLogHooks>()};
    kit::test::ScopedService<kit::Reporters> reporters{std::make_shared<kit::LocalLogReporters>()};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(leaveMerchantWithEverything());
        const QString &path = row.path;
        const qint64 size = QFileInfo(path).size();
        ASSERT_GT(size, 1) << path.toStdString();
        const QStringList before = kit::test::treeFingerprint(root.path());
        kit::UnreadableFiles::replace(std::make_shared<kit::UnreadableFiles>());
        {
            kit::test::FailingReads failing(path, size / 2);
            launch();
        }
        EXPECT_EQ(delegate->launchRefusal(), DataFileNotices::line({path, kit::UnreadableFiles::Kind::CannotOpen,
                                                                     QString::fromLocal8Bit(std::strerror(EIO))}));
        EXPECT_FALSE(window()->isVisible());
        const QStringList changed = kit::test::treeChanges(before, kit::test::treeFingerprint(root.path()));
        EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();
    }
}

// A launch that goes on (its files checked) makes the data folder the merchant's alone and drops
// the pictures a return form of a former run left behind.
TEST_F(DataFiles, ALaunchThatGoesOnMakesTheDataFolderPrivateAndDropsLeftoverPhotos)
{
    recordBuild();
    signInMerchant(QStringLiteral("42"));
    const QString photo = leaveReturnPhotoAndOpenFolder(root.path());
    ASSERT_FALSE(photo.isEmpty());

    launch();
    ASSERT_TRUE(delegate->launchRefusal().isEmpty()) << delegate->launchRefusal().toStdString();
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(root.path()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_FALSE(QFileInfo::exists(photo));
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

// A sign-out or a sign-in that a full disk keeps from being saved is told, once a run, in the
// window and on stderr: the run goes on with it, and the next start may ask to sign in again.
TEST_F(DataFiles, AnAccountChangeThatCannotBeSavedIsToldOnce)
{
    recordBuild();
    signInMerchant(QStringLiteral("42"));
    launch();
    ASSERT_TRUE(dialogs->shown.isEmpty());
    kit::test::FullDisk full;
    kit::test::StderrPipe stderrPipe; // a full disk takes nothing into a capture file either
    delegate->reLogin();
    signIn(QStringLiteral("42"));
    const QString said = stderrPipe.text();

    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].message, DataFileNotices::kAccountNotSavedText);
    EXPECT_EQ(said.count(QStringLiteral("the sign-in state cannot be saved (is the disk full?)")), 1)
        << said.toStdString();
}

// A folder that this user may not write to is told by its path, not as a full disk: where new
// messages cannot be stored (in the notice and in the question at closing) and where the sign-in
// state cannot.
TEST_F(DataFiles, AFolderThatMayNotBeWrittenIsToldByItsPath)
{
    const struct {
        const char *name;
        QString folder;
        std::function<void()> act;
        const char *what;
    } rows[] = {
        {"new messages", kit::Paths::library() + QStringLiteral("/ZQAdminUsers/42"),
         [this] { manager->messageHistory()->addNewMessageWithModel(message(QStringLiteral("owed"))); }, "新消息"},
        {"the sign-out", kit::Paths::library() + QStringLiteral("/ZQAdminUsers/ZQUserHistory"),
         [this] { delegate->reLogin(); }, "登录状态"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        recordBuild();
        signInMerchant(QStringLiteral("42"));
        launch();
        dialogs->shown.clear();
        kit::test::ForeignFolder foreign(row.folder);
        if (!foreign.skipReason().isEmpty()) GTEST_SKIP() << foreign.skipReason().toStdString();
        testing::internal::CaptureStderr();
        row.act();
        const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());

        ASSERT_EQ(dialogs->shown.size(), 1);
        const QString told = dialogs->shown[0].message;
        EXPECT_TRUE(told.startsWith(QStringLiteral("无法写入 %1（").arg(row.folder))) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromUtf8(row.what))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("磁盘空间不足"))) << told.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("cannot write to %1 (").arg(row.folder))) << said.toStdString();
        if (manager->owedMessageCount() > 0) {
            EXPECT_FALSE(window()->close());
            ASSERT_EQ(dialogs->shown.size(), 2);
            EXPECT_TRUE(dialogs->shown[1].message.startsWith(QStringLiteral("无法写入 %1（").arg(row.folder)))
                << dialogs->shown[1].message.toStdString();
            ASSERT_TRUE(dialogs->tap(0)); // quit all the same
        }
    }
}
