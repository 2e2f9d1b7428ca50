/*
 * Tests how ObjectStore keeps typed records in a SQLite file declared by two record types, bids
 * and orders. Each test opens a fresh store, writes rows with upsert(), and reads them back with
 * query() and count(). Pages come newest first by the sort column, with the key breaking ties and
 * undated rows last; a page must equal the slice of the whole list that its offset names.
 * removeInBackground() runs on a worker in queue order, and the tests wait for its callback before
 * reading.
 */
#include "kit/store/ObjectStore.h"
#include "support/ProcessEvents.h"
#include "support/TempRoot.h"

#include <QDateTime>
#include <functional>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kit;

namespace {

// The arguments are the table name, the primary key, the typed columns and the sort column, as the
// declaration test below changes them.
const RecordType kBids{"bids", "bidId",
                       {{"bidTime", ColumnType::Date}, {"displayType", ColumnType::Integer}, {"bidContent", ColumnType::Text}},
                       "bidTime"};
const RecordType kOrders{"orders", "orderId",
                         {{"orderTime", ColumnType::Date},
                          {"displayType", ColumnType::Integer},
                          {"orderState", ColumnType::Integer},
                          {"orderContent", ColumnType::Text}},
                         "orderTime"};

// Each minute is sixty seconds after the base, in UTC, so a larger `minutes` sorts earlier in a
// newest-first page. Negative values give times before the base; -5 moves a row below every other
// dated row.
QDateTime at(int minutes) { return QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(minutes * 60); }

// A complete bid with displayType 1; content defaults to an empty string.
QVariantMap bid(const QVariant &id, int minutes, const QString &content = QString())
{
    return {{"bidId", id}, {"bidTime", at(minutes)}, {"displayType", 1}, {"bidContent", content}};
}

// Keys come out as text in the order the query returned them. A row without the key gives an empty
// entry.
QStringList keys(const QList<QVariantMap> &rows, const QString &key = "bidId")
{
    QStringList out;
    for (const QVariantMap &r : rows) out << r.value(key).toString();
    return out;
}

class ObjectStoreTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp ends the test before its body runs if the file cannot be opened, printing
    // the store's message.
    void SetUp() override
    {
        Error error;
        store = ObjectStore::open(root.file("Documents/42.sqlite"), {kBids, kOrders}, &error);
        ASSERT_TRUE(store) << error.localizedDescription.toStdString();
    }

    test::TempRoot root;
    std::shared_ptr<ObjectStore> store;
};

} // namespace

TEST_F(ObjectStoreTest, UpsertKeepsOneRowWithTheLaterContentAndSkipsRowsWithoutKey)
{
    ASSERT_EQ(store->upsert("bids", {{{"bidId", "b1"}, {"bidTime", at(1)}, {"displayType", "3F"}, {"bidContent", "old"}}}).written, 1);
    // Three of the six rows have no usable key (absent, null, empty) and are skipped, not failed.
    // b1 is rewritten in place rather than added a second time.
    const UpsertResult second = store->upsert("bids", {
        {{"bidId", "b1"}, {"bidTime", at(2)}, {"displayType", 5}},          // no content: the column empties
        {{"bidTime", at(3)}},                                                 // no key
        {{"bidId", QVariant::fromValue(nullptr)}},                             // null key
        {{"bidId", ""}},                                                      // empty key
        bid(123, 4, "numeric id"),                                            // a number serves as text
        bid("x'); DROP TABLE bids; --", 5, "text stays text"),
    });
    EXPECT_EQ(second.written, 3);
    EXPECT_EQ(second.skipped, 3);
    EXPECT_FALSE(second.error.isSet());

    const QList<QVariantMap> rows = store->query("bids");
    // Newest first: the SQL-looking key is at(5), 123 is at(4), and b1 is at(2) from its rewrite.
    EXPECT_EQ(keys(rows), (QStringList{"x'); DROP TABLE bids; --", "123", "b1"}));
    const QVariantMap b1 = rows.value(2);
    EXPECT_EQ(b1.value("bidTime").toDateTime(), at(2));
    EXPECT_EQ(b1.value("bidTime").toDateTime().timeSpec(), Qt::UTC);
    // Integer columns read back as qint64, so the comparison needs that exact type.
    EXPECT_EQ(b1.value("displayType"), QVariant(qint64(5)));
    // The column the rewrite left out became null, and a query leaves null columns out of the map.
    EXPECT_FALSE(b1.contains("bidContent"));
    EXPECT_EQ(store->count("bids"), 3);

    // The first write read "3F" as the integer 3.
    store->upsert("bids", {{{"bidId", "b9"}, {"bidTime", at(0)}, {"displayType", "3F"}}});
    EXPECT_EQ(store->query("bids", {.filters = {{"bidId", {"b9"}}}}).value(0).value("displayType"), QVariant(qint64(3)));
}

TEST_F(ObjectStoreTest, PagesAreNewestFirstWithTheKeyBreakingTies)
{
    QList<QVariantMap> rows;
    // Zero padding to two digits makes the key text sort in numeric order, so b09 comes before
    // b10.
    for (int i = 0; i < 15; ++i) rows << bid(QStringLiteral("b%1").arg(i, 2, 10, QChar('0')), i);
    rows << bid("t-a", 20) << bid("t-b", 20) << QVariantMap{{"bidId", "undated"}};
    // 15 numbered rows, two tied at minute 20, and one undated row give 18.
    ASSERT_EQ(store->upsert("bids", rows).written, 18);

    const auto page1 = store->query("bids", {.limit = 10, .offset = 0});
    const auto page2 = store->query("bids", {.limit = 10, .offset = 10});
    const auto page3 = store->query("bids", {.limit = 10, .offset = 20});
    // The tie at minute 20 is broken by key, descending, so t-b comes before t-a. The undated row
    // closes the second page.
    EXPECT_EQ(keys(page1), (QStringList{"t-b", "t-a", "b14", "b13", "b12", "b11", "b10", "b09", "b08", "b07"}));
    EXPECT_EQ(keys(page2), (QStringList{"b06", "b05", "b04", "b03", "b02", "b01", "b00", "undated"}));
    EXPECT_TRUE(page3.isEmpty());
}

TEST_F(ObjectStoreTest, PagesReadInOrderMatchPagesReadByOffset)
{
    // Dated rows with ties, then undated ones, and orders in several states.
    QList<QVariantMap> rows;
    // i / 3 puts three rows on each minute. The 47 rows cover minutes 0 to 15, and minute 15 holds
    // only b45 and b46.
    for (int i = 0; i < 47; ++i) rows << bid(QStringLiteral("b%1").arg(i, 2, 10, QChar('0')), i / 3);
    for (int i = 0; i < 8; ++i) rows << QVariantMap{{"bidId", QStringLiteral("u%1").arg(i)}};
    ASSERT_EQ(store->upsert("bids", rows).written, 55);
    QList<QVariantMap> orders;
    for (int i = 0; i < 40; ++i)
        orders << QVariantMap{{"orderId", QStringLiteral("o%1").arg(i, 2, 10, QChar('0'))}, {"orderTime", at(i % 13)}, {"orderState", i % 4}};
    ASSERT_EQ(store->upsert("orders", orders).written, 40);

    // Reads every page of `limit` in order; `between` runs after the page at `at`. Each page must
    // be the slice of the whole list (as it is then) that the offset names.
    auto pageThrough = [&](const QString &type, const QList<StoreFilter> &filters, int limit, int at,
                           const std::function<void()> &between) {
        const QString key = type == "bids" ? "bidId" : "orderId";
        for (int offset = 0, page = 0;; offset += limit, ++page) {
            // The whole list is read again before each page, so a write made between pages shifts
            // the slice the next offset must name.
            const QStringList whole = keys(store->query(type, {.filters = filters}), key);
            const auto got = store->query(type, {.filters = filters, .limit = limit, .offset = offset});
            EXPECT_EQ(keys(got, key), whole.mid(offset, limit)) << type.toStdString() << " page " << page;
            // Reading stops at the first empty page, after it too has been checked against the
            // slice.
            if (got.isEmpty()) return;
            if (page == at && between) between();
        }
    };
    const struct {
        const char *name;
        QString type;
        QList<StoreFilter> filters;
        int limit;
        std::function<void()> between;
    } cases[] = {
        {"in order", "bids", {}, 10, {}},
        {"pages of 4 across the undated rows", "bids", {}, 4, {}},
        {"filtered", "orders", {{"orderState", {1, 3}}}, 3, {}},
        {"a newer row written between pages", "bids", {}, 10, [&] { store->upsert("bids", {bid("new", 100)}); }},
        {"a row of an earlier page deleted between pages", "bids", {}, 10,
         [&] {
             // b45 is on page 0 (minute 15, after b46), so this deletion moves every later row up
             // by one.
             bool done = false;
             store->removeInBackground("bids", "b45", [&](bool, const Error &) { done = true; });
             ASSERT_TRUE(test::waitFor([&] { return done; }));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pageThrough(c.type, c.filters, c.limit, 1, c.between);
    }
}

TEST_F(ObjectStoreTest, PagesJumpedToFarDownAreThePagesTheirOffsetNames)
{
    // Some 1,300 rows: dated ones with long runs of equal dates, undated ones at the end, and a
    // filtered order over them. Every page jumped to (not read in order) must be the slice of
    // the whole list that its offset names, before and after writes that move the rows.
    QList<QVariantMap> rows;
    // i / 50 gives 24 runs of 50 equal dates. Every third row has empty content.
    for (int i = 0; i < 1200; ++i) rows << bid(QStringLiteral("b%1").arg(i, 4, 10, QChar('0')), i / 50, i % 3 ? "x" : "");
    // These undated rows alternate displayType 0 and 1, so the `odd` filter keeps 1200 dated rows
    // plus 50 undated ones.
    for (int i = 0; i < 100; ++i) rows << QVariantMap{{"bidId", QStringLiteral("u%1").arg(i, 3, 10, QChar('0'))}, {"displayType", i % 2}};
    ASSERT_EQ(store->upsert("bids", rows).written, 1300);

    const QList<StoreFilter> odd{{"displayType", {1}}};
    // The worker runs in order: once this no-op is reported, the marks it found before are in.
    auto marksIn = [&] {
        bool reported = false;
        // No row has this key, so the removal changes nothing and serves only to wait for the
        // worker.
        store->removeInBackground("bids", "no such row", [&](bool, const Error &) { reported = true; });
        ASSERT_TRUE(test::waitFor([&] { return reported; }));
    };
    auto jumps = [&](const char *when) {
        SCOPED_TRACE(when);
        for (const QList<StoreFilter> &filters : {QList<StoreFilter>{}, odd}) {
            const QStringList whole = keys(store->query("bids", {.filters = filters}));
            // By their offsets while the worker looks for the marks, then from the marks.
            for (const char *way : {"by offset", "from the marks"}) {
                // Offsets at or past the end (1300, 1400, 5000 unfiltered) must give an empty
                // page, just as mid() does on the whole list.
                for (int offset : {1290, 256, 700, 255, 511, 512, 1199, 1205, 20, 1000, 1400, 5000, 1300}) {
                    const auto got = store->query("bids", {.filters = filters, .limit = 10, .offset = offset});
                    EXPECT_EQ(keys(got), whole.mid(offset, 10))
                        << way << ", offset " << offset << (filters.isEmpty() ? "" : " filtered");
                }
                marksIn();
            }
        }
    };
    jumps("as written");
    QList<QVariantMap> moved; // a newer row at the top, a row moved down, one gone
    // b-new goes to the top. b0600 drops below every dated row but stays above the undated ones.
    moved << bid("b-new", 1000) << bid("b0600", -5);
    ASSERT_EQ(store->upsert("bids", moved).written, 2);
    bool done = false;
    store->removeInBackground("bids", "b0010", [&](bool, const Error &) { done = true; });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    jumps("after writes");
}

TEST_F(ObjectStoreTest, FiltersByEqualityOrMembership)
{
    QList<QVariantMap> rows;
    // o1 and o5 share state 2, and the finished states 3, 31 and 32 are on o2, o3 and o4.
    const QList<int> states = {1, 2, 3, 31, 32, 2};
    for (int i = 0; i < states.size(); ++i)
        rows << QVariantMap{{"orderId", QStringLiteral("o%1").arg(i)}, {"orderTime", at(i)}, {"orderState", states[i]}};
    ASSERT_EQ(store->upsert("orders", rows).written, 6);

    struct Case {
        const char *name;
        QList<StoreFilter> filters;
        QStringList expected;
    };
    // Results are newest first, so o4 comes before o2. A state given as the text "2" still matches
    // the integer column. An empty value list matches no row.
    const QList<Case> cases = {
        {"finished states", {{"orderState", {3, 31, 32}}}, {"o4", "o3", "o2"}},
        {"one state given as text", {{"orderState", {"2"}}}, {"o5", "o1"}},
        {"two filters", {{"orderState", {2}}, {"orderId", {"o1", "o9"}}}, {"o1"}},
        {"no value matches nothing", {{"orderState", {}}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        EXPECT_EQ(keys(store->query("orders", {.filters = c.filters}, &error), "orderId"), c.expected);
        EXPECT_FALSE(error.isSet());
        // count() with the same filters must agree with the number of rows query() returns.
        EXPECT_EQ(store->count("orders", c.filters), c.expected.size());
    }

    Error error;
    // A filter on a column name that is not an identifier gives an empty result and sets the
    // error, as does an unknown type.
    EXPECT_TRUE(store->query("orders", {.filters = {{"state; --", {1}}}}, &error).isEmpty());
    EXPECT_TRUE(error.isSet());
    EXPECT_TRUE(store->query("nothing", {}, &error).isEmpty());
    EXPECT_TRUE(error.isSet());
}

TEST_F(ObjectStoreTest, BackgroundDeletionIsSeenByTheNextQuery)
{
    ASSERT_EQ(store->upsert("bids", {bid("b1", 1), bid("b2", 2), bid("b3", 3)}).written, 3);
    // A page read before the deletion leaves no read transaction open behind it.
    ASSERT_EQ(store->query("bids", {.limit = 2}).size(), 2);

    QList<bool> outcomes;
    auto done = [&](bool removed, const Error &error) {
        EXPECT_FALSE(error.isSet());
        outcomes << removed;
    };
    store->removeInBackground("bids", "b2", done);
    store->removeInBackground("bids", "not-stored", done);
    ASSERT_TRUE(test::waitFor([&] { return outcomes.size() == 2; }));
    // Callbacks arrive in the order the deletions were queued. An absent key reports false without
    // an error.
    EXPECT_EQ(outcomes, (QList<bool>{true, false}));
    EXPECT_EQ(keys(store->query("bids")), (QStringList{"b3", "b1"}));

    // Deletions still queued when the store closes are carried out first.
    store->removeInBackground("bids", "b1");
    const QString path = store->path();
    // Resetting the only reference closes the store; the reopened one must no longer hold b1.
    store.reset();
    store = ObjectStore::open(path, {kBids, kOrders});
    ASSERT_TRUE(store);
    EXPECT_EQ(keys(store->query("bids")), QStringList{"b3"});
}

TEST_F(ObjectStoreTest, TenThousandRowsInOneCall)
{
    QList<QVariantMap> rows;
    rows.reserve(10000);
    // 10,000 rows of 400 characters each go in through a single upsert call.
    const QString content = QString(400, QChar('x'));
    for (int i = 0; i < 10000; ++i) rows << bid(QStringLiteral("b%1").arg(i, 5, 10, QChar('0')), i, content);
    const UpsertResult result = store->upsert("bids", rows);
    EXPECT_EQ(result.written, 10000);
    EXPECT_EQ(store->count("bids"), 10000);
    // The last three rows of the newest-first order are the oldest ones.
    EXPECT_EQ(keys(store->query("bids", {.limit = 3, .offset = 9997})), (QStringList{"b00002", "b00001", "b00000"}));
}

TEST_F(ObjectStoreTest, FilesArePrivateAndOlderFilesGainNewColumns)
{
    ASSERT_EQ(store->upsert("bids", {bid("b1", 1, "kept")}).written, 1);
    const QString path = store->path();
    // The database file and its write-ahead log are readable only by the owner, and so is their
    // directory.
    EXPECT_EQ(test::posixMode(path), 0600);
    EXPECT_EQ(test::posixMode(path + "-wal"), 0600);
    EXPECT_EQ(test::posixMode(QFileInfo(path).path()), 0700);
    store.reset();

    RecordType grown = kBids;
    // Reopening the existing file with an extra column must add that column to the stored table.
    grown.columns.append({"grabbed", ColumnType::Integer});
    store = ObjectStore::open(path, {grown});
    ASSERT_TRUE(store);
    ASSERT_EQ(store->upsert("bids", {{{"bidId", "b2"}, {"bidTime", at(2)}, {"grabbed", 1}}}).written, 1);
    const auto rows = store->query("bids");
    ASSERT_EQ(rows.size(), 2);
    // rows[0] is b2, since at(2) is newer than at(1). The old row keeps its content and has no
    // value in the new column.
    EXPECT_EQ(rows[0].value("grabbed"), QVariant(qint64(1)));
    EXPECT_EQ(rows[1].value("bidContent").toString(), "kept");
    EXPECT_FALSE(rows[1].contains("grabbed"));
}

TEST_F(ObjectStoreTest, RefusesDeclarationsWithNamesThatAreNoIdentifiers)
{
    // Each case copies kBids and changes one part of it.
    auto with = [](auto change) {
        RecordType t = kBids;
        change(t);
        return t;
    };
    struct Case {
        const char *name;
        RecordType type;
    };
    const QList<Case> cases = {
        {"table name with SQL", with([](RecordType &t) { t.name = "bids; DROP TABLE orders"; })},
        {"quote in a column", with([](RecordType &t) { t.columns[0].name = "bid\"Time"; })},
        {"reserved prefix", with([](RecordType &t) { t.name = "sqlite_master"; })},
        {"leading digit", with([](RecordType &t) { t.primaryKey = "1id"; })},
        {"sort on a text column", with([](RecordType &t) { t.sortColumn = "bidContent"; })},
        {"duplicate column", with([](RecordType &t) { t.columns.append({"BIDTIME", ColumnType::Text}); })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        EXPECT_FALSE(ObjectStore::open(root.file("Documents/other.sqlite"), {c.type}, &error));
        EXPECT_TRUE(error.isSet());
    }
    Error error;
    // Declaring the same type twice in one open is refused as well.
    EXPECT_FALSE(ObjectStore::open(root.file("Documents/dup.sqlite"), {kBids, kBids}, &error));
    EXPECT_TRUE(error.isSet());
}
