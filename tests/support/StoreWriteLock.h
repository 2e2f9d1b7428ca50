#pragma once

#include "kit/store/Sqlite.h"

#include <QString>

namespace kit::test {

// A second connection to a database file that holds its write lock (BEGIN IMMEDIATE) for the
// life of the object, as another process would: every write of another connection then fails
// once its busy time-out has passed (kit::ObjectStore::kBusyTimeoutMs); reads go on.
//
//   kit::test::StoreWriteLock lock(ZQBidDBManager::shareDBManager()->databasePath());
//   ASSERT_TRUE(lock.held()) << qPrintable(lock.why());
//   …                  // writes fail
//   lock.release();    // writes go through again
class StoreWriteLock {
public:
    explicit StoreWriteLock(const QString &path)
    {
        const sqlite::Functions *api = sqlite::functions(&why_);
        if (!api) return;
        api_ = api;
        if (api->sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            why_ = QString::fromUtf8(api->sqlite3_errmsg(db_));
            return;
        }
        char *message = nullptr;
        held_ = api->sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &message) == SQLITE_OK;
        if (!held_) why_ = QString::fromUtf8(message ? message : "BEGIN IMMEDIATE failed");
        api->sqlite3_free(message);
    }
    ~StoreWriteLock()
    {
        release();
        if (api_ && db_) api_->sqlite3_close_v2(db_);
    }
    StoreWriteLock(const StoreWriteLock &) = delete;
    StoreWriteLock &operator=(const StoreWriteLock &) = delete;

    bool held() const { return held_; }
    QString why() const { return why_; }
    void release()
    {
        if (!held_) return;
        api_->sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        held_ = false;
    }

private:
    const sqlite::Functions *api_ = nullptr;
    sqlite3 *db_ = nullptr;
    bool held_ = false;
    QString why_;
};

} // namespace kit::test
