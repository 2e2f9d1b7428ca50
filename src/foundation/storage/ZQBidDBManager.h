#pragma once

#include "kit/core/Service.h"
#include "kit/store/ObjectStore.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

// The errors of the per-user object database: code 1 no database is open, 2 a write failed
// (nothing of it was kept), 3 a read failed; userInfo "reason" holds the store's own words.
inline const QString ZQBidDBErrorDomain = QStringLiteral("ZQBidDBManager");
enum ZQBidDBErrorCode : qint64 {
    ZQBidDBErrorNotOpen = 1,
    ZQBidDBErrorWriteFailed = 2,
    ZQBidDBErrorReadFailed = 3,
};

// The record kinds of the per-user object database.
enum ZQBidDBModelType : qint64 {
    ZQBidDBModelBid = 0,
    ZQBidDBModelOrder = 1,
    ZQBidDBModelSysInfo = 2,
    ZQBidDBModelCostRecord = 3,
};

// The signed-in merchant's cache of bids, orders, system notices and consumption records,
// one database file per user (Documents/<userId>.sqlite), which the incremental lists page
// through newest first. Bids and orders keep the server's row as compact JSON text.
//
//   auto db = ZQBidDBManager::shareDBManager();
//   db->createOrUpdateWithArray(rows, ZQBidDBModelBid);            // one transaction
//   auto page = db->objectsForModel(ZQBidDBModelBid, 2, 10);       // rows 11-20, newest first
//   auto finished = db->objectsForOrderModelWithState(3, 1, 10);   // states 3, 31 and 32
//   db->deleteObjectForModel(ZQBidDBModelBid, bidId);              // on a background thread
//
// The setting manager configures and opens it at every preparation of the application.
// Pages read one after the other cost their size at any depth (the store seeks from the end of
// the page before). Queries and writes run on the main thread; deletions run on the store's
// worker and are seen by the queries that start after their commit.
//
// A write or a read that cannot be done says so (an error of ZQBidDBErrorDomain whose text can
// be shown): no database is open, or the file is busy (another process holds its write lock for
// longer than kit::ObjectStore::kBusyTimeoutMs) or broken. The lists then end their sync as a
// failure and keep their time stamps, so the rows come again with the next sync.
//
// One shared instance (a kit::Service: replace() puts another in its place, nullptr lets the
// next call make a new one).
class ZQBidDBManager : public kit::Service<ZQBidDBManager> {
public:
    ZQBidDBManager();
    ~ZQBidDBManager();
    ZQBidDBManager(const ZQBidDBManager &) = delete;
    ZQBidDBManager &operator=(const ZQBidDBManager &) = delete;

    static std::shared_ptr<ZQBidDBManager> shareDBManager() { return shared(); }

    // Selects the user's file for the next initDefault(); ignored for an id that is empty or
    // cannot name a file. Until a user is selected there is no database; after a sign-out the
    // last user's file stays selected until another user signs in.
    void dbConfigWithUser(const QString &userId);
    // The file of the user `userId` (null for an id that cannot name a file).
    static QString databasePathForUser(const QString &userId);
    // (Re)opens the selected file; without one, every operation does nothing.
    void initDefault();
    // The file initDefault() opens; null before any user was selected.
    QString databasePath() const { return databasePath_; }

    // Inserts the server rows or replaces the stored rows of the same id, in one transaction.
    // Rows without an id (and rows that are no dictionary) are skipped. The failure when the
    // rows could not be kept: no open database, or the write failed and nothing of it was
    // written. No rows, or a kind other than 0 to 3, store nothing and are no failure.
    kit::Error createOrUpdateWithArray(const QVariantList &rows, qint64 type);
    // Page `pageNum` (from 1) of `pageSize` rows of the kind, newest first (orders of every
    // state): the server's rows as they arrived for bids and orders, rebuilt dictionaries for
    // notices and cost records. An empty list past the end; nullopt for a page or size below
    // 1, an unknown kind, no open database or a failed read, with why in *error.
    std::optional<QVariantList> objectsForModel(qint64 type, qint64 pageNum, qint64 pageSize, kit::Error *error = nullptr);
    // The same for orders of state 1 (waiting), 2 (serving) or 3 (finished: 3, 31 and 32).
    std::optional<QVariantList> objectsForOrderModelWithState(qint64 state, qint64 pageNum, qint64 pageSize,
                                                              kit::Error *error = nullptr);
    // Deletes the row of that id on the background thread and returns at once.
    void deleteObjectForModel(qint64 type, const QString &primaryKey);

private:
    std::optional<QVariantList> searchResultArray(qint64 type, const QList<kit::StoreFilter> &filters, qint64 pageNum,
                                                  qint64 pageSize, kit::Error *error);

    QString databasePath_;
    std::shared_ptr<kit::ObjectStore> store_;
};

template <>
std::shared_ptr<ZQBidDBManager> kit::Service<ZQBidDBManager>::makeDefault();
