#pragma once

#include "kit/core/Error.h"
#include "kit/store/RecordType.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace kit {

// A filter of a query: the column equals the one value, or is one of several (IN). No value
// matches nothing. Values are read as the column's type ("2" matches 2 in an Integer column).
struct StoreFilter {
    QString column{};
    QVariantList values{};
    bool operator==(const StoreFilter &) const = default;
};

// Rows come back sorted by the record type's date column, newest first, then by primary key
// (descending) among equal dates; rows without a date come last. limit < 0 takes all.
//
// Pages read in order (the same filters and limit, each offset where the last page ended, no
// write in between) are read by seeking from the last row of the page before, so a page costs
// its size at any depth. A page asked by a deeper offset (256 rows or more) seeks too, from
// marks of the order (every 256th row's place) and a few steps, once the marks are there: the
// first such page after a change asks the store's worker to walk the order for them, and is
// read by its offset meanwhile, so no page costs more than its offset does and every later one
// costs its size. Shallower pages are read by their offset. The rows and their order are the
// same whichever way a page is read.
struct StoreQuery {
    QList<StoreFilter> filters{};
    int limit = -1;
    int offset = 0;
};

struct UpsertResult {
    int written = 0;
    int skipped = 0; // rows without a usable primary key
    Error error{};   // set when the transaction failed (then nothing was written)
};

// Records of declared types in one SQLite file (WAL journal, files of mode 0600 in a 0700
// folder). Values only ever reach SQL as bound parameters; names come only from the declared
// types, checked as identifiers.
//
//   auto store = kit::ObjectStore::open(dir + "/42.sqlite", {bids, orders}, &error);
//   store->upsert("bids", rows);                        // one transaction
//   auto page = store->query("bids", {.limit = 10, .offset = 10}); // page 2, newest first
//   store->removeInBackground("bids", "b-17");          // worker thread, own connection
//
// A row is a dictionary of column name -> value (other keys are ignored); an upsert replaces
// every column of an existing row with the same key (a column missing from the dictionary
// becomes empty), so the dictionary is the whole record. A Text column takes a QByteArray as
// UTF-8 text as it is. Rows come back as dictionaries of the same names without the empty
// columns.
//
// open/upsert/query/count run on the thread that opened the store (the main thread) with its
// connection; removeInBackground runs on the store's worker with a second connection, and its
// commit is seen by every query that starts after it.
//
// A connection waits at most kBusyTimeoutMs for the write lock of another (another process, or
// the store's own worker); past that the write fails with SQLITE_BUSY in UpsertResult::error and
// nothing of it is written. So the main thread never waits longer than that on a busy file.
class ObjectStore : public std::enable_shared_from_this<ObjectStore> {
public:
    static constexpr int kBusyTimeoutMs = 100;

    static std::shared_ptr<ObjectStore> open(const QString &path, const QList<RecordType> &types, Error *error = nullptr);
    ~ObjectStore(); // finishes the queued background work first
    ObjectStore(const ObjectStore &) = delete;
    ObjectStore &operator=(const ObjectStore &) = delete;

    QString path() const;
    const RecordType *recordType(const QString &name) const;

    UpsertResult upsert(const QString &type, const QList<QVariantMap> &rows);
    QList<QVariantMap> query(const QString &type, const StoreQuery &query = {}, Error *error = nullptr);
    qint64 count(const QString &type, const QList<StoreFilter> &filters = {}, Error *error = nullptr);

    // Deletes the row with this key on the worker and returns at once. `done` (optional) runs
    // on the main thread afterwards with whether a row was deleted; not called once the store
    // is gone. An unknown key deletes nothing.
    void removeInBackground(const QString &type, const QString &key,
                            std::function<void(bool removed, const Error &error)> done = {});

private:
    ObjectStore();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kit
