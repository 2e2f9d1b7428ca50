/*
 * Tests the per-user object database reached through ZQBidDBManager::shareDBManager(). Each test
 * launches and signs a user in so that a database file is open. It writes rows of one model kind
 * with createOrUpdateWithArray and reads them back a page at a time with objectsForModel or
 * objectsForOrderModelWithState. The helpers build server-shaped rows whose time text grows with
 * the index, so newest-first order is the reverse of insertion. A write reports failure as a
 * kit::Error that tests as true, hence ASSERT_FALSE on every write expected to succeed. A read
 * gives nullopt for bad arguments or when no database is open, and an empty list past the last
 * page.
 */
#include "../FoundationFixture.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/Sanitizers.h"
#include "support/ProcessEvents.h"
#include "support/StoreWriteLock.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using ObjectDatabase = FoundationTest;

namespace {

// Builds a time text at minute 10:mm on one fixed day, zero-padded to two digits, so the texts
// sort the same way as their minutes; minute 5 gives 10:05:00.
QString timeText(int minute) { return QStringLiteral("2026-03-01 10:%1:00").arg(minute, 2, 10, QChar('0')); }

// A bid whose id is b<n> and whose bid time is minute n, so a higher n is newer; the nested map
// holding a list checks that values of any shape are stored and returned unchanged.
QVariantMap bid(int n, const QString &content = QStringLiteral("装修"))
{
    return {{"bidId", QStringLiteral("b%1").arg(n)}, {"bidTime", timeText(n)}, {"displayType", "1"},
            {"title", content},                       {"nested", QVariantMap{{"k", QVariantList{1, "x"}}}}};
}

// The state is a QVariant so that a case can pass it either as a number or as text.
QVariantMap order(const QString &id, const QVariant &state, int minute)
{
    return {{"orderId", id}, {"orderTime", timeText(minute)}, {"displayType", 2}, {"orderState", state}};
}

// Collects the value of key from each row as text; a nullopt page gives an empty list, so
// comparing it with the expected ids fails instead of dereferencing nothing.
QStringList ids(const std::optional<QVariantList> &page, const QString &key)
{
    QStringList out;
    for (const QVariant &row : page.value_or(QVariantList())) out.append(row.toMap().value(key).toString());
    return out;
}

} // namespace

// Fifteen bids at minutes 0 to 14 fill a first page of ten and a second page of five; page numbers
// start at 1.
TEST_F(ObjectDatabase, PagesOfTenNewestFirst)
{
    launch();
    signIn("42");
    auto db = ZQBidDBManager::shareDBManager();
    QVariantList rows;
    for (int i = 0; i < 15; ++i) rows.append(bid(i));
    ASSERT_FALSE(db->createOrUpdateWithArray(rows, ZQBidDBModelBid));

    // Page 1 of size 10 holds the ten newest, b14 down to b5, in descending bid time.
    EXPECT_EQ(ids(db->objectsForModel(ZQBidDBModelBid, 1, 10), "bidId"),
              (QStringList{"b14", "b13", "b12", "b11", "b10", "b9", "b8", "b7", "b6", "b5"}));
    EXPECT_EQ(ids(db->objectsForModel(ZQBidDBModelBid, 2, 10), "bidId"), (QStringList{"b4", "b3", "b2", "b1", "b0"}));
    // A page past the end is an empty list, not nullopt; nullopt is reserved for page 0, size 0
    // and the unknown model kind 4.
    EXPECT_EQ(db->objectsForModel(ZQBidDBModelBid, 3, 10), QVariantList());
    EXPECT_EQ(db->objectsForModel(ZQBidDBModelBid, 0, 10), std::nullopt);
    EXPECT_EQ(db->objectsForModel(ZQBidDBModelBid, 1, 0), std::nullopt);
    EXPECT_EQ(db->objectsForModel(4, 1, 10), std::nullopt);
    // Page 2^40 of size 2^20 starts at roughly row 2^60, far past every stored row; the test
    // expects an empty page here rather than nullopt.
    EXPECT_EQ(db->objectsForModel(ZQBidDBModelBid, 1LL << 40, 1LL << 20), QVariantList());

    // A bid comes back exactly as the server sent it.
    EXPECT_EQ(db->objectsForModel(ZQBidDBModelBid, 1, 1)->value(0), QVariant(bid(14)));
}

// Rows are keyed by bidId: a second write of b1 replaces the first, a row without a bidId is
// skipped without failing its batch, and an empty batch succeeds.
TEST_F(ObjectDatabase, InsertOrUpdateKeepsOneRowPerId)
{
    launch();
    signIn("42");
    auto db = ZQBidDBManager::shareDBManager();
    ASSERT_FALSE(db->createOrUpdateWithArray({bid(1, "first")}, ZQBidDBModelBid));
    ASSERT_FALSE(db->createOrUpdateWithArray({bid(1, "later"), QVariantMap{{"title", "no id"}}}, ZQBidDBModelBid));
    ASSERT_FALSE(db->createOrUpdateWithArray({}, ZQBidDBModelBid));
    ASSERT_FALSE(db->createOrUpdateWithArray({bid(2)}, 7)); // unknown kind: nothing
    const auto page = db->objectsForModel(ZQBidDBModelBid, 1, 10);
    // Only one row remains, and it carries the later title, so the update replaced the row instead
    // of adding a second one.
    ASSERT_EQ(page->size(), 1);
    EXPECT_EQ(page->first().toMap().value("title"), "later");
}

// The state filter groups states: querying 3 returns the orders in 3, 31 and 32, even when the
// state arrives as the text "32". Querying 31 itself gives nullopt, and state 4 is reached only
// through the unfiltered read.
TEST_F(ObjectDatabase, OrdersPageByState)
{
    launch();
    signIn("42");
    auto db = ZQBidDBManager::shareDBManager();
    ASSERT_FALSE(db->createOrUpdateWithArray({order("w", 1, 1), order("s", 2, 2), order("f3", 3, 3), order("f31", 31, 4),
                                 order("f32", "32", 5), order("other", 4, 6)},
                                ZQBidDBModelOrder));
    struct Case {
        qint64 state;
        QStringList ids;
    } cases[] = {{1, {"w"}}, {2, {"s"}}, {3, {"f32", "f31", "f3"}}};
    for (const Case &c : cases) EXPECT_EQ(ids(db->objectsForOrderModelWithState(c.state, 1, 10), "orderId"), c.ids) << c.state;
    EXPECT_EQ(db->objectsForOrderModelWithState(31, 1, 10), std::nullopt);
    EXPECT_EQ(db->objectsForOrderModelWithState(1, 0, 10), std::nullopt);
    // The unfiltered read returns all six orders, newest first by order time, whatever their
    // state.
    EXPECT_EQ(ids(db->objectsForModel(ZQBidDBModelOrder, 1, 10), "orderId"),
              (QStringList{"other", "f32", "f31", "f3", "s", "w"}));
}

// Notices and cost records come back with every field as text. The numbers sysType 2 and sysId 77
// become "2" and "77", and absent fields become empty texts. Bids, by contrast, come back exactly
// as they were written.
TEST_F(ObjectDatabase, NoticesAndCostRecordsComeBackAsTexts)
{
    launch();
    signIn("42");
    auto db = ZQBidDBManager::shareDBManager();
    ASSERT_FALSE(db->createOrUpdateWithArray({QVariantMap{{"sysId", "n1"}, {"title", "T"}, {"content", "C"}, {"time", timeText(5)},
                                             {"sysType", 2}, {"url", "https://example.test/n1"}},
                                 QVariantMap{{"sysId", 77}}},
                                ZQBidDBModelSysInfo));
    ASSERT_FALSE(db->createOrUpdateWithArray({QVariantMap{{"costId", "c1"}, {"costTime", timeText(7)}, {"title", "抢单"}, {"cost", "25.00"}}},
                                ZQBidDBModelCostRecord));

    // value() requires a page; the notice that has a time comes first and the one without a time
    // comes after it.
    const auto notices = db->objectsForModel(ZQBidDBModelSysInfo, 1, 10).value();
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0].toMap(), (QVariantMap{{"sysId", "n1"}, {"sysType", "2"}, {"content", "C"}, {"title", "T"},
                                               {"url", "https://example.test/n1"}, {"time", timeText(5)}}));
    // A notice without time, type or texts: every key still has a text.
    EXPECT_EQ(notices[1].toMap(), (QVariantMap{{"sysId", "77"}, {"sysType", "0"}, {"content", ""}, {"title", ""},
                                               {"url", ""}, {"time", ""}}));
    EXPECT_EQ(db->objectsForModel(ZQBidDBModelCostRecord, 1, 10)->value(0).toMap(),
              (QVariantMap{{"costId", "c1"}, {"costTime", timeText(7)}, {"title", "抢单"}, {"cost", "25.00"}}));
}

// A notice time is kept only if it is a real date and time in exactly the form yyyy-MM-dd HH:mm:ss
// with ASCII digits. Anything else is stored as an empty text: an impossible day, hour 24, a T
// separator, unpadded fields or full-width digits.
TEST_F(ObjectDatabase, TimeTextsOfTheServer)
{
    launch();
    signIn("42");
    auto db = ZQBidDBManager::shareDBManager();
    const struct {
        const char *text;
        const char *stored; // "" when the text is no time
    } cases[] = {
        {"2026-03-01 10:05:00", "2026-03-01 10:05:00"},
        {"1999-12-31 23:59:59", "1999-12-31 23:59:59"},
        {"2026-02-30 10:00:00", ""},
        {"2026-03-01 24:00:00", ""},
        {"2026-03-01T10:05:00", ""},
        {"2026-3-1 10:05:00", ""},
        {"２０２６-03-01 10:05:00", ""},
        {"", ""},
    };
    // Each case becomes a notice whose sysId is its index, so each result is matched to its case
    // whatever order the page returns.
    QVariantList rows;
    for (int i = 0; i < int(std::size(cases)); ++i)
        rows.append(QVariantMap{{"sysId", QString::number(i)}, {"time", QString::fromUtf8(cases[i].text)}});
    ASSERT_FALSE(db->createOrUpdateWithArray(rows, ZQBidDBModelSysInfo));
    QHash<QString, QString> stored;
    // A page size of 20 holds all eight cases in a single read.
    const QVariantList notices = db->objectsForModel(ZQBidDBModelSysInfo, 1, 20).value();
    for (const QVariant &row : notices)
        stored.insert(row.toMap().value("sysId").toString(), row.toMap().value("time").toString());
    for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_EQ(stored.value(QString::number(i)), cases[i].stored) << cases[i].text;
}

// deleteObjectForModel returns nothing and finishes later, so the test polls with waitFor until
// two rows remain. Deleting an absent id, or b1 under the unknown kind 9, removes nothing, so b3
// and b1 are left.
TEST_F(ObjectDatabase, DeletionRunsInTheBackground)
{
    launch();
    signIn("42");
    auto db = ZQBidDBManager::shareDBManager();
    ASSERT_FALSE(db->createOrUpdateWithArray({bid(1), bid(2), bid(3)}, ZQBidDBModelBid));
    db->deleteObjectForModel(ZQBidDBModelBid, "not-stored");
    db->deleteObjectForModel(ZQBidDBModelBid, "b2");
    db->deleteObjectForModel(9, "b1");
    ASSERT_TRUE(kit::test::waitFor([&] { return db->objectsForModel(ZQBidDBModelBid, 1, 10)->size() == 2; }));
    EXPECT_EQ(ids(db->objectsForModel(ZQBidDBModelBid, 1, 10), "bidId"), (QStringList{"b3", "b1"}));
}

// The database file follows the signed-in user. Before anyone signs in there is none and reads
// give nullopt. A and B each get their own file, so B starts with an empty table and A still finds
// b1 after switching back.
TEST_F(ObjectDatabase, EachUserHasAFileOfTheirOwn)
{
    launch();
    EXPECT_EQ(ZQBidDBManager::shareDBManager()->objectsForModel(ZQBidDBModelBid, 1, 10), std::nullopt); // nobody yet
    signIn("A");
    ASSERT_FALSE(ZQBidDBManager::shareDBManager()->createOrUpdateWithArray({bid(1)}, ZQBidDBModelBid));
    signIn("B");
    EXPECT_EQ(ZQBidDBManager::shareDBManager()->objectsForModel(ZQBidDBModelBid, 1, 10), QVariantList());
    ASSERT_FALSE(ZQBidDBManager::shareDBManager()->createOrUpdateWithArray({bid(2)}, ZQBidDBModelBid));
    signIn("A");
    EXPECT_EQ(ids(ZQBidDBManager::shareDBManager()->objectsForModel(ZQBidDBModelBid, 1, 10), "bidId"), QStringList{"b1"});
    // The file is the user id plus .sqlite in the documents folder; the files are 0600 and the
    // folder is 0700.
    EXPECT_EQ(ZQBidDBManager::shareDBManager()->databasePath(), kit::Paths::documents() + "/A.sqlite");
    EXPECT_EQ(kit::test::posixMode(kit::Paths::documents() + "/A.sqlite"), 0600);
    EXPECT_EQ(kit::test::posixMode(kit::Paths::documents() + "/B.sqlite"), 0600);
    EXPECT_EQ(kit::test::posixMode(kit::Paths::documents()), 0700);
}

// A write that cannot be kept (another process holds the file's write lock, or no database is
// open) says so to its caller, and nothing of it is written; reads go on while the lock is held.
TEST_F(ObjectDatabase, AWriteThatCannotBeKeptIsReported)
{
#if KIT_THREAD_SANITIZER
    // SQLite's calls are ignored by the sanitizer, but on this busy path it leaves its lock by
    // a tail call that the sanitizer puts in the store's own frame: a lock it never saw taken
    // is then reported as unlocked. The plain and the address-sanitized builds run this test.
    GTEST_SKIP() << "the thread sanitizer misplaces SQLite's unlock on the store's busy path";
#endif
    launch();
    auto db = ZQBidDBManager::shareDBManager();
    kit::Error error;
    // With no database open, a read fills the optional error with ZQBidDBErrorNotOpen, and a write
    // returns the same code with a non-empty message.
    EXPECT_EQ(db->objectsForModel(ZQBidDBModelBid, 1, 10, &error), std::nullopt);
    EXPECT_EQ(error.domain, ZQBidDBErrorDomain);
    EXPECT_EQ(error.code, ZQBidDBErrorNotOpen) << "nobody signed in yet: no database";
    const kit::Error notOpen = db->createOrUpdateWithArray({bid(1)}, ZQBidDBModelBid);
    EXPECT_EQ(notOpen.code, ZQBidDBErrorNotOpen);
    EXPECT_FALSE(notOpen.localizedDescription.isEmpty());

    signIn("42");
    ASSERT_FALSE(db->createOrUpdateWithArray({bid(1)}, ZQBidDBModelBid));
    // held() must be checked because taking the lock can fail, and why() gives the reason.
    kit::test::StoreWriteLock lock(db->databasePath());
    ASSERT_TRUE(lock.held()) << qPrintable(lock.why());
    // The whole batch fails with ZQBidDBErrorWriteFailed, a fixed user-facing message, and the
    // store's reason under "reason" mentioning the lock; neither b2 nor b3 is stored.
    const kit::Error busy = db->createOrUpdateWithArray({bid(2), bid(3)}, ZQBidDBModelBid);
    EXPECT_EQ(busy.domain, ZQBidDBErrorDomain);
    EXPECT_EQ(busy.code, ZQBidDBErrorWriteFailed);
    EXPECT_EQ(busy.localizedDescription, "数据保存失败，请稍后重试");
    EXPECT_TRUE(busy.userInfo.value("reason").toString().contains("locked")) << qPrintable(busy.userInfo.value("reason").toString());
    // The read succeeds under the lock and resets the error passed in, which the NotOpen read
    // earlier had set.
    EXPECT_EQ(ids(db->objectsForModel(ZQBidDBModelBid, 1, 10, &error), "bidId"), QStringList{"b1"}) << "nothing of it";
    EXPECT_FALSE(error);

    // After release, the same batch is written in full, so the refused attempt left nothing behind
    // that blocks a retry.
    lock.release();
    ASSERT_FALSE(db->createOrUpdateWithArray({bid(2), bid(3)}, ZQBidDBModelBid));
    EXPECT_EQ(ids(db->objectsForModel(ZQBidDBModelBid, 1, 10), "bidId"), (QStringList{"b3", "b2", "b1"}));
}
