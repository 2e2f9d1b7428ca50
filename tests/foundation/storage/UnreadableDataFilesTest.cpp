#include "../FoundationFixture.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/security/Keychain.h"
#include "support/UnreadableFile.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

class UnreadableDataFiles : public FoundationTest {
protected:
    // Secrets in the data folder's own keychain file, as on a desktop without a secret service.
    UnreadableDataFiles() { kit::Keychain::replace(std::make_shared<kit::FileKeychain>(kit::FileKeychain::pathIn(root.path()))); }

    void add(qint64 kind, const QString &text)
    {
        auto m = kit::make<ZQMessageModel>();
        m->setMessageType(kind);
        m->setContentDic({{"message", text}});
        manager->messageHistory()->addNewMessageWithModel(m);
    }
    QStringList texts(qint64 kind) const
    {
        QStringList out;
        for (const QVariant &entry : manager->messageHistory()->getMessageHistory(kind).value_or(QVariantList()))
            out << entry.toMap().value("message").toString();
        return out;
    }
    // A merchant in rest mode with six messages in the archive and three in its journal.
    void storeMerchant()
    {
        launch();
        manager->isNewVersion();
        signIn("42", "pw-42");
        for (const qint64 kind : {101, 102, 103})
            for (const QString text : {"a", "b"}) add(kind, text);
        launch(); // the journal goes into the archive
        for (const qint64 kind : {101, 102, 103}) add(kind, "c");
        manager->userSetting()->setUserServiceType(ZQUserServiceTypeRelax);
        manager->globalSetting()->setPushToken("token-1");
    }
    // What a start and a merchant at work write: every kind of data file.
    void startAndWork()
    {
        launch();
        manager->isNewVersion();
        signIn("42", "pw-new");
        add(101, "new");
        manager->userSetting()->setUserServiceType(ZQUserServiceTypeService);
        manager->globalSetting()->setPushToken("token-2");
    }
    void expectEachFileLeftAsItWas(kit::test::Unreadable how);
};

} // namespace

// Each file of the data folder made unreadable in turn (in the way given), after a merchant has
// kept his data in all of them: two starts at work leave it exactly as it was (never replaced by
// what the program has in memory), and once it can be read again everything in it is there.
void UnreadableDataFiles::expectEachFileLeftAsItWas(kit::test::Unreadable how)
{
    const struct {
        const char *name;
        std::function<QString()> path;
    } files[] = {
        {"global settings", [] { return ZQBiddingGlobalSetting::settingFilePath(); }},
        {"user history", [] { return ZQBiddingUserHistory::userHistoryPath(); }},
        {"keychain", [this] { return kit::FileKeychain::pathIn(root.path()); }},
        {"user settings", [] { return ZQBiddingUserSetting::settingFilePath(); }},
        {"message history", [] { return ZQBiddingMessageHistory::messageHistoryPath(); }},
        {"message journal", [] { return ZQBiddingMessageHistory::messageHistoryPath() + ".journal"; }},
        {"object database", [] { return kit::Paths::documents() + "/42.sqlite"; }},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(QDir(root.path()).removeRecursively());
        kit::UnreadableFiles::replace(std::make_shared<kit::UnreadableFiles>());
        storeMerchant();
        const QString path = file.path();
        ASSERT_TRUE(kit::test::makeUnreadable(path, how));
        const QString before = kit::test::fingerprint(path);

        startAndWork();
        startAndWork();
        EXPECT_EQ(kit::test::fingerprint(path), before);
        EXPECT_TRUE(kit::UnreadableFiles::shared()->contains(path));

        if (how != kit::test::Unreadable::NoPermission) continue;
        kit::test::makeReadable(path);
        kit::UnreadableFiles::replace(std::make_shared<kit::UnreadableFiles>());
        launch();
        ASSERT_TRUE(manager->isLogin());
        const QString f = file.name;
        if (f == "global settings") {
            EXPECT_EQ(manager->globalSetting()->pushToken(), "token-1");
        }
        if (f == "user settings") {
            EXPECT_EQ(manager->userSetting()->userServiceType(), ZQUserServiceTypeRelax);
            EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 3);
            EXPECT_EQ(manager->userSetting()->userNewMessageSystemCount(), 3);
        }
        if (f == "keychain") {
            EXPECT_EQ(manager->userHistory()->currentUser()->userPassword(), "pw-42");
        }
        if (f == "message history" || f == "message journal") {
            for (const qint64 kind : {102, 103}) EXPECT_EQ(texts(kind), (QStringList{"c", "b", "a"})) << kind;
            // Beside what came while the journal could not be read (written whole then).
            for (const QString text : {"a", "b", "c"}) EXPECT_EQ(texts(101).count(text), 1) << texts(101).join(',').toStdString();
        }
    }
}

// Whoever runs it (root too): a socket, which no one can open, in the file's place. (Whatever
// stands there comes to the same for its owner, tested in kit.)
TEST_F(UnreadableDataFiles, EachFileIsLeftAsItWasWhateverStandsInItsPlace)
{
    expectEachFileLeftAsItWas(kit::test::Unreadable::Socket);
}

// The file itself, its mode 000: once it can be read again, everything in it is there.
TEST_F(UnreadableDataFiles, EachFileIsLeftAsItWasAndKeepsAllItHeldWhenItsModeForbidsReading)
{
    if (const QString why = kit::test::unreadableSkipReason(kit::test::Unreadable::NoPermission); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    expectEachFileLeftAsItWas(kit::test::Unreadable::NoPermission);
}
