// The per-user database manager, the object store below it and hand-written SQLite, on the
// same rows: 10,000 rows written in one transaction, every page of 10 read back newest first,
// the last 100 pages of 100,000 rows read in order, and jumps to the last page.
//
//   taskset -c 2 bench_ObjectStoreBench --benchmark_min_time=1
//
// Targets: the store within 1.5x of hand-written SQLite; the manager, which takes the server's
// rows (time text, the whole row kept as JSON text), within 2x of the store per written row;
// a page costs its size, not its depth.

#include "BenchMain.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/Paths.h"
#include "kit/core/Values.h"
#include "kit/store/ObjectStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QVariantMap>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 10000;
constexpr int kDeepRows = 100000;
constexpr int kPage = 10;
constexpr int kDeepPages = 100;

const kit::RecordType kBids{"bids", "bidId",
                            {{"bidTime", kit::ColumnType::Date},
                             {"displayType", kit::ColumnType::Integer},
                             {"bidContent", kit::ColumnType::Text}},
                            "bidTime"};

const QDateTime kStart(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

// A bid as the server sends it, about the size of a real one.
QVariantMap serverRow(int i)
{
    return {{"bidId", QStringLiteral("bid-%1").arg(i, 6, 10, QChar('0'))},
            {"bidTime", kStart.addSecs(i * 7).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            {"displayType", 1 + i % 7},
            {"cateName", QStringLiteral("装修")},
            {"address", QStringLiteral("北京市朝阳区某某路%1号").arg(i)},
            {"budget", QString::number(1000 + i)},
            {"remark", QString(300, QChar('x'))}};
}

QVariantList serverRows(int count)
{
    QVariantList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) rows.append(serverRow(i));
    return rows;
}

const QVariantList &serverRows10k()
{
    static const QVariantList rows = serverRows(kRows);
    return rows;
}

// The same rows as the store keeps them: the date read, the whole row as JSON text.
const QList<QVariantMap> &records()
{
    static const QList<QVariantMap> out = [] {
        QList<QVariantMap> list;
        list.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            const QVariantMap row = serverRow(i);
            list << QVariantMap{{"bidId", row.value("bidId")},
                                {"bidTime", kStart.addSecs(i * 7)},
                                {"displayType", 1 + i % 7},
                                {"bidContent", QString::fromUtf8(kit::json::write(row))}};
        }
        return list;
    }();
    return out;
}

// A manager over a file of its own in a fresh folder.
struct Manager {
    QTemporaryDir dir;
    std::shared_ptr<ZQBidDBManager> db = std::make_shared<ZQBidDBManager>();
    Manager()
    {
        kit::Paths::setRoot(dir.path());
        db->dbConfigWithUser(QStringLiteral("bench"));
        db->initDefault();
    }
};

// ---- writes ---------------------------------------------------------------------------------

void ManagerUpsert10k(benchmark::State &state)
{
    const auto &rows = serverRows10k();
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<Manager>();
        state.ResumeTiming();
        if (manager->db->createOrUpdateWithArray(rows, ZQBidDBModelBid)) state.SkipWithError("not stored");
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void StoreUpsert10k(benchmark::State &state)
{
    const auto &data = records();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto store = kit::ObjectStore::open(dir.filePath("bench.sqlite"), {kBids});
        state.ResumeTiming();
        const kit::UpsertResult result = store->upsert("bids", data);
        benchmark::DoNotOptimize(result.written);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// ---- pages ----------------------------------------------------------------------------------

void ManagerPageThrough10k(benchmark::State &state)
{
    Manager manager;
    if (manager.db->createOrUpdateWithArray(serverRows10k(), ZQBidDBModelBid)) state.SkipWithError("not stored");
    for (auto _ : state) {
        qsizetype seen = 0;
        for (int page = 1; page <= kRows / kPage; ++page) seen += manager.db->objectsForModel(ZQBidDBModelBid, page, kPage)->size();
        if (seen != kRows) state.SkipWithError("rows missing");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void StorePageThrough10k(benchmark::State &state)
{
    QTemporaryDir dir;
    auto store = kit::ObjectStore::open(dir.filePath("bench.sqlite"), {kBids});
    store->upsert("bids", records());
    for (auto _ : state) {
        int seen = 0;
        for (int offset = 0; offset < kRows; offset += kPage) {
            const auto page = store->query("bids", {.limit = kPage, .offset = offset});
            seen += int(page.size());
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// 100,000 stored bids, filled once: that takes a while.
Manager *deepManager()
{
    static Manager deep;
    static const bool filled = !deep.db->createOrUpdateWithArray(serverRows(kDeepRows), ZQBidDBModelBid);
    return filled ? &deep : nullptr;
}

// The last 100 pages of 100,000 rows, read in order after the page before them.
void ManagerDeepPagesOf100k(benchmark::State &state)
{
    Manager *manager = deepManager();
    if (!manager) {
        state.SkipWithError("not stored");
        return;
    }
    const int first = kDeepRows / kPage - kDeepPages;
    for (auto _ : state) {
        state.PauseTiming();
        manager->db->objectsForModel(ZQBidDBModelBid, first, kPage);
        state.ResumeTiming();
        qsizetype seen = 0;
        for (int page = first + 1; page <= first + kDeepPages; ++page)
            seen += manager->db->objectsForModel(ZQBidDBModelBid, page, kPage)->size();
        if (seen != kDeepPages * kPage) state.SkipWithError("rows missing");
    }
    state.SetItemsProcessed(state.iterations() * kDeepPages); // items: pages
}

// Jumps between the first page and the last of 100,000 rows (asked by number, not in order):
// after the first jump a page should cost its size, not its depth (the store's worker finds the
// marks it seeks from meanwhile; the app's event loop takes them in between jumps). Arg 1: a
// row is written before each jump, so every jump is the first since a write, which must cost
// no more than its offset.
void ManagerJumpToTheLastPageOf100k(benchmark::State &state)
{
    Manager *manager = deepManager();
    if (!manager) {
        state.SkipWithError("not stored");
        return;
    }
    const bool writeBetween = state.range(0) != 0;
    const int last = kDeepRows / kPage;
    const QVariantList oldRow = serverRows(1); // rewritten with its own content: nothing moves
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        manager->db->objectsForModel(ZQBidDBModelBid, 1, kPage);
        if (writeBetween && manager->db->createOrUpdateWithArray(oldRow, ZQBidDBModelBid)) state.SkipWithError("not written");
        state.ResumeTiming();
        const auto page = manager->db->objectsForModel(ZQBidDBModelBid, last, kPage);
        if (!page || page->size() != kPage) state.SkipWithError("rows missing");
    }
    state.SetItemsProcessed(state.iterations()); // items: jumps
}

// ---- hand-written SQLite: same file settings, same table and index --------------------------

sqlite3 *openRaw(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE IF NOT EXISTS bids (bidId TEXT NOT NULL PRIMARY KEY, bidTime INTEGER, displayType INTEGER,"
                 " bidContent TEXT);"
                 "CREATE INDEX IF NOT EXISTS bids_by_time ON bids (bidTime DESC, bidId DESC);",
                 nullptr, nullptr, nullptr);
    return db;
}

void rawInsert(sqlite3 *db, const QList<QVariantMap> &data)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO bids (bidId, bidTime, displayType, bidContent) VALUES (?1, ?2, ?3, ?4)", -1, &s, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const QVariantMap &row : data) {
        const QByteArray id = row.value("bidId").toString().toUtf8();
        const QByteArray content = row.value("bidContent").toString().toUtf8();
        sqlite3_bind_text(s, 1, id.constData(), int(id.size()), SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, row.value("bidTime").toDateTime().toMSecsSinceEpoch());
        sqlite3_bind_int64(s, 3, row.value("displayType").toLongLong());
        sqlite3_bind_text(s, 4, content.constData(), int(content.size()), SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(s);
}

void RawSqliteInsert10k(benchmark::State &state)
{
    const auto &data = records();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3 *db = openRaw(dir.filePath("raw.sqlite"));
        state.ResumeTiming();
        rawInsert(db, data);
        state.PauseTiming();
        sqlite3_close_v2(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void RawSqlitePageThrough10k(benchmark::State &state)
{
    QTemporaryDir dir;
    sqlite3 *db = openRaw(dir.filePath("raw.sqlite"));
    rawInsert(db, records());
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT bidId, bidTime, displayType, bidContent FROM bids ORDER BY bidTime DESC, bidId DESC"
                       " LIMIT ?1 OFFSET ?2",
                       -1, &s, nullptr);
    for (auto _ : state) {
        int seen = 0;
        for (int offset = 0; offset < kRows; offset += kPage) {
            QList<QVariantMap> page;
            sqlite3_bind_int(s, 1, kPage);
            sqlite3_bind_int(s, 2, offset);
            while (sqlite3_step(s) == SQLITE_ROW) {
                QVariantMap row;
                row.insert("bidId", QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                                                      sqlite3_column_bytes(s, 0)));
                row.insert("bidTime", QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(s, 1), Qt::UTC));
                row.insert("displayType", qint64(sqlite3_column_int64(s, 2)));
                row.insert("bidContent", QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 3)),
                                                           sqlite3_column_bytes(s, 3)));
                page.append(std::move(row));
            }
            sqlite3_reset(s);
            seen += int(page.size());
        }
        benchmark::DoNotOptimize(seen);
    }
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(ManagerUpsert10k)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreUpsert10k)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSqliteInsert10k)->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerPageThrough10k)->Unit(benchmark::kMillisecond);
BENCHMARK(StorePageThrough10k)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSqlitePageThrough10k)->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerDeepPagesOf100k)->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerJumpToTheLastPageOf100k)->ArgName("write_between")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The store reports background work through the event loop.
int main(int argc, char **argv) { return runBenchmarksWithCoreApplication(argc, argv); }
