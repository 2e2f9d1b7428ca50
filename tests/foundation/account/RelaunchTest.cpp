/*
 * Checks what survives a relaunch and what a start costs on disk. One test writes account,
 * settings, messages and an order row in one launch, reads them back after another, then checks
 * the folder layout, file modes, and that no secret appears in any stored file. The other watches
 * the archive folders with Linux inotify and counts how often each archive is opened while
 * DataFilesCheck::run and a launch happen. layout turns a tree into a sorted list of path and mode
 * lines so whole trees compare at once; FileOpenings owns the inotify descriptor and take() drains
 * its events into per-path counts.
 */
#include "../FoundationFixture.h"
#include "foundation/account/DataFilesCheck.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "foundation/tools/OVCommonTools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using Relaunch = FoundationTest;

namespace {
// Every entry under `dir` as "relative/path mode" (files marked with a trailing "*").
QStringList layout(const QString &dir)
{
    QStringList entries;
    // Hidden entries are included and subfolders are walked, so a stray dot file or nested folder
    // changes the list.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The mode is printed in base 8: a file a/b with mode 0600 under dir becomes "a/b* 600", a
        // folder c with mode 0700 becomes "c 700".
        entries.append(QStringLiteral("%1%2 %3")
                           .arg(QDir(dir).relativeFilePath(path), it.fileInfo().isFile() ? "*" : "")
                           .arg(kit::test::posixMode(path), 0, 8));
    }
    // The iterator's order is not fixed, so the list is sorted to compare the same way on every
    // run.
    entries.sort();
    return entries;
}

// Counts the openings of the files in the folders it watches, by path, until it goes.
class FileOpenings {
public:
    // Non-blocking, so take() stops when the queue is empty instead of waiting for another event.
    explicit FileOpenings(const QStringList &folders) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Each watch descriptor maps back to its folder; a folder that cannot be watched is stored
        // under -1, which watches() detects.
        for (const QString &folder : folders)
            folders_.insert(::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN), folder);
    }
    ~FileOpenings() { ::close(fd_); }
    FileOpenings(const FileOpenings &) = delete;
    FileOpenings &operator=(const FileOpenings &) = delete;

    // False when the descriptor could not be made or any folder failed to be watched; counts taken
    // then would be incomplete.
    bool watches() const { return fd_ >= 0 && !folders_.contains(-1); }
    // The openings since the last call, by path.
    QHash<QString, int> take()
    {
        QHash<QString, int> opened;
        // Aligned for inotify_event so the cast below reads the header at a valid address.
        alignas(inotify_event) char buffer[8192];
        // Reads until read returns zero or -1; on the non-blocking descriptor an empty queue ends
        // the loop.
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                // Events without a name concern the watched folder itself and are skipped; the
                // name is joined to its folder to give the full file path.
                if (event->len > 0) ++opened[folders_.value(event->wd) + u'/' + QFile::decodeName(event->name)];
                // Each record is the fixed header followed by len bytes of name, so this steps to
                // the next record.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opened;
    }

private:
    int fd_;
    // Watch descriptor to folder path, filled by the constructor.
    QHash<int, QString> folders_;
};

// Builds a type 101 message for one order, the type the test later reads back with
// getMessageHistory(101).
std::shared_ptr<ZQMessageModel> grabResult(const QString &orderId)
{
    auto m = kit::make<ZQMessageModel>();
    m->setMessageType(101);
    m->setContentDic({{"time", "2026-01-01 10:00:00"}, {"message", "抢单成功！"}, {"success", 1}, {"orderId", orderId}});
    return m;
}
} // namespace

TEST_F(Relaunch, StateWrittenByOneLaunchIsReadByTheNext)
{
    // Fixed and in UTC so the reloaded timestamp can be compared exactly.
    const QDateTime stamp(QDate(2026, 4, 5), QTime(6, 7, 8), Qt::UTC);
    launch();
    // Asked in the first launch so the stored version becomes the current build and the next
    // launch reports no new version.
    manager->isNewVersion();
    // Signing in and out first makes this account the one earlier user, and 42 the current one.
    signIn("earlier", "pw-earlier");
    manager->logout();
    signIn("42", "pw-42");
    manager->userHistory()->updateUserInfo("13800000000", "userPhoneNumber");
    manager->userHistory()->updateUserInfo(stamp, "userOrderListFreshTimestamp");
    manager->userHistory()->updateUserInfo("token-42", "userAccess_token");
    manager->globalSetting()->setSupportAutoIncr(true);
    manager->globalSetting()->setPushToken("push-token");
    manager->userSetting()->setUserServiceType(ZQUserServiceTypeRelax);
    manager->messageHistory()->addNewMessageWithModel(grabResult("O-1"));
    manager->messageHistory()->addNewMessageWithModel(grabResult("O-2"));
    // The call's result is tested as false on success.
    ASSERT_FALSE(ZQBidDBManager::shareDBManager()->createOrUpdateWithArray(
        {QVariantMap{{"orderId", "O-1"}, {"orderTime", "2026-04-05 06:07:08"}, {"displayType", 3}, {"orderState", 31}}},
        ZQBidDBModelOrder));

    launch();
    EXPECT_FALSE(manager->isNewVersion());
    EXPECT_TRUE(manager->isLogin());
    auto user = manager->userHistory()->currentUser();
    EXPECT_EQ(user->userId(), "42");
    EXPECT_EQ(user->userName(), "name-42");
    EXPECT_EQ(user->userPassword(), "pw-42");
    EXPECT_EQ(user->userPPU(), "ppu-42");
    EXPECT_EQ(user->userAccesstoken(), "token-42");
    EXPECT_EQ(user->userPhoneNumber(), "13800000000");
    EXPECT_EQ(user->userOrderListFreshTimestamp(), stamp);
    // Never set, so it reads back as the distantPast default.
    EXPECT_EQ(user->userBidListFreshTimestamp(), ZQBiddingUser::distantPast());
    // Only the earlier account is listed; the current one is kept apart from this array.
    ASSERT_EQ(manager->userHistory()->userArray().size(), 1);
    EXPECT_EQ(manager->userHistory()->userArray()[0]->userPassword(), "pw-earlier");

    EXPECT_TRUE(manager->globalSetting()->supportAutoIncr());
    EXPECT_EQ(manager->globalSetting()->pushToken(), "push-token");
    EXPECT_EQ(manager->globalSetting()->appVersion(), OVCommonTools::appBundleBuildVersion());
    EXPECT_EQ(manager->userSetting()->userServiceType(), ZQUserServiceTypeRelax);
    // Two messages were added and none read, so two are counted.
    EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 2);
    const auto messages = manager->messageHistory()->getMessageHistory(101).value();
    ASSERT_EQ(messages.size(), 2);
    // Newest first: O-2 was added last.
    EXPECT_EQ(messages[0].toMap().value("orderId"), "O-2");
    EXPECT_EQ(messages[1].toMap().value("success"), 1);
    const auto finished = ZQBidDBManager::shareDBManager()->objectsForOrderModelWithState(3, 1, 10).value();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0].toMap().value("orderId"), "O-1");

    // Every file where it belongs, private to this user; no secret in any of them.
    EXPECT_EQ(layout(library()), (QStringList{
                                     "ZQAdminUsers 700",
                                     "ZQAdminUsers/42 700",
                                     "ZQAdminUsers/42/ZQJsonCache 700",
                                     "ZQAdminUsers/42/ZQJsonCache/PermanentStore 700",
                                     "ZQAdminUsers/42/ZQUserLog 700",
                                     "ZQAdminUsers/42/ZQUserMessageHistroy 700",
                                     "ZQAdminUsers/42/ZQUserMessageHistroyZQUserMessageHistroy* 600",
                                     "ZQAdminUsers/42/ZQUserSetting 700",
                                     "ZQAdminUsers/42/ZQUserSetting/ZQUserSetting* 600",
                                     "ZQAdminUsers/ZQUserHistory 700",
                                     "ZQAdminUsers/ZQUserHistory/userHistory* 600",
                                     "ZQAdminUsers/earlier 700",
                                     "ZQAdminUsers/earlier/ZQJsonCache 700",
                                     "ZQAdminUsers/earlier/ZQJsonCache/PermanentStore 700",
                                     "ZQAdminUsers/earlier/ZQUserLog 700",
                                     "ZQAdminUsers/earlier/ZQUserMessageHistroy 700",
                                     "ZQAdminUsers/earlier/ZQUserSetting 700",
                                     "ZQBidTemp 700",
                                     "ZQCachesImages 700",
                                     "ZQGlobleJsonCache 700",
                                     "ZQGlobleJsonCache/PermanentStore 700",
                                     "ZQGlobleSetting 700",
                                     "ZQGlobleSetting/ZQGlobalSetting* 600",
                                 }));
    // The database files lie in Documents, one per user, named after the user.
    EXPECT_EQ(kit::test::posixMode(kit::Paths::documents() + "/42.sqlite"), 0600);
    EXPECT_EQ(kit::test::posixMode(kit::Paths::documents() + "/earlier.sqlite"), 0600);
    EXPECT_EQ(kit::test::posixMode(kit::Paths::documents()), 0700);
    // Documents may hold nothing but files whose names start with the two databases, each with
    // mode 600.
    for (const QString &entry : layout(kit::Paths::documents()))
        EXPECT_TRUE((entry.startsWith("42.sqlite") || entry.startsWith("earlier.sqlite")) && entry.endsWith("* 600"))
            << entry.toStdString();

    // Each stored file is searched as raw bytes for every secret written in this test.
    QDirIterator files(library(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (const char *secret : {"pw-42", "pw-earlier", "ppu-42", "token-42"})
            EXPECT_FALSE(bytes.contains(secret)) << f.fileName().toStdString() << ": " << secret;
    }
}

// A start reads each archive of the merchant once: the check before it changes anything only looks
// whether a file can be read (and, where it could not be kept aside, whether it decodes), and the
// load decodes it. A history of tens of thousands of messages costs its decoding once.
TEST_F(Relaunch, AStartReadsEachArchiveOnce)
{
    launch();
    manager->isNewVersion();
    signIn("42");
    manager->userSetting()->setUserServiceType(ZQUserServiceTypeRelax);
    manager->messageHistory()->addNewMessageWithModel(grabResult("O-1"));
    // Sets up the state the watched start will read.
    launch(); // the message in the archive, no journal beside it
    const QString archives[] = {ZQBiddingMessageHistory::messageHistoryPath(), ZQBiddingUserSetting::settingFilePath(),
                                ZQBiddingGlobalSetting::settingFilePath()};
    QStringList folders;
    for (const QString &archive : archives) folders << QFileInfo(archive).path();
    // Watching begins only now, so the setup's own launches are not counted.
    FileOpenings openings(folders);
    ASSERT_TRUE(openings.watches());

    DataFilesCheck::run();
    launch();
    const QHash<QString, int> opened = openings.take();
    // value gives 0 for a file never opened, so both a missed read and a second read fail.
    for (const QString &archive : archives) EXPECT_EQ(opened.value(archive), 1) << archive.toStdString();
    // The one message is still loaded after the counted start.
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(101)->size(), 1);
}
