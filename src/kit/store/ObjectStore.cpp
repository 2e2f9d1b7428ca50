#include "kit/store/ObjectStore.h"

#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Guard.h"
#include "kit/core/Paths.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/core/Values.h"
#include "kit/store/Sqlite.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace kit {

namespace {

const QString kDomain = QStringLiteral("kit.store");

// SQLite's functions: a connection is only made once they are loaded (Connection::open).
const sqlite::Functions &api() { return *sqlite::functions(); }

Error storeError(sqlite3 *db, int code, const QString &what)
{
    const QString message = db ? QString::fromUtf8(api().sqlite3_errmsg(db)) : QString::fromUtf8(api().sqlite3_errstr(code));
    return Error{kDomain, code, what + QStringLiteral(": ") + message, {}};
}

Error usageError(const QString &message) { return Error{kDomain, SQLITE_MISUSE, message, {}}; }

QByteArray quoted(const QString &identifier) { return '"' + identifier.toUtf8() + '"'; }

const char *sqlType(ColumnType type)
{
    switch (type) {
    case ColumnType::Text: return "TEXT";
    case ColumnType::Integer: return "INTEGER";
    case ColumnType::Real: return "REAL";
    case ColumnType::Date: return "INTEGER";
    }
    return "";
}

// The primary key of a row as text, or null when the row has none that can serve.
QString keyText(const QVariant &v)
{
    if (isEmptyValue(v) || isDictionary(v) || isList(v)) return {};
    return isString(v) ? v.toString() : describe(v);
}

// Owns a connection used by one thread at a time, and its prepared statements.
class Connection {
public:
    ~Connection() { close(); }

    Error open(const QString &path)
    {
        if (QString why; !sqlite::functions(&why)) return Error{kDomain, SQLITE_CANTOPEN, QStringLiteral("open: ") + why, {}};
        const int rc = api().sqlite3_open_v2(path.toUtf8().constData(), &db_,
                                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            Error e = storeError(db_, rc, QStringLiteral("open"));
            close();
            return e;
        }
        // Another connection's write lock is waited for only briefly: the main thread's
        // connection must never stall the window, so a write that meets a longer one fails
        // (SQLITE_BUSY) and its caller hears it. Our own writes hold the lock for milliseconds.
        api().sqlite3_busy_timeout(db_, ObjectStore::kBusyTimeoutMs);
        return exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    }

    void close()
    {
        for (sqlite3_stmt *s : std::as_const(statements_)) api().sqlite3_finalize(s);
        statements_.clear();
        if (db_) api().sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    Error exec(const QByteArray &sql)
    {
        // The failure's text is the connection's (no copy of it to free: SQLite's allocator takes
        // and leaves its own lock, which a thread-sanitized run would then see left by us).
        const int rc = api().sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return Error{};
        return Error{kDomain, rc, QString::fromUtf8(api().sqlite3_errmsg(db_)), {}};
    }

    // A cached prepared statement (reset and unbound), or null with *error set.
    sqlite3_stmt *statement(const QByteArray &sql, Error *error)
    {
        if (sqlite3_stmt *s = statements_.value(sql)) return s;
        sqlite3_stmt *s = nullptr;
        const int rc = api().sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc != SQLITE_OK) {
            if (error) *error = storeError(db_, rc, QStringLiteral("prepare"));
            return nullptr;
        }
        statements_.insert(sql, s);
        return s;
    }

    sqlite3 *db() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
    QHash<QByteArray, sqlite3_stmt *> statements_;
};

// Resets a statement when leaving a scope, so that no read transaction stays open.
struct StatementReset {
    sqlite3_stmt *s;
    ~StatementReset()
    {
        if (s) {
            api().sqlite3_reset(s);
            api().sqlite3_clear_bindings(s);
        }
    }
};

// Binds a value as the column's type. Texts are bound from `keep`, which outlives the step.
void bindValue(sqlite3_stmt *s, int index, ColumnType type, const QVariant &v, QList<QByteArray> &keep)
{
    if (!v.isValid() || isNull(v)) {
        api().sqlite3_bind_null(s, index);
        return;
    }
    switch (type) {
    case ColumnType::Text: {
        if (v.typeId() == QMetaType::QByteArray) keep.append(v.toByteArray());
        else keep.append(isString(v) ? v.toString().toUtf8() : describe(v).toUtf8());
        const QByteArray &bytes = keep.constLast();
        api().sqlite3_bind_text(s, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        return;
    }
    case ColumnType::Integer: api().sqlite3_bind_int64(s, index, integerValue(v)); return;
    case ColumnType::Real: api().sqlite3_bind_double(s, index, doubleValue(v)); return;
    case ColumnType::Date: {
        const QDateTime date = v.toDateTime();
        if (v.typeId() == QMetaType::QDateTime && date.isValid()) api().sqlite3_bind_int64(s, index, date.toMSecsSinceEpoch());
        else api().sqlite3_bind_null(s, index);
        return;
    }
    }
}

QVariant columnValue(sqlite3_stmt *s, int index, ColumnType type)
{
    switch (api().sqlite3_column_type(s, index)) {
    case SQLITE_NULL: return {};
    default: break;
    }
    switch (type) {
    case ColumnType::Text:
        return QString::fromUtf8(reinterpret_cast<const char *>(api().sqlite3_column_text(s, index)), api().sqlite3_column_bytes(s, index));
    case ColumnType::Integer: return QVariant(qint64(api().sqlite3_column_int64(s, index)));
    case ColumnType::Real: return api().sqlite3_column_double(s, index);
    case ColumnType::Date: return QDateTime::fromMSecsSinceEpoch(api().sqlite3_column_int64(s, index), Qt::UTC);
    }
    return {};
}

// Creates the database file with mode 0600 before SQLite opens it; SQLite gives its -wal and
// -shm files the mode of the database file.
bool preparePrivateFile(const QString &path)
{
    const QFileInfo info(path);
    if (!Paths::makePrivateDir(info.absolutePath())) return false;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return Paths::makePrivateFile(path);
}

} // namespace

// ---------------------------------------------------------------------------------------------

struct ObjectStore::Impl {
    QString path;
    QList<RecordType> types;
    Connection main;
    QHash<QString, QByteArray> upsertSql;
    QHash<QString, QByteArray> selectColumns;

    // Where the last pages of recent queries ended, so that the next page in order can seek
    // from there. Valid while the file is unchanged: no upsert here (`writes`) and no commit of
    // another connection (SQLite's data_version of the main connection).
    struct PageEnd {
        QString type;
        QList<StoreFilter> filters;
        int limit = 0;
        int nextOffset = 0;
        std::optional<qint64> lastSort; // nullopt: the last row had no date
        QString lastKey;
        qint64 writes = 0;
        qint64 dataVersion = 0;
    };
    static constexpr int kPageEnds = 8;
    QList<PageEnd> pageEnds; // most recent first
    qint64 writes = 0;

    // A row's place in the order: its date (nullopt: none) and key.
    struct RowPlace {
        std::optional<qint64> sort;
        QString key;
    };
    // Where a page asked by its offset starts without stepping over every row before it: the
    // place of every kMarkEvery-th row of a query's order (marks[i]: the row at position
    // (i + 1) · kMarkEvery − 1). A page far down then seeks from the mark before it and steps
    // fewer than kMarkEvery rows. The store's worker finds them in one walk of the order,
    // asked by the first page far down after a change: that page (and any other before the
    // marks are in) is read by its offset, as it would be without marks, so no page costs more
    // than its offset does. Valid while the file is unchanged, as the page ends are.
    static constexpr int kMarkEvery = 256;
    struct Marks {
        QString type;
        QList<StoreFilter> filters;
        QList<RowPlace> marks; // the whole order's
        bool ready = false;    // false while the worker finds them
        qint64 writes = 0;
        qint64 dataVersion = 0;
    };
    QList<Marks> marks;         // most recent first, at most kPageEnds
    bool marksUnderway = false; // one walk at a time

    std::unique_ptr<Worker> worker;
    std::shared_ptr<Connection> workerConnection; // used on the worker thread only

    const RecordType *type(const QString &name) const
    {
        for (const RecordType &t : types) {
            if (t.name == name) return &t;
        }
        return nullptr;
    }

    Error createTables()
    {
        for (const RecordType &t : types) {
            QByteArray sql = "CREATE TABLE IF NOT EXISTS " + quoted(t.name) + " (" + quoted(t.primaryKey)
                + " TEXT NOT NULL PRIMARY KEY";
            for (const Column &c : t.columns) sql += ", " + quoted(c.name) + ' ' + sqlType(c.type);
            sql += ')';
            if (Error e = main.exec(sql)) return e;
            if (Error e = addMissingColumns(t)) return e;
            const QByteArray index = quoted(t.name + QStringLiteral("__by_") + t.sortColumn);
            if (Error e = main.exec("CREATE INDEX IF NOT EXISTS " + index + " ON " + quoted(t.name) + " ("
                                    + quoted(t.sortColumn) + " DESC, " + quoted(t.primaryKey) + " DESC)"))
                return e;

            QByteArray names = quoted(t.primaryKey), params = "?1", updates;
            for (int i = 0; i < t.columns.size(); ++i) {
                const QByteArray c = quoted(t.columns[i].name);
                names += ", " + c;
                params += ", ?" + QByteArray::number(i + 2);
                updates += (i ? ", " : "") + c + " = excluded." + c;
            }
            QByteArray upsert = "INSERT INTO " + quoted(t.name) + " (" + names + ") VALUES (" + params + ')';
            upsert += updates.isEmpty() ? QByteArray(" ON CONFLICT DO NOTHING")
                                        : " ON CONFLICT(" + quoted(t.primaryKey) + ") DO UPDATE SET " + updates;
            upsertSql.insert(t.name, upsert);
            selectColumns.insert(t.name, names);
        }
        return {};
    }

    // A file made by an older declaration gets the columns added since (empty in old rows).
    Error addMissingColumns(const RecordType &t)
    {
        Error error;
        sqlite3_stmt *s = main.statement("SELECT name FROM pragma_table_info(?1)", &error);
        if (!s) return error;
        QSet<QString> existing;
        {
            StatementReset reset{s};
            const QByteArray table = t.name.toUtf8();
            api().sqlite3_bind_text(s, 1, table.constData(), int(table.size()), SQLITE_STATIC);
            while (api().sqlite3_step(s) == SQLITE_ROW)
                existing.insert(QString::fromUtf8(reinterpret_cast<const char *>(api().sqlite3_column_text(s, 0))).toLower());
        }
        for (const Column &c : t.columns) {
            if (existing.contains(c.name.toLower())) continue;
            if (Error e = main.exec("ALTER TABLE " + quoted(t.name) + " ADD COLUMN " + quoted(c.name) + ' ' + sqlType(c.type)))
                return e;
        }
        return {};
    }

    // " WHERE …" for the filters, with their values bound from index 1; sets *error on an
    // unknown column.
    QByteArray whereClause(const RecordType &t, const QList<StoreFilter> &filters, Error *error) const
    {
        QByteArray sql;
        for (const StoreFilter &f : filters) {
            if (f.column != t.primaryKey && !t.column(f.column)) {
                *error = usageError(QStringLiteral("unknown column '%1' of '%2'").arg(f.column, t.name));
                return {};
            }
            sql += sql.isEmpty() ? " WHERE " : " AND ";
            if (f.values.isEmpty()) {
                sql += "0";
            } else if (f.values.size() == 1) {
                sql += quoted(f.column) + " = ?";
            } else {
                sql += quoted(f.column) + " IN (?";
                for (int i = 1; i < f.values.size(); ++i) sql += ", ?";
                sql += ')';
            }
        }
        return sql;
    }

    qint64 dataVersion()
    {
        sqlite3_stmt *s = main.statement("PRAGMA data_version", nullptr);
        if (!s) return -1;
        StatementReset reset{s};
        return api().sqlite3_step(s) == SQLITE_ROW ? api().sqlite3_column_int64(s, 0) : -1;
    }

    // The end of the page before this one, when the query continues it and nothing changed.
    std::optional<PageEnd> pageEndBefore(const QString &type, const StoreQuery &q)
    {
        if (q.offset <= 0 || q.limit <= 0) return std::nullopt;
        for (const PageEnd &e : std::as_const(pageEnds)) {
            if (e.type != type || e.limit != q.limit || e.nextOffset != q.offset || e.filters != q.filters) continue;
            if (e.writes != writes || e.dataVersion != dataVersion()) return std::nullopt;
            return e;
        }
        return std::nullopt;
    }

    // The marks of a query's order when they are ready and the file is unchanged since; else
    // null, and *ask is set when the worker should look for them (findMarks(), once the page
    // is read: the walk should not slow the read that waits for it).
    const Marks *freshMarks(const RecordType &t, const QList<StoreFilter> &filters, bool *ask)
    {
        const qint64 version = dataVersion();
        for (qsizetype i = 0; i < marks.size(); ++i) {
            if (marks[i].type != t.name || marks[i].filters != filters) continue;
            if (marks[i].writes == writes && marks[i].dataVersion == version) {
                if (!marks[i].ready) return nullptr;
                marks.move(i, 0);
                return &marks.first();
            }
            marks.removeAt(i);
            break;
        }
        *ask = !marksUnderway;
        return nullptr;
    }

    // Walks the query's order on the worker (its own connection, off the main thread) and keeps
    // the places it passes every kMarkEvery rows, if the file is still as it was when asked.
    void findMarks(ObjectStore *store, const RecordType &t, const QByteArray &where, const QList<StoreFilter> &filters)
    {
        const qint64 writesAsked = writes, versionAsked = dataVersion();
        marksUnderway = true;
        marks.prepend(Marks{t.name, filters, {}, false, writesAsked, versionAsked});
        while (marks.size() > kPageEnds) marks.removeLast();
        startWorker();
        const QByteArray sort = quoted(t.sortColumn), key = quoted(t.primaryKey);
        const QByteArray sql = "SELECT " + sort + ", " + key + " FROM " + quoted(t.name) + where + " ORDER BY " + sort + " DESC, "
            + key + " DESC";
        auto found = guard(store->weak_from_this(), [store, type = t.name, filters, writesAsked, versionAsked](
                                                        QList<RowPlace> places, bool ok) {
            store->d->takeMarks(type, filters, writesAsked, versionAsked, std::move(places), ok);
        });
        worker->post([connection = workerConnection, path = path, sql, t, filters, found] {
            Error error;
            if (!connection->db()) error = connection->open(path);
            sqlite3_stmt *s = error.isSet() ? nullptr : connection->statement(sql, &error);
            QList<RowPlace> places;
            int rc = SQLITE_ERROR;
            if (s) {
                StatementReset reset{s};
                QList<QByteArray> keep;
                bindFilters(s, t, filters, keep);
                qint64 n = 0;
                while ((rc = api().sqlite3_step(s)) == SQLITE_ROW) {
                    if (++n % kMarkEvery) continue;
                    places.append(RowPlace{api().sqlite3_column_type(s, 0) == SQLITE_NULL
                                               ? std::nullopt
                                               : std::optional<qint64>(api().sqlite3_column_int64(s, 0)),
                                           columnValue(s, 1, ColumnType::Text).toString()});
                }
            }
            dispatchMain([found, places = std::move(places), ok = rc == SQLITE_DONE]() mutable { found(std::move(places), ok); });
        });
    }

    // The marks a walk found, kept when the file is as it was when they were asked for; else
    // dropped, and the next page far down asks again.
    void takeMarks(const QString &type, const QList<StoreFilter> &filters, qint64 writesAsked, qint64 versionAsked,
                   QList<RowPlace> places, bool ok)
    {
        marksUnderway = false;
        for (qsizetype i = 0; i < marks.size(); ++i) {
            Marks &m = marks[i];
            if (m.type != type || m.filters != filters || m.ready || m.writes != writesAsked || m.dataVersion != versionAsked)
                continue;
            if (ok && writes == writesAsked && dataVersion() == versionAsked) {
                m.marks = std::move(places);
                m.ready = true;
            } else {
                marks.removeAt(i);
            }
            return;
        }
    }

    void startWorker()
    {
        if (!worker) {
            worker = std::make_unique<Worker>(QStringLiteral("object store"));
            workerConnection = std::make_shared<Connection>();
        }
        if (!worker->isRunning()) worker->start();
    }

    void rememberPageEnd(PageEnd end)
    {
        pageEnds.removeIf([&](const PageEnd &e) { return e.type == end.type && e.limit == end.limit && e.filters == end.filters; });
        end.writes = writes;
        end.dataVersion = dataVersion();
        pageEnds.prepend(std::move(end));
        while (pageEnds.size() > kPageEnds) pageEnds.removeLast();
    }

    // Runs a prepared select and appends its rows; the sort value and key of the last row go
    // to *lastSort / *lastKey.
    Error readRows(sqlite3_stmt *s, const RecordType &t, QList<QVariantMap> &out, std::optional<qint64> *lastSort,
                   QString *lastKey)
    {
        int sortIndex = 0;
        for (int i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].name == t.sortColumn) sortIndex = i + 1;
        int rc;
        while ((rc = api().sqlite3_step(s)) == SQLITE_ROW) {
            QVariantMap row;
            QString key = columnValue(s, 0, ColumnType::Text).toString();
            for (int i = 0; i < t.columns.size(); ++i) {
                QVariant v = columnValue(s, i + 1, t.columns[i].type);
                if (v.isValid()) row.insert(t.columns[i].name, std::move(v));
            }
            *lastSort = api().sqlite3_column_type(s, sortIndex) == SQLITE_NULL ? std::nullopt
                                                                          : std::optional<qint64>(api().sqlite3_column_int64(s, sortIndex));
            *lastKey = key;
            row.insert(t.primaryKey, std::move(key));
            out.append(std::move(row));
        }
        return rc == SQLITE_DONE ? Error{} : storeError(main.db(), rc, QStringLiteral("query"));
    }

    static int bindFilters(sqlite3_stmt *s, const RecordType &t, const QList<StoreFilter> &filters, QList<QByteArray> &keep)
    {
        int index = 1;
        for (const StoreFilter &f : filters) {
            const Column *c = t.column(f.column);
            const ColumnType type = c ? c->type : ColumnType::Text;
            for (const QVariant &v : f.values) {
                if (!c) bindValue(s, index++, type, QVariant(keyText(v)), keep); // the primary key
                else bindValue(s, index++, type, v, keep);
            }
        }
        return index;
    }
};

ObjectStore::ObjectStore() : d(std::make_unique<Impl>()) {}

ObjectStore::~ObjectStore()
{
    if (d->worker && d->worker->isRunning()) {
        // Blocks until the deletions queued before it have run, then closes their connection.
        auto connection = d->workerConnection;
        d->worker->postAndWait([connection] { connection->close(); });
        d->worker->stop();
    }
}

std::shared_ptr<ObjectStore> ObjectStore::open(const QString &path, const QList<RecordType> &types, Error *error)
{
    auto fail = [&](Error e) -> std::shared_ptr<ObjectStore> {
        debugLine(QStringLiteral("object store not opened: %1").arg(e.localizedDescription));
        if (error) *error = std::move(e);
        return nullptr;
    };
    QSet<QString> names;
    for (const RecordType &t : types) {
        if (const QString problem = t.problem(); !problem.isEmpty()) return fail(usageError(problem));
        if (names.contains(t.name.toLower())) return fail(usageError(QStringLiteral("duplicate record type '%1'").arg(t.name)));
        names.insert(t.name.toLower());
    }
    // A file that is there but cannot be read is left as it is (and noted as such).
    if (!path.isEmpty() && !UnreadableFiles::mayReplace(path))
        return fail(Error{kDomain, SQLITE_CANTOPEN, QStringLiteral("cannot read '%1'").arg(path), {}});
    if (path.isEmpty() || !preparePrivateFile(path))
        return fail(Error{kDomain, SQLITE_CANTOPEN, QStringLiteral("cannot create '%1'").arg(path), {}});

    std::shared_ptr<ObjectStore> store(new ObjectStore);
    store->d->path = path;
    store->d->types = types;
    if (Error e = store->d->main.open(path)) return fail(e);
    if (Error e = store->d->createTables()) return fail(e);
    if (error) *error = Error{};
    return store;
}

QString ObjectStore::path() const { return d->path; }
const RecordType *ObjectStore::recordType(const QString &name) const { return d->type(name); }

UpsertResult ObjectStore::upsert(const QString &typeName, const QList<QVariantMap> &rows)
{
    UpsertResult result;
    const RecordType *t = d->type(typeName);
    if (!t) {
        result.error = usageError(QStringLiteral("unknown record type '%1'").arg(typeName));
        return result;
    }
    if (rows.isEmpty()) return result;
    sqlite3_stmt *s = d->main.statement(d->upsertSql.value(t->name), &result.error);
    if (!s) return result;
    if (Error e = d->main.exec("BEGIN IMMEDIATE")) {
        result.error = e;
        return result;
    }
    QList<QByteArray> keep;
    for (const QVariantMap &row : rows) {
        const QString key = keyText(row.value(t->primaryKey));
        if (key.isEmpty()) {
            ++result.skipped;
            continue;
        }
        keep.clear();
        StatementReset reset{s};
        bindValue(s, 1, ColumnType::Text, key, keep);
        for (int i = 0; i < t->columns.size(); ++i) bindValue(s, i + 2, t->columns[i].type, row.value(t->columns[i].name), keep);
        const int rc = api().sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            result.error = storeError(d->main.db(), rc, QStringLiteral("upsert"));
            break;
        }
        ++result.written;
    }
    ++d->writes;
    // The failure is what the caller hears; a rollback that fails too only adds a debug line.
    const auto rollBack = [this] {
        if (Error e = d->main.exec("ROLLBACK")) debugLine(QStringLiteral("object store: rollback failed: %1").arg(e.localizedDescription));
    };
    if (result.error.isSet()) {
        rollBack();
        result.written = 0;
        return result;
    }
    if (Error e = d->main.exec("COMMIT")) {
        rollBack();
        result.error = e;
        result.written = 0;
    }
    if (result.skipped) debugLine(QStringLiteral("object store: %1 rows without key skipped").arg(result.skipped));
    return result;
}

QList<QVariantMap> ObjectStore::query(const QString &typeName, const StoreQuery &q, Error *error)
{
    Error local;
    Error &err = error ? *error : local;
    err = Error{};
    const RecordType *t = d->type(typeName);
    if (!t) {
        err = usageError(QStringLiteral("unknown record type '%1'").arg(typeName));
        return {};
    }
    const QByteArray where = d->whereClause(*t, q.filters, &err);
    if (err.isSet()) return {};
    const QByteArray sort = quoted(t->sortColumn), key = quoted(t->primaryKey);

    // Runs one select of the rows that pass the filters and the condition: `limit` of them
    // from `offset`, appended to `out`.
    QList<QVariantMap> out;
    std::optional<qint64> lastSort;
    QString lastKey;
    auto run = [&](const QByteArray &condition, const std::function<int(sqlite3_stmt *, int)> &bindMore, qint64 limit,
                   int offset) {
        QByteArray sql = "SELECT " + d->selectColumns.value(t->name) + " FROM " + quoted(t->name) + where;
        if (!condition.isEmpty()) sql += (where.isEmpty() ? " WHERE " : " AND ") + condition;
        sql += " ORDER BY " + sort + " DESC, " + key + " DESC LIMIT ? OFFSET ?";
        sqlite3_stmt *s = d->main.statement(sql, &err);
        if (!s) return;
        StatementReset reset{s};
        QList<QByteArray> keep;
        int next = d->bindFilters(s, *t, q.filters, keep);
        if (bindMore) next = bindMore(s, next);
        api().sqlite3_bind_int64(s, next, limit);
        api().sqlite3_bind_int64(s, next + 1, std::max(0, offset));
        err = d->readRows(s, *t, out, &lastSort, &lastKey);
    };

    // Runs `select` over the rows after `from` in the order (all rows without it): the dated
    // ones first (newest first, then key), then the undated ones by key, `limit` in all.
    using Select = std::function<void(const QByteArray &condition, const std::function<int(sqlite3_stmt *, int)> &bindMore,
                                      qint64 limit, qint64 *taken)>;
    auto after = [&](const std::optional<Impl::RowPlace> &from, qint64 limit, const Select &select) {
        qint64 taken = 0;
        if (!from) {
            select({}, {}, limit, &taken);
            return;
        }
        const QByteArray keyUtf8 = from->key.toUtf8();
        auto bindKey = [&](sqlite3_stmt *s, int index) {
            api().sqlite3_bind_text(s, index, keyUtf8.constData(), int(keyUtf8.size()), SQLITE_STATIC);
            return index + 1;
        };
        if (from->sort) {
            select("(" + sort + ", " + key + ") < (?, ?)",
                   [&](sqlite3_stmt *s, int index) {
                       api().sqlite3_bind_int64(s, index, *from->sort);
                       return bindKey(s, index + 1);
                   },
                   limit, &taken);
            if (!err.isSet() && taken < limit) select(sort + " IS NULL", {}, limit - taken, &taken);
        } else {
            select(sort + " IS NULL AND " + key + " < ?", bindKey, limit, &taken);
        }
    };
    // Whole rows after `from`.
    const Select rows = [&](const QByteArray &condition, const std::function<int(sqlite3_stmt *, int)> &bindMore,
                            qint64 limit, qint64 *taken) {
        const qsizetype before = out.size();
        run(condition, bindMore, limit, 0);
        *taken += out.size() - before;
    };
    // The place of the n-th row after `from` (n >= 1), nullopt when fewer follow. SQLite skips
    // the rows before it by OFFSET, from the index alone: a step costs what a row skipped by a
    // page's own OFFSET costs, and nothing of the rows passed comes out of SQLite.
    auto placeAfter = [&](const std::optional<Impl::RowPlace> &from, qint64 n) {
        std::optional<Impl::RowPlace> found;
        after(from, n, [&](const QByteArray &condition, const std::function<int(sqlite3_stmt *, int)> &bindMore, qint64 limit,
                           qint64 *taken) {
            const QByteArray rowsSql = " FROM " + quoted(t->name) + where
                + (condition.isEmpty() ? QByteArray() : (where.isEmpty() ? " WHERE " : " AND ") + condition);
            QList<QByteArray> keep; // the filters' bound texts, alive while the statements run
            auto prepare = [&](const QByteArray &sql) -> std::pair<sqlite3_stmt *, int> {
                sqlite3_stmt *s = d->main.statement(sql, &err);
                if (!s) return {nullptr, 0};
                int next = d->bindFilters(s, *t, q.filters, keep);
                if (bindMore) next = bindMore(s, next);
                return {s, next};
            };
            auto [s, next] = prepare("SELECT " + sort + ", " + key + rowsSql + " ORDER BY " + sort + " DESC, " + key
                                     + " DESC LIMIT 1 OFFSET ?");
            if (!s) return;
            StatementReset reset{s};
            api().sqlite3_bind_int64(s, next, limit - 1);
            int rc = api().sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                found = Impl::RowPlace{api().sqlite3_column_type(s, 0) == SQLITE_NULL
                                           ? std::nullopt
                                           : std::optional<qint64>(api().sqlite3_column_int64(s, 0)),
                                       columnValue(s, 1, ColumnType::Text).toString()};
                *taken += limit;
                return;
            }
            if (rc != SQLITE_DONE) {
                err = storeError(d->main.db(), rc, QStringLiteral("query"));
                return;
            }
            // Fewer than `limit` rows here: how many, so that the rest of the order (the
            // undated rows after the dated ones) goes on from there.
            auto [c, cNext] = prepare("SELECT count(*) FROM (SELECT 1" + rowsSql + " LIMIT ?)");
            if (!c) return;
            StatementReset resetCount{c};
            api().sqlite3_bind_int64(c, cNext, limit);
            rc = api().sqlite3_step(c);
            if (rc == SQLITE_ROW) *taken += api().sqlite3_column_int64(c, 0);
            else err = storeError(d->main.db(), rc, QStringLiteral("query"));
        });
        return found;
    };

    // Where the page starts: after the last row of the page before it when that is the one
    // read last, else, far down, after the row its marks and a few steps find.
    std::optional<Impl::RowPlace> start;
    bool pastTheEnd = false;
    bool askMarks = false;
    if (const auto before = d->pageEndBefore(t->name, q)) {
        start = Impl::RowPlace{before->lastSort, before->lastKey};
    } else if (q.limit > 0 && q.offset >= Impl::kMarkEvery) {
        // Without marks the page is read by its offset, below.
        if (const Impl::Marks *m = d->freshMarks(*t, q.filters, &askMarks)) {
            const qsizetype block = q.offset / Impl::kMarkEvery;
            if (m->marks.size() < block) {
                pastTheEnd = true;
            } else {
                start = m->marks.at(block - 1);
                if (const qint64 rest = q.offset - qint64(block) * Impl::kMarkEvery; rest > 0) {
                    start = placeAfter(start, rest);
                    if (!start) pastTheEnd = true;
                }
            }
        }
    }
    if (err.isSet()) return {};
    if (pastTheEnd) return {};
    if (start) after(start, q.limit, rows);
    else run({}, {}, q.limit < 0 ? -1 : q.limit, q.offset);
    // The page is read: the worker may walk the order now, for the pages after it.
    if (askMarks) d->findMarks(this, *t, where, q.filters);
    if (err.isSet()) return {};
    if (q.limit > 0 && out.size() == q.limit)
        d->rememberPageEnd({t->name, q.filters, q.limit, std::max(0, q.offset) + q.limit, lastSort, lastKey});
    return out;
}

qint64 ObjectStore::count(const QString &typeName, const QList<StoreFilter> &filters, Error *error)
{
    Error local;
    Error &err = error ? *error : local;
    err = Error{};
    const RecordType *t = d->type(typeName);
    if (!t) {
        err = usageError(QStringLiteral("unknown record type '%1'").arg(typeName));
        return 0;
    }
    const QByteArray where = d->whereClause(*t, filters, &err);
    if (err.isSet()) return 0;
    sqlite3_stmt *s = d->main.statement("SELECT COUNT(*) FROM " + quoted(t->name) + where, &err);
    if (!s) return 0;
    StatementReset reset{s};
    QList<QByteArray> keep;
    d->bindFilters(s, *t, filters, keep);
    const int rc = api().sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        err = storeError(d->main.db(), rc, QStringLiteral("count"));
        return 0;
    }
    return api().sqlite3_column_int64(s, 0);
}

void ObjectStore::removeInBackground(const QString &typeName, const QString &key,
                                     std::function<void(bool removed, const Error &error)> done)
{
    const bool wanted = bool(done);
    // Not called once the store is gone.
    auto report = [wanted, done = guard(weak_from_this(), std::move(done))](bool removed, Error error) {
        if (wanted) dispatchMain([done, removed, error]() mutable { done(removed, error); });
    };
    const RecordType *t = d->type(typeName);
    if (!t) {
        report(false, usageError(QStringLiteral("unknown record type '%1'").arg(typeName)));
        return;
    }
    d->startWorker();
    const QByteArray sql = "DELETE FROM " + quoted(t->name) + " WHERE " + quoted(t->primaryKey) + " = ?1";
    d->worker->post([connection = d->workerConnection, path = d->path, sql, key, report] {
        Error error;
        if (!connection->db()) error = connection->open(path);
        sqlite3_stmt *s = error.isSet() ? nullptr : connection->statement(sql, &error);
        if (!s) {
            report(false, error);
            return;
        }
        StatementReset reset{s};
        const QByteArray k = key.toUtf8();
        api().sqlite3_bind_text(s, 1, k.constData(), int(k.size()), SQLITE_STATIC);
        const int rc = api().sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            report(false, storeError(connection->db(), rc, QStringLiteral("delete")));
            return;
        }
        report(api().sqlite3_changes(connection->db()) > 0, Error{});
    });
}

} // namespace kit
