#include "../FoundationFixture.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/storage/ZQBiddingUserSetting.h"
#include "support/FullDisk.h"
#include "support/ManualTime.h"
#include "support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using MessageHistory = FoundationTest;

namespace {
std::shared_ptr<ZQMessageModel> message(qint64 kind, const QString &text)
{
    auto m = kit::make<ZQMessageModel>();
    m->setMessageType(kind);
    m->setContentDic({{"time", "2026-01-01 10:00:00"}, {"message", text}, {"orderId", "O-" + text}});
    return m;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void overwrite(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList texts(const std::optional<QVariantList> &list)
{
    QStringList out;
    for (const QVariant &entry : list.value_or(QVariantList())) out.append(entry.toMap().value("message").toString());
    return out;
}
} // namespace

TEST_F(MessageHistory, NewestFirstWithCountersAndNotificationsPerKind)
{
    launch();
    signIn("42");
    auto history = manager->messageHistory();
    auto settings = manager->userSetting();
    struct Kind {
        qint64 type;
        const char *countChanged;
        const char *received;
        std::function<qint64()> counter;
    } kinds[] = {
        {101, "userNewDetainMessageCountChanged", "userReceiveNewDetainMessage",
         [&] { return settings->userNewMessageDetainCount(); }},
        {102, "userNewCountDownMessageCountChanged", "userReceiveNewCountDownMessage",
         [&] { return settings->userNewMessageCountDownCount(); }},
        {103, "userNewSystemMessageCountChanged", "userReceiveNewSystemMessage",
         [&] { return settings->userNewMessageSystemCount(); }},
    };
    for (const Kind &k : kinds) {
        NotificationLog log;
        history->addNewMessageWithModel(message(k.type, "first"));
        history->addNewMessageWithModel(message(k.type, "second"));
        EXPECT_EQ(texts(history->getMessageHistory(k.type)), (QStringList{"second", "first"})) << k.type;
        EXPECT_EQ(k.counter(), 2) << k.type;
        EXPECT_EQ(log.names, (QStringList{k.countChanged, k.received, k.countChanged, k.received})) << k.type;
    }
    EXPECT_EQ(settings->userNewMessageTotalCount(), 6);
    EXPECT_EQ(history->getMessageHistory(101)->first().toMap().value("orderId"), "O-second"); // stored as given
}

TEST_F(MessageHistory, OtherKindsAreDropped)
{
    launch();
    signIn("42");
    auto history = manager->messageHistory();
    NotificationLog log;
    history->addNewMessageWithModel(message(100, "bid"));
    history->addNewMessageWithModel(message(104, "network"));
    history->addNewMessageWithModel(nullptr);
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_EQ(manager->userSetting()->userNewMessageTotalCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(ZQBiddingMessageHistory::messageHistoryPath()));
    EXPECT_EQ(history->getMessageHistory(104), std::nullopt);
    EXPECT_EQ(history->getMessageHistory(101), QVariantList());
}

TEST_F(MessageHistory, ClearingAndThinningAreSaved)
{
    launch();
    signIn("42");
    auto history = manager->messageHistory();
    for (const QString text : {"a", "b", "c"}) history->addNewMessageWithModel(message(103, text));
    history->addNewMessageWithModel(message(101, "x"));
    history->removeMessagesWithoutLatestOne(103);
    EXPECT_EQ(texts(history->getMessageHistory(103)), QStringList{"c"});
    history->removeMessageHistory(101);
    EXPECT_EQ(history->getMessageHistory(101), QVariantList());

    launch();
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(103)), QStringList{"c"});
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(101), QVariantList());
}

TEST_F(MessageHistory, SignedOutHistoryLivesInMemoryOnly)
{
    launch();
    EXPECT_TRUE(ZQBiddingMessageHistory::messageHistoryPath().isNull());
    manager->messageHistory()->addNewMessageWithModel(message(102, "kept for now"));
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(102)), QStringList{"kept for now"});
    launch();
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(102), QVariantList());
}

TEST_F(MessageHistory, EachMerchantHasAHistoryOfTheirOwn)
{
    launch();
    signIn("A");
    manager->messageHistory()->addNewMessageWithModel(message(101, "for A"));
    signIn("B");
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(101), QVariantList());
    EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 0);
    signIn("A");
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)), QStringList{"for A"});
    EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 1);
}

// Filing a message appends it beside the archive instead of writing the whole history again;
// the next load takes it in. Everything is there after a restart, newest first, counted.
TEST_F(MessageHistory, FilingAppendsAndEveryMessageOutlivesARestart)
{
    launch();
    signIn("42");
    auto history = manager->messageHistory();
    history->addNewMessageWithModel(message(101, "a"));
    const QString archive = ZQBiddingMessageHistory::messageHistoryPath();
    const QByteArray before = contents(archive);
    history->addNewMessageWithModel(message(102, "b"));
    history->addNewMessageWithModel(message(101, "c"));
    EXPECT_EQ(contents(archive), before) << "the whole history was written again for one message";

    launch();
    history = manager->messageHistory();
    EXPECT_EQ(texts(history->getMessageHistory(101)), (QStringList{"c", "a"}));
    EXPECT_EQ(texts(history->getMessageHistory(102)), QStringList{"b"});
    EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 2);
    EXPECT_FALSE(QFileInfo::exists(archive + ".journal")) << "taken into the archive";
    history->addNewMessageWithModel(message(103, "d"));
    launch();
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)), (QStringList{"c", "a"}));
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(103)), QStringList{"d"});
}

// A run that ended while appending leaves a record cut short; damage ends what can be read.
// Every whole message before it counts, the damaged file is kept aside, nothing is read twice.
TEST_F(MessageHistory, AJournalCutShortOrDamagedKeepsTheWholeMessagesBeforeIt)
{
    constexpr qsizetype kHeader = 20; // "BXMJ" and the journal's id
    struct Case {
        const char *name;
        std::function<QByteArray(QByteArray)> damage;
        QStringList kept;
    };
    const Case cases[] = {
        {"cut in the last record", [](QByteArray j) { return j.left(j.size() - 3); }, {"b", "a"}},
        {"bytes after the last record", [](QByteArray j) { return j + QByteArray("\x00\x00\x01", 3); }, {"c", "b", "a"}},
        {"a byte of the second record changed",
         [](QByteArray j) {
             if (j.size() < kHeader + 4) return j;
             const quint32 first = qFromBigEndian<quint32>(j.constData() + kHeader);
             j[kHeader + 4 + first + 2 + 4 + 5] = char(j[kHeader + 4 + first + 2 + 4 + 5] ^ 0x55);
             return j;
         },
         {"a"}},
        {"no beginning", [](QByteArray j) { return j.mid(2); }, {}},
    };
    launch();
    int user = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signIn(QStringLiteral("u%1").arg(++user));
        for (const QString text : {"a", "b", "c"}) manager->messageHistory()->addNewMessageWithModel(message(102, text));
        const QString journal = ZQBiddingMessageHistory::messageHistoryPath() + ".journal";
        overwrite(journal, c.damage(contents(journal)));

        launch();
        EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(102)), c.kept);
        EXPECT_TRUE(QFileInfo::exists(journal + ".corrupt"));
        EXPECT_FALSE(QFileInfo::exists(journal));
        launch();
        EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(102)), c.kept) << "read once";
    }
}

// The archive names the journal it took in: a journal that a run left behind after the archive
// was written (it ended before deleting the file) is not added again.
TEST_F(MessageHistory, AJournalTheArchiveTookInIsNeverReadTwice)
{
    launch();
    signIn("42");
    manager->messageHistory()->addNewMessageWithModel(message(101, "a"));
    manager->messageHistory()->addNewMessageWithModel(message(101, "b"));
    const QString journal = ZQBiddingMessageHistory::messageHistoryPath() + ".journal";
    const QByteArray left = contents(journal);
    ASSERT_FALSE(left.isEmpty());
    launch();
    ASSERT_FALSE(QFileInfo::exists(journal));
    overwrite(journal, left);
    launch();
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)), (QStringList{"b", "a"}));
    manager->messageHistory()->addNewMessageWithModel(message(101, "c"));
    launch();
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)), (QStringList{"c", "b", "a"}));
}

// A journal that cannot be read for a while (from after its first message until the next start)
// holds a message the archive took in meanwhile: the archive goes on naming it, so that once it
// can be read again, its message is not read a second time.
TEST_F(MessageHistory, AJournalUnreadableForAWhileLeavesEachMessageOnce)
{
    const struct {
        const char *name;
        kit::test::Unreadable how;
    } ways[] = {
        {"its mode", kit::test::Unreadable::NoPermission},
        {"a folder in its place, the file put back later", kit::test::Unreadable::Folder},
    };
    launch();
    int user = 0;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        kit::test::FileModesBind bind;
        ASSERT_TRUE(bind.binds());
        kit::UnreadableFiles::replace(std::make_shared<kit::UnreadableFiles>());
        launch();
        signIn(QStringLiteral("u%1").arg(++user));
        manager->messageHistory()->addNewMessageWithModel(message(101, "1"));
        const QString journal = ZQBiddingMessageHistory::messageHistoryPath() + ".journal";
        const QString away = journal + ".away";
        if (way.how == kit::test::Unreadable::Folder) {
            ASSERT_TRUE(QFile::rename(journal, away));
        }
        ASSERT_TRUE(kit::test::makeUnreadable(journal, way.how));
        for (const QString text : {"2", "3", "4", "5", "6", "7"})
            manager->messageHistory()->addNewMessageWithModel(message(101, text));

        // The next start, once the journal can be read again.
        if (way.how == kit::test::Unreadable::Folder) {
            ASSERT_TRUE(QDir(journal).removeRecursively());
            ASSERT_TRUE(QFile::rename(away, journal));
        } else {
            kit::test::makeReadable(journal);
        }
        kit::UnreadableFiles::replace(std::make_shared<kit::UnreadableFiles>());
        launch();
        EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)),
                  (QStringList{"7", "6", "5", "4", "3", "2", "1"}));
        launch();
        EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)),
                  (QStringList{"7", "6", "5", "4", "3", "2", "1"}));
    }
}

// Messages that come while the disk takes no more bytes are shown at once and stay owed: the
// first write that succeeds again (the next message, or the retry on the timer) stores every
// one of them, and the merchant is told once.
TEST_F(MessageHistory, MessagesThatCannotBeWrittenStayOwedUntilAWriteSucceeds)
{
    kit::test::ManualTime time;
    const struct {
        const char *name;
        bool nextMessage; // else the retry
    } cases[] = {{"the next message", true}, {"the retry", false}};
    launch();
    int user = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        signIn(QStringLiteral("u%1").arg(++user));
        auto history = manager->messageHistory();
        history->addNewMessageWithModel(message(101, "before"));
        NotificationLog log;
        {
            kit::test::FullDisk full;
            for (const QString text : {"a", "b", "c"}) history->addNewMessageWithModel(message(102, text));
            EXPECT_EQ(texts(history->getMessageHistory(102)), (QStringList{"c", "b", "a"}));
            EXPECT_EQ(history->owedMessageCount(), 3);
            time.advance(3 * ZQBiddingMessageHistory::kRetrySeconds);
            EXPECT_EQ(history->owedMessageCount(), 3);
            full.freeUp();
            if (c.nextMessage) history->addNewMessageWithModel(message(103, "after"));
            else time.advance(ZQBiddingMessageHistory::kRetrySeconds);
            EXPECT_EQ(history->owedMessageCount(), 0);
        }
        EXPECT_EQ(log.names.count("messageHistoryNotSaved"), 1);

        launch();
        EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(102)), (QStringList{"c", "b", "a"}));
        EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)), QStringList{"before"});
        EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(103)), c.nextMessage ? QStringList{"after"} : QStringList());
    }
}

// A damaged journal goes aside only once the archive holds its messages: while the disk is full
// it stays where it is (nothing is added behind its damage), and its messages are there at the
// next start all the same.
TEST_F(MessageHistory, ADamagedJournalStaysUntilTheArchiveHoldsItsMessages)
{
    kit::test::ManualTime time;
    launch();
    signIn("42");
    for (const QString text : {"a", "b", "c"}) manager->messageHistory()->addNewMessageWithModel(message(102, text));
    const QString journal = ZQBiddingMessageHistory::messageHistoryPath() + ".journal";
    overwrite(journal, contents(journal) + QByteArray("\x00\x00\x01", 3));
    const QByteArray damaged = contents(journal);
    {
        kit::test::FullDisk full;
        // The next start's history (alone: the rest of a start is not the point here).
        const auto history = ZQBiddingMessageHistory::resumeMessageHistory();
        EXPECT_EQ(texts(history->getMessageHistory(102)), (QStringList{"c", "b", "a"}));
        history->addNewMessageWithModel(message(102, "d"));
        EXPECT_EQ(contents(journal), damaged);
        EXPECT_FALSE(QFileInfo::exists(journal + ".corrupt"));
        full.freeUp();
        time.advance(ZQBiddingMessageHistory::kRetrySeconds);
    }
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(contents(journal + ".corrupt"), damaged);
    launch();
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(102)), (QStringList{"d", "c", "b", "a"}));
}

// Every damaged journal is kept: a second one never replaces the first.
TEST_F(MessageHistory, EveryDamagedJournalIsKeptAside)
{
    launch();
    signIn("42");
    const QString journal = ZQBiddingMessageHistory::messageHistoryPath() + ".journal";
    QByteArray kept[2];
    for (QByteArray &copy : kept) {
        manager->messageHistory()->addNewMessageWithModel(message(101, "x"));
        overwrite(journal, contents(journal) + QByteArray("\x00\x00\x01", 3));
        copy = contents(journal);
        launch();
    }
    EXPECT_EQ(contents(journal + ".corrupt"), kept[0]);
    EXPECT_EQ(contents(journal + ".corrupt.2"), kept[1]);
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)), (QStringList{"x", "x"}));
}

// Messages owed when their merchant signs out stay his, whoever signs in next: counted, and
// stored in his folder once space is back, at the retry or with the next write that succeeds a
// retry time after the last try (another merchant's message); when he himself signs back in meanwhile, they are in his history
// at once, counted on his badge. Nothing of his lands in another merchant's files.
TEST_F(MessageHistory, OwedMessagesStayWithTheirMerchantWhoeverSignsIn)
{
    kit::test::ManualTime time;
    const struct {
        const char *name;
        QString next;
        bool retry; // else the next merchant's message
    } cases[] = {
        {"the same merchant again", "A", true},
        {"another merchant, stored at the retry", "B", true},
        {"another merchant, stored with his next message", "B", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(library()).removeRecursively();
        launch();
        signIn("A");
        {
            kit::test::FullDisk full;
            for (const QString text : {"a", "b", "c"})
                manager->messageHistory()->addNewMessageWithModel(message(102, text));
            manager->logout();
            EXPECT_EQ(manager->owedMessageCount(), 3) << "signed out";
            signIn(c.next);
            EXPECT_EQ(manager->owedMessageCount(), 3);
            if (c.next == "A") {
                EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(102)), (QStringList{"c", "b", "a"}));
                EXPECT_EQ(manager->userSetting()->userNewMessageCountDownCount(), 3);
            } else {
                EXPECT_EQ(manager->messageHistory()->getMessageHistory(102), QVariantList());
            }
            time.advance(ZQBiddingMessageHistory::kRetrySeconds);
            EXPECT_EQ(manager->owedMessageCount(), 3) << "no room yet";
            full.freeUp();
            if (c.retry) {
                time.advance(ZQBiddingMessageHistory::kRetrySeconds);
            } else {
                // As long after the last try, before the retry has run (a busy program).
                time.clock->advance(ZQBiddingMessageHistory::kRetrySeconds);
                manager->messageHistory()->addNewMessageWithModel(message(101, "for B"));
            }
            EXPECT_EQ(manager->owedMessageCount(), 0);
        }
        // On the disk, each merchant's in his own folder.
        manager->logout();
        if (c.next != "A") {
            signIn("B");
            EXPECT_EQ(manager->messageHistory()->getMessageHistory(102), QVariantList()) << "none in B's files";
            EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)),
                      c.retry ? QStringList() : QStringList{"for B"});
            manager->logout();
        }
        signIn("A");
        EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(102)), (QStringList{"c", "b", "a"}));
        EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)), QStringList());
    }
}

// The unread counts of messages that came while the disk was full are owed with the messages and
// stored once space is back, into their merchant's folder: whether he stayed signed in, signed out
// and back in, or another merchant signed in meanwhile, his badge counts every message he got,
// in this run and at the next start.
TEST_F(MessageHistory, UnreadCountsAreOwedWithTheirMessages)
{
    kit::test::ManualTime time;
    const struct {
        const char *name;
        bool signsOut;     // while the disk is full; back in once space is back
        QString meanwhile; // signed in while the disk is full
    } cases[] = {
        {"signed in throughout", false, ""},
        {"signed out, back in once space is back", true, ""},
        {"another merchant signed in meanwhile", true, "B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        launchAfreshSignedIn("A");
        manager->messageHistory()->addNewMessageWithModel(message(101, "before"));
        {
            kit::test::FullDisk full;
            for (const QString text : {"a", "b", "c"})
                manager->messageHistory()->addNewMessageWithModel(message(102, text));
            if (c.signsOut) manager->logout();
            if (!c.meanwhile.isEmpty()) signIn(c.meanwhile);
            full.freeUp();
            time.advance(ZQBiddingMessageHistory::kRetrySeconds);
        }
        if (!c.meanwhile.isEmpty()) {
            EXPECT_EQ(manager->userSetting()->userNewMessageTotalCount(), 0) << "none on B's badge";
            manager->logout();
        }
        if (c.signsOut) signIn("A");
        for (const char *when : {"this run", "the next start"}) {
            SCOPED_TRACE(when);
            EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 1);
            EXPECT_EQ(manager->userSetting()->userNewMessageCountDownCount(), 3);
            EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(102)), (QStringList{"c", "b", "a"}));
            launch();
        }
    }
}

// A list cleared (or thinned to its newest entry) while the disk is full is owed like a message:
// once space is back it is stored, at the retry or with the next message a retry time after the
// last try, which then goes into
// the archive whole, not the journal (an archive from before the removal and a journal after it
// would bring the removed messages back). The removed messages, from the archive and from its
// journal, never come back; the merchant is told once.
TEST_F(MessageHistory, ARemovalTheDiskRefusedIsStoredOnceSpaceIsBack)
{
    kit::test::ManualTime time;
    const struct {
        const char *name;
        bool thin;  // else the list is cleared
        bool retry; // else the next message
        QStringList kept;
    } cases[] = {
        {"cleared, stored at the retry", false, true, {}},
        {"cleared, stored with the next message", false, false, {"after"}},
        {"thinned, stored with the next message", true, false, {"after", "g"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        launchAfreshSignedIn("A");
        for (const QString text : {"a", "b", "c", "d", "e"})
            manager->messageHistory()->addNewMessageWithModel(message(101, text));
        launch(); // those in the archive, the next two in its journal
        for (const QString text : {"f", "g"}) manager->messageHistory()->addNewMessageWithModel(message(101, text));
        NotificationLog log;
        {
            kit::test::FullDisk full;
            if (c.thin) manager->messageHistory()->removeMessagesWithoutLatestOne(101);
            else manager->messageHistory()->removeMessageHistory(101);
            time.advance(2 * ZQBiddingMessageHistory::kRetrySeconds);
            EXPECT_TRUE(manager->messageHistory()->owesRemoval());
            full.freeUp();
            if (c.retry) {
                time.advance(ZQBiddingMessageHistory::kRetrySeconds);
            } else {
                // As long after the last try, before the retry has run (a busy program).
                time.clock->advance(ZQBiddingMessageHistory::kRetrySeconds);
                manager->messageHistory()->addNewMessageWithModel(message(101, "after"));
            }
            EXPECT_FALSE(manager->messageHistory()->owesRemoval());
        }
        EXPECT_EQ(log.names.count("messageRemovalNotSaved"), 1);
        for (const char *when : {"the next start", "the one after"}) {
            SCOPED_TRACE(when);
            launch();
            EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)), c.kept);
        }
    }
}

// A removal owed on a nearly full disk has the archive written whole, which fills the disk before
// it fails: that is tried at most once every retry time, however many messages come meanwhile
// (each of which saves its unread count, which succeeds). The messages wait in memory, told once,
// and once space is back the retry stores them with the removal.
TEST_F(MessageHistory, AnArchiveOwedOnANearlyFullDiskIsTriedAtMostOnceInItsRetryTime)
{
    kit::test::ManualTime time;
    launchAfreshSignedIn("A");
    const QString padding(200, u'x');
    for (int i = 0; i < 100; ++i) manager->messageHistory()->addNewMessageWithModel(message(101, padding));
    manager->messageHistory()->addNewMessageWithModel(message(102, "removed"));
    launch(); // all in the archive
    const QString archive = ZQBiddingMessageHistory::messageHistoryPath();
    const qint64 size = QFileInfo(archive).size();
    ASSERT_GT(size, 8192);
    NotificationLog log;
    {
        kit::test::FullDisk nearlyFull(rlim_t(size / 2));
        manager->messageHistory()->removeMessageHistory(102);
        ASSERT_TRUE(manager->messageHistory()->owesRemoval());
        EXPECT_EQ(nearlyFull.refusals(), 1);
        constexpr int kMessages = 30;
        for (int i = 0; i < kMessages; ++i) {
            manager->messageHistory()->addNewMessageWithModel(message(103, QString::number(i)));
            time.advance(ZQBiddingMessageHistory::kRetrySeconds * 0.99 / kMessages);
        }
        EXPECT_EQ(nearlyFull.refusals(), 1) << "tried again within the retry time";
        EXPECT_EQ(manager->userSetting()->userNewMessageSystemCount(), kMessages);
        time.advance(ZQBiddingMessageHistory::kRetrySeconds * 0.01);
        EXPECT_EQ(nearlyFull.refusals(), 2) << "the retry";
        EXPECT_EQ(manager->messageHistory()->owedMessageCount(), kMessages);
        nearlyFull.freeUp();
        time.advance(ZQBiddingMessageHistory::kRetrySeconds);
        EXPECT_EQ(nearlyFull.refusals(), 2);
        EXPECT_FALSE(manager->messageHistory()->owesRemoval());
        EXPECT_EQ(manager->messageHistory()->owedMessageCount(), 0);
    }
    EXPECT_EQ(log.names.count("messageRemovalNotSaved"), 1);
    EXPECT_EQ(log.names.count("messageHistoryNotSaved"), 1);
    launch();
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(102), QVariantList());
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(103)->size(), 30);
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(101)->size(), 100);
}

// Messages owed to a merchant whose folder refuses writes (another user's, as a start under
// another account may leave it) wait for the retry: no save of the merchant signed in meanwhile
// tries anything in that folder, and once it takes writes again, the retry stores them there.
TEST_F(MessageHistory, MessagesAFolderRefusedWaitForTheRetryNotForEveryOtherSave)
{
    kit::test::ManualTime time;
    launchAfreshSignedIn("A");
    manager->messageHistory()->addNewMessageWithModel(message(102, "kept"));
    launch(); // in the archive, no journal beside it
    const QString folder = QFileInfo(ZQBiddingMessageHistory::messageHistoryPath()).path();
    {
        kit::test::ForeignFolder foreign(folder);
        if (!foreign.skipReason().isEmpty()) GTEST_SKIP() << foreign.skipReason().toStdString();
        manager->messageHistory()->addNewMessageWithModel(message(102, "owed"));
        ASSERT_EQ(manager->owedMessageCount(), 1);
        manager->logout();
        signIn("B");
        for (const QString text : {"1", "2", "3"}) {
            manager->messageHistory()->addNewMessageWithModel(message(101, text));
            EXPECT_EQ(kit::Paths::lastWriteFailure().cause, kit::Paths::WriteFailure::Cause::None)
                << "a write into " << folder.toStdString() << " was tried after B's message";
        }
        time.advance(ZQBiddingMessageHistory::kRetrySeconds);
        EXPECT_EQ(kit::Paths::lastWriteFailure().path, QDir::cleanPath(folder)) << "the retry";
        EXPECT_EQ(manager->owedMessageCount(), 1);
    }
    time.advance(ZQBiddingMessageHistory::kRetrySeconds);
    EXPECT_EQ(manager->owedMessageCount(), 0);
    manager->logout();
    signIn("A");
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(102)), (QStringList{"owed", "kept"}));
}
