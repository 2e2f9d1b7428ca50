/*
 * Tests where ZQBiddingPathManager places files. Signed out, it gives null user paths and creates
 * only the global folders under the library, each with mode 0700. Signed in, user paths live under
 * ZQAdminUsers/<id>, and the response cache folder follows the user. A user id that could not name
 * a single folder never becomes a path.
 */
#include "../FoundationFixture.h"
#include "foundation/storage/ZQBiddingPathManager.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

using PathManager = FoundationTest;

namespace {
// Lists every entry below dir, hidden ones and nested folders included, as sorted relative paths
// so two trees compare as plain lists.
QStringList treeUnder(const QString &dir)
{
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) entries.append(QDir(dir).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}
} // namespace

TEST_F(PathManager, SignedOutHasNoUserPathsAndCreatesTheSixGlobalFolders)
{
    launch();
    auto &paths = ZQBiddingPathManager::sharedManager();
    EXPECT_TRUE(paths.pathForCurrentUserJsonCache().isNull());
    EXPECT_TRUE(paths.pathForCurrentUserSetting().isNull());
    EXPECT_TRUE(paths.pathForUserMessageHistory().isNull());
    EXPECT_TRUE(paths.pathForUserLog().isNull());
    EXPECT_EQ(treeUnder(library()), (QStringList{"ZQAdminUsers", "ZQAdminUsers/ZQUserHistory", "ZQBidTemp", "ZQCachesImages",
                                                 "ZQGlobleJsonCache", "ZQGlobleJsonCache/PermanentStore", "ZQGlobleSetting"}));
    for (const QString &entry : treeUnder(library())) EXPECT_EQ(kit::test::posixMode(library() + '/' + entry), 0700);
    EXPECT_EQ(responseCacheFolder(), library() + "/ZQGlobleJsonCache");

    // Creating the paths a second time leaves the tree exactly as it was.
    const QStringList before = treeUnder(library());
    paths.createAllPathIfNeeded();
    EXPECT_EQ(treeUnder(library()), before);
}

TEST_F(PathManager, UserPathsFollowTheCurrentUser)
{
    launch();
    signIn("42");
    auto &paths = ZQBiddingPathManager::sharedManager();
    EXPECT_EQ(paths.pathForUserLog(), library() + "/ZQAdminUsers/42/ZQUserLog");
    EXPECT_EQ(paths.pathForCurrentUserJsonCache(), library() + "/ZQAdminUsers/42/ZQJsonCache");
    EXPECT_TRUE(QDir(paths.pathForUserLog()).exists());
    EXPECT_TRUE(QDir(paths.pathForUserMessageHistory()).exists());
    EXPECT_EQ(responseCacheFolder(), library() + "/ZQAdminUsers/42/ZQJsonCache");

    signIn("43");
    EXPECT_EQ(paths.pathForUserLog(), library() + "/ZQAdminUsers/43/ZQUserLog");
    EXPECT_TRUE(QDir(library() + "/ZQAdminUsers/42").exists()); // the earlier user's files stay
    EXPECT_TRUE(QDir(paths.pathForCacheImages()).isEmpty());

    // Sign-out makes the user paths null again and moves the response cache back to the global
    // folder.
    manager->logout();
    EXPECT_TRUE(paths.pathForUserLog().isNull());
    EXPECT_EQ(responseCacheFolder(), library() + "/ZQGlobleJsonCache");
}

TEST_F(PathManager, UserIdsThatCannotNameAFolderGiveNoUserPaths)
{
    // A usable id is 1 to 64 characters of ASCII letters, digits, underscore and hyphen. Dots,
    // slashes, spaces, non-ASCII letters, the empty id and a trailing newline are all refused.
    struct Case {
        QString id;
        bool usable;
    } cases[] = {
        {"42", true}, {"merchant_A-9", true}, {QString(64, 'a'), true}, {QString(65, 'a'), false},
        {"..", false}, {"a/b", false}, {"../../etc", false}, {"a b", false}, {"商家", false}, {"", false},
        {"42\n", false},
    };
    for (const Case &c : cases) EXPECT_EQ(ZQBiddingPathManager::isUsableUserId(c.id), c.usable) << c.id.toStdString();

    // Such an id never becomes the current user, nor is one read back from a stored history.
    launch();
    // A user built from such an id is invalid, so changing to it leaves nobody signed in and
    // creates no folder outside the library.
    manager->userHistory()->changeLoginWithUser(makeUser("../escape"));
    EXPECT_FALSE(manager->isLogin());
    EXPECT_FALSE(makeUser("../escape")->isValid());
    EXPECT_FALSE(QFileInfo::exists(library() + "/escape"));
}
