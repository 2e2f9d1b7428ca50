// The object store against hand-written SQLite on the same rows: 10,000 rows written in one
// transaction, and every page of 10 read back newest first. The store should stay within
// 1.5x of the hand-written code.
//
//   build/bench/bench_ObjectStoreBench --benchmark_min_time=1

#include "kit/store/ObjectStore.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QVariantMap>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 10000;
constexpr int kPage = 10;

const kit::RecordType kBids{"bids", "bidId",
                            {{"bidTime", kit::ColumnType::Date},
                             {"displayType", kit::ColumnType::Integer},
                             {"bidContent", kit::ColumnType::Text}},
                            "bidTime"};

const QList<QVariantMap> &rows()
{
    static const QList<QVariantMap> rows = [] {
        QList<QVariantMap> out;
        out.reserve(kRows);
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < kRows; ++i) {
            const QString id = QStringLiteral("bid-%1").arg(i, 6, 10, QChar('0'));
            // About the size of a server row kept as pretty JSON text.
            const QString content = QStringLiteral("{\n    \"bidId\" : \"%1\",\n    \"cateName\" : \"装修\",\n"
                                                   "    \"address\" : \"北京市朝阳区某某路%2号\",\n    \"budget\" : \"%3\",\n"
                                                   "    \"remark\" : \"%4\"\n}")
                                        .arg(id)
                                        .arg(i)
                                        .arg(1000 + i)
                                        .arg(QString(300, QChar('x')));
            out << QVariantMap{{"bidId", id}, {"bidTime", start.addSecs(i * 7)}, {"displayType", 1 + i % 7}, {"bidContent", content}};
        }
        return out;
    }();
    return rows;
}

// ---- the store ------------------------------------------------------------------------------

void StoreUpsert10k(benchmark::State &state)
{
    const auto &data = rows();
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

void StorePageThrough10k(benchmark::State &state)
{
    QTemporaryDir dir;
    auto store = kit::ObjectStore::open(dir.filePath("bench.sqlite"), {kBids});
    store->upsert("bids", rows());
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
    const auto &data = rows();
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
    rawInsert(db, rows());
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

BENCHMARK(StoreUpsert10k)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSqliteInsert10k)->Unit(benchmark::kMillisecond);
BENCHMARK(StorePageThrough10k)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSqlitePageThrough10k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
