#include "../FoundationFixture.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "kit/core/Archive.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using UserHistory = FoundationTest;

namespace {
QStringList ids(const ZQBiddingUserHistory::UserList &users)
{
    QStringList out;
    for (const auto &u : users) out.append(u->userId());
    return out;
}
} // namespace

TEST_F(UserHistory, SignInOfAnotherAccountSwitchesAndPreparesAgain)
{
    launch();
    signIn("A");
    const auto before = manager->userHistory();
    NotificationLog log;
    const int checks = hooks->count("versionCheck");
    hooks->steps.clear();

    // The response cache moves to B, the push token goes up, then the app is prepared again.
    QString cacheAtPushToken;
    hooks->onStep = [&](const QString &step) {
        if (step == "pushToken") cacheAtPushToken = responseCacheFolder();
    };
    before->changeLoginWithUser(makeUser("B"));
    EXPECT_EQ(log.names, (QStringList{"userWillChange", "userDidChanged"}));
    ASSERT_GE(hooks->steps.size(), 2);
    EXPECT_EQ(hooks->steps[0], "pushToken");
    EXPECT_EQ(cacheAtPushToken, library() + "/ZQAdminUsers/B/ZQJsonCache");
    EXPECT_EQ(hooks->count("versionCheck"), 1);
    EXPECT_GT(checks, 0);

    // The manager holds a history reloaded from the file just written.
    EXPECT_NE(manager->userHistory(), before);
    EXPECT_EQ(manager->userHistory()->currentUser()->userId(), "B");
    EXPECT_TRUE(manager->userHistory()->userArray().isEmpty()); // A was dropped, not listed
}

TEST_F(UserHistory, SignInOfTheCurrentAccountOnlyRefreshesItsSession)
{
    launch();
    signIn("A");
    auto history = manager->userHistory();
    history->updateUserInfo("PHONE", "userPhoneNumber");
    NotificationLog log;
    hooks->steps.clear();

    const QDateTime when(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC);
    auto again = makeUser("A", "new-ppu");
    again->updateUserInfo(when, "userLastLogin");
    again->updateUserInfo("other-name", "userName");
    history->changeLoginWithUser(again);

    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_TRUE(hooks->steps.isEmpty()); // not prepared again
    EXPECT_EQ(manager->userHistory(), history);
    auto current = history->currentUser();
    EXPECT_NE(current, again);
    EXPECT_EQ(current->userPPU(), "new-ppu");
    EXPECT_EQ(current->userLastLoginTime(), when);
    EXPECT_EQ(current->userName(), "name-A");
    EXPECT_EQ(current->userPhoneNumber(), "PHONE");
    // and it was saved
    EXPECT_EQ(ZQBiddingUserHistory::resumeUserHistory()->currentUser()->userPPU(), "new-ppu");

    history->changeLoginWithUser(makeUser("")); // an invalid record changes nothing
    history->changeLoginWithUser(nullptr);
    EXPECT_EQ(history->currentUser(), current);
}

TEST_F(UserHistory, LogoutListsEachUserOnceNewestFirstWithoutSessionOrPassword)
{
    launch();
    NotificationLog log;
    for (const QString id : {"A", "B", "A"}) {
        signIn(id, "pw-" + id);
        manager->userHistory()->updateUserInfo("token-" + id, "userAccess_token");
        manager->logout();
    }
    EXPECT_EQ(log.names.count("userDidLogout"), 3);
    EXPECT_EQ(log.names.count("userWillUpdate"), log.names.count("userDidUpdate"));
    auto history = manager->userHistory();
    EXPECT_FALSE(history->currentUser());
    EXPECT_FALSE(manager->isLogin());
    EXPECT_EQ(ids(history->userArray()), (QStringList{"A", "B"}));

    // The archive holds no live session and no password.
    QFile file(ZQBiddingUserHistory::userHistoryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (const char *secret : {"pw-A", "pw-B", "ppu-A", "ppu-B", "token-A", "token-B", "userPassword"})
        EXPECT_FALSE(bytes.contains(secret)) << secret;
    EXPECT_EQ(kit::test::posixMode(file.fileName()), 0600);

    // The login screen still finds the earlier user's name and password.
    launch();
    const auto first = manager->userHistory()->userArray().value(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->userName(), "name-A");
    EXPECT_EQ(first->userPassword(), "pw-A");
    EXPECT_EQ(first->userPPU(), "");
    EXPECT_EQ(first->userAccesstoken(), "");
}

TEST_F(UserHistory, UpdateWithoutCurrentUserStillSavesAndNotifies)
{
    launch();
    NotificationLog log;
    manager->userHistory()->updateUserInfo("x", "userName");
    EXPECT_EQ(log.names, (QStringList{"userWillUpdate", "userDidUpdate"}));
    EXPECT_TRUE(QFile::exists(ZQBiddingUserHistory::userHistoryPath()));
}

TEST_F(UserHistory, StoredRecordsThatAreNotUsableReadAsNobody)
{
    launch();
    struct Case {
        const char *name;
        QVariantMap archive;
        bool signedIn;
        int earlier;
    } cases[] = {
        {"empty user id", {{"userHistoryCurrentUser", QVariantMap{{"userId", ""}}}}, false, 0},
        {"current user not a record", {{"userHistoryCurrentUser", "42"}}, false, 0},
        {"list not a list", {{"userHistoryArray", "x"}, {"userHistoryCurrentUser", QVariantMap{{"userId", "7"}}}}, true, 0},
        {"list with a stray entry", {{"userHistoryArray", QVariantList{1, QVariantMap{{"userId", "8"}}}}}, false, 1},
    };
    for (const Case &c : cases) {
        kit::Archive::write(ZQBiddingUserHistory::userHistoryPath(), c.archive);
        auto history = ZQBiddingUserHistory::resumeUserHistory();
        EXPECT_EQ(bool(history->currentUser()), c.signedIn) << c.name;
        EXPECT_EQ(history->userArray().size(), c.earlier) << c.name;
    }

    // A damaged file reads as a new history; logout then still records the user.
    QFile f(ZQBiddingUserHistory::userHistoryPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xff\x00garbage", 9);
    f.close();
    launch();
    EXPECT_FALSE(manager->isLogin());
    signIn("9");
    manager->logout();
    EXPECT_EQ(ids(manager->userHistory()->userArray()), QStringList{"9"});
}

// A sign-out that a full disk refuses holds all the same: the file that still names the merchant
// goes, so the next start finds nobody signed in (not his main page with the session the server
// has ended), and the merchant is told why.
TEST_F(UserHistory, ASignOutThatCannotBeSavedHoldsAcrossARestart)
{
    launch();
    signIn("earlier");
    manager->logout();
    signIn("A");
    QList<kit::Paths::WriteFailure> told;
    const kit::Observation observation = kit::NotificationCenter::defaultCenter().observe(
        QStringLiteral("userHistoryNotSaved"), [&told](const kit::Notification &n) {
            if (const auto *failure = std::any_cast<kit::Paths::WriteFailure>(&n.object)) told << *failure;
        });
    {
        kit::test::FullDisk full;
        manager->logout();
    }
    EXPECT_EQ(ids(manager->userHistory()->userArray()), (QStringList{"A", "earlier"})) << "this run goes on with it";

    launch();
    EXPECT_FALSE(manager->isLogin());
    EXPECT_TRUE(SessionBoard::current().ppu.isEmpty());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].cause, kit::Paths::WriteFailure::Cause::NoRoom);
}

// Where a sign-in cannot be saved, the run goes on with the account just signed in, not with the
// file it could not replace (which names the merchant signed out before, or nobody) and the
// secrets the keychain's file still holds (the session the sign-out ended): the same merchant
// again or another, each with the session of this sign-in and his own files.
TEST_F(UserHistory, ASignInThatCannotBeSavedGoesOnWithTheHistoryInMemory)
{
    for (const QString next : {"A", "B"}) {
        SCOPED_TRACE(next.toStdString());
        QDir(library()).removeRecursively();
        // As the program keeps secrets without a secret service: in a file of the data folder.
        kit::test::ScopedService<kit::Keychain> fileKeychain{
            std::make_shared<kit::FileKeychain>(kit::FileKeychain::pathIn(kit::Paths::root()))};
        launch();
        signIn("A");
        kit::test::FullDisk full;
        manager->logout();
        manager->userHistory()->changeLoginWithUser(makeUser(next, "new-ppu-" + next));

        ASSERT_TRUE(manager->isLogin());
        EXPECT_EQ(manager->userHistory()->currentUser()->userId(), next);
        EXPECT_EQ(manager->userHistory()->currentUser()->userPPU(), "new-ppu-" + next);
        EXPECT_EQ(SessionBoard::current().ppu, "new-ppu-" + next);
        EXPECT_EQ(ids(manager->userHistory()->userArray()), QStringList{"A"});
        EXPECT_EQ(ZQBiddingMessageHistory::messageHistoryPath(),
                  library() + "/ZQAdminUsers/" + next + "/ZQUserMessageHistroyZQUserMessageHistroy");
    }
}

// A sign-in or a sign-out that a full disk kept from the file is saved once a write succeeds
// again, at the retry or with any other save (a message): the next start opens the merchant's
// account with the session of that sign-in, or nobody, with him among the earlier users.
TEST_F(UserHistory, ASignInOrSignOutThatCannotBeSavedIsSavedOnceAWriteSucceeds)
{
    kit::test::ManualTime time;
    const struct {
        const char *name;
        bool signIn; // else a sign-out
        bool retry;  // else a message
    } cases[] = {
        {"a sign-in, at the retry", true, true},
        {"a sign-in, with a message", true, false},
        {"a sign-out, at the retry", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(library()).removeRecursively();
        // The secrets in a file of the data folder, which the full disk refuses too.
        kit::test::ScopedService<kit::Keychain> fileKeychain{
            std::make_shared<kit::FileKeychain>(kit::FileKeychain::pathIn(kit::Paths::root()))};
        launch();
        if (!c.signIn) signIn("A");
        {
            kit::test::FullDisk full;
            if (c.signIn) signIn("A");
            else manager->logout();
            full.freeUp();
            writeSucceeds(time, c.retry);
        }
        launch();
        EXPECT_EQ(manager->isLogin(), c.signIn);
        EXPECT_EQ(SessionBoard::current().ppu, c.signIn ? QStringLiteral("ppu-A") : QString());
        EXPECT_EQ(ids(manager->userHistory()->userArray()), c.signIn ? QStringList() : QStringList{"A"});
    }
}
