/*
 * Maps the four record kinds onto kit::ObjectStore record types. It turns server rows into stored
 * records on write and stored records back into list rows on read, and wraps each store failure in
 * a ZQBidDBErrorDomain error with text that can be shown. dbConfigWithUser picks the file and
 * initDefault opens it. Every later write, query and deletion goes through store_, and each does
 * nothing or reports NotOpen while store_ is null. A page number and size become a limit and an
 * offset for the store's query.
 */
#include "foundation/storage/ZQBidDBManager.h"

#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/core/Values.h"

#include <QTimeZone>

#include <algorithm>

namespace {

using kit::ColumnType;

// The position of each entry must equal its ZQBidDBModelType value, because recordType() indexes
// this list by kind. Each entry gives the type name, its id field, its columns and, last, its time
// column.
const QList<kit::RecordType> &recordTypes()
{
    static const QList<kit::RecordType> types{
        {"ZQBidInfoModel",
         "bidId",
         {{"bidTime", ColumnType::Date}, {"displayType", ColumnType::Integer}, {"bidContent", ColumnType::Text}},
         "bidTime"},
        {"ZQOrderInfoModel",
         "orderId",
         {{"orderTime", ColumnType::Date},
          {"displayType", ColumnType::Integer},
          {"orderState", ColumnType::Integer},
          {"orderContent", ColumnType::Text}},
         "orderTime"},
        {"ZQSysInfoModel",
         "sysId",
         {{"title", ColumnType::Text},
          {"content", ColumnType::Text},
          {"sysTime", ColumnType::Date},
          {"sysType", ColumnType::Integer},
          {"sysUrl", ColumnType::Text}},
         "sysTime"},
        {"ZQCostRecordModel",
         "costId",
         {{"costTime", ColumnType::Date}, {"title", ColumnType::Text}, {"costMoney", ColumnType::Text}},
         "costTime"},
    };
    return types;
}

const kit::RecordType *recordType(qint64 type)
{
    // Kinds outside 0 to 3 get no type, so for example 4 or -1 returns null instead of indexing
    // past the list.
    if (type < ZQBidDBModelBid || type > ZQBidDBModelCostRecord) return nullptr;
    return &recordTypes()[int(type)];
}

// The number of the `count` ASCII digits at `at`, or -1.
int digits(const QString &text, int at, int count)
{
    // Callers check the length first, so every index read here exists.
    int n = 0;
    for (int i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        // Any non-digit ends the read with -1; digits("0912", 0, 2) gives 9, while a part such as
        // "1a" gives -1.
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// A server time text "yyyy-MM-dd HH:mm:ss" (local time) as a date, read directly in the
// system's time zone (read once per write: the C library's local time looks at the zone file
// again for every date); any other text the way the common tools read dates.
QVariant dateValue(const QVariant &value, const QTimeZone &zone)
{
    const QString text = kit::isString(value) ? value.toString() : QString();
    // The length of 19 and the separators at positions 4, 7, 10, 13 and 16 pick out the server's
    // fixed form; digits then read year, month, day, hour, minute and second.
    if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ' && text[13] == u':' && text[16] == u':') {
        const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
        const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
        // A part holding a non-digit falls through to the common tools' reader below instead of
        // failing here.
        if (std::min({year, month, day, hour, minute, second}) >= 0) {
            const QDate date(year, month, day);
            const QTime time(hour, minute, second);
            // Digits that name no real day or time, such as month 13 or hour 24, make the value
            // absent without trying the other reader.
            if (!date.isValid() || !time.isValid()) return QVariant();
            // Without a valid system zone, the date is built in local time instead.
            const QDateTime local = zone.isValid() ? QDateTime(date, time, zone) : QDateTime(date, time);
            return local.isValid() ? QVariant(local) : QVariant();
        }
    }
    // Texts of any other shape, and non-string values (read as an empty text), go to
    // OVCommonTools::dateFromString; an invalid result is stored as absent.
    const QDateTime date = OVCommonTools::dateFromString(text);
    return date.isValid() ? QVariant(date) : QVariant();
}

// The whole server row, kept as compact JSON text.
QVariant rowText(const QVariantMap &row) { return kit::json::write(row); }

// The stored record of one server row.
QVariantMap recordOfRow(qint64 type, const QVariantMap &row, const QTimeZone &zone)
{
    // Each kind copies its id and columns under the record type's field names: notices take their
    // time and url from "time" and "url", and cost records take their amount from "cost". Bids and
    // orders also keep the whole row as JSON.
    switch (type) {
    case ZQBidDBModelBid:
        return {{"bidId", row.value("bidId")},
                {"bidTime", dateValue(row.value("bidTime"), zone)},
                {"displayType", kit::integerValue(row.value("displayType"))},
                {"bidContent", rowText(row)}};
    case ZQBidDBModelOrder:
        return {{"orderId", row.value("orderId")},
                {"orderTime", dateValue(row.value("orderTime"), zone)},
                {"displayType", kit::integerValue(row.value("displayType"))},
                {"orderState", kit::integerValue(row.value("orderState"))},
                {"orderContent", rowText(row)}};
    case ZQBidDBModelSysInfo:
        return {{"sysId", row.value("sysId")},
                {"title", row.value("title")},
                {"content", row.value("content")},
                {"sysTime", dateValue(row.value("time"), zone)},
                {"sysType", kit::integerValue(row.value("sysType"))},
                {"sysUrl", row.value("url")}};
    // Only cost records reach here, because callers pass a kind that recordType() has already
    // accepted.
    default:
        return {{"costId", row.value("costId")},
                {"costTime", dateValue(row.value("costTime"), zone)},
                {"title", row.value("title")},
                {"costMoney", row.value("cost")}};
    }
}

// A stored record as the lists read it. Missing values read as empty texts.
QVariant rowOfRecord(qint64 type, const QVariantMap &record)
{
    const auto text = [&record](const char *key) { return record.value(key).toString(); };
    const auto time = [&record](const char *key) {
        const QString s = OVCommonTools::stringFromNSDate(record.value(key).toDateTime());
        // A date that gives no text reads as an empty, non-null string.
        return s.isNull() ? QString("") : s;
    };
    switch (type) {
    // Bids and orders return the row parsed back from the JSON column, as the server sent it.
    case ZQBidDBModelBid: return OVCommonTools::dicFromJsonString(text("bidContent"));
    case ZQBidDBModelOrder: return OVCommonTools::dicFromJsonString(text("orderContent"));
    case ZQBidDBModelSysInfo:
        // Notices and cost records are rebuilt under the server's field names, with sysType turned
        // back into decimal text (a stored 2 becomes "2").
        return QVariantMap{{"sysId", text("sysId")},
                           {"sysType", QString::number(kit::integerValue(record.value("sysType")))},
                           {"content", text("content")},
                           {"title", text("title")},
                           {"url", text("sysUrl")},
                           {"time", time("sysTime")}};
    default:
        return QVariantMap{
            {"costId", text("costId")}, {"costTime", time("costTime")}, {"title", text("title")}, {"cost", text("costMoney")}};
    }
}

// A failure of the database as the merchant reads it, with the store's own words for the log.
kit::Error databaseError(qint64 code, const kit::Error &cause = {})
{
    QString text;
    // Codes other than 1 and 2 get the read-failure text.
    switch (code) {
    case ZQBidDBErrorNotOpen: text = QStringLiteral("本地数据无法打开，请重新登录"); break;
    case ZQBidDBErrorWriteFailed: text = QStringLiteral("数据保存失败，请稍后重试"); break;
    default: text = QStringLiteral("数据读取失败，请稍后重试"); break;
    }
    QVariantMap info;
    // The store's own words go under "reason" only when a cause is set.
    if (cause) info.insert(QStringLiteral("reason"), cause.localizedDescription);
    return kit::Error{ZQBidDBErrorDomain, code, text, info};
}

} // namespace

ZQBidDBManager::ZQBidDBManager() = default;
ZQBidDBManager::~ZQBidDBManager() = default;

template <>
std::shared_ptr<ZQBidDBManager> kit::Service<ZQBidDBManager>::makeDefault()
{
    return std::make_shared<ZQBidDBManager>();
}

QString ZQBidDBManager::databasePathForUser(const QString &userId)
{
    // An id that ZQBiddingPathManager rejects yields a null path; otherwise the file is the user
    // id plus ".sqlite" in the documents folder.
    if (!ZQBiddingPathManager::isUsableUserId(userId)) return QString();
    return kit::Paths::documents() + u'/' + userId + QStringLiteral(".sqlite");
}

void ZQBidDBManager::dbConfigWithUser(const QString &userId)
{
    // A rejected id leaves the previous selection in place rather than clearing it.
    if (!ZQBiddingPathManager::isUsableUserId(userId)) return;
    databasePath_ = databasePathForUser(userId);
    kit::debugLine(QStringLiteral("database: %1").arg(databasePath_));
}

void ZQBidDBManager::initDefault()
{
    store_.reset(); // finishes the old file's background work before the new one opens
    // The reset comes first, so with no file, or a failed open, store_ stays null rather than
    // keeping the old file open.
    if (databasePath_.isEmpty()) return;
    kit::Error error;
    store_ = kit::ObjectStore::open(databasePath_, recordTypes(), &error);
    // A failed open is only logged here; callers learn of it later as NotOpen.
    if (!store_) kit::debugLine(QStringLiteral("database: cannot open: %1").arg(error.localizedDescription));
}

kit::Error ZQBidDBManager::createOrUpdateWithArray(const QVariantList &rows, qint64 type)
{
    const kit::RecordType *recordType = ::recordType(type);
    // Empty input and unknown kinds return no error before the open check, so they count as
    // success even with no database.
    if (rows.isEmpty() || !recordType) return {};
    if (!store_) return databaseError(ZQBidDBErrorNotOpen);
    QList<QVariantMap> records;
    records.reserve(rows.size());
    // The system zone is looked up once for the whole batch and handed to every date conversion.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // A row that is no dictionary becomes an empty map, with no id.
    for (const QVariant &row : rows) records.append(recordOfRow(type, kit::toMap(row), zone));
    // The whole batch goes to the store in one upsert; on error the store's words are logged and
    // returned inside a WriteFailed error.
    const kit::UpsertResult result = store_->upsert(recordType->name, records);
    if (!result.error) return {};
    kit::debugLine(QStringLiteral("database: %1").arg(result.error.localizedDescription));
    return databaseError(ZQBidDBErrorWriteFailed, result.error);
}

std::optional<QVariantList> ZQBidDBManager::objectsForModel(qint64 type, qint64 pageNum, qint64 pageSize, kit::Error *error)
{
    return searchResultArray(type, {}, pageNum, pageSize, error);
}

std::optional<QVariantList> ZQBidDBManager::objectsForOrderModelWithState(qint64 state, qint64 pageNum, qint64 pageSize,
                                                                          kit::Error *error)
{
    QVariantList states;
    // State 3 covers the stored values 3, 31 and 32; any other state fails as a read error before
    // the store is touched.
    switch (state) {
    case 1: states = {1}; break;
    case 2: states = {2}; break;
    case 3: states = {3, 31, 32}; break;
    default:
        if (error) *error = databaseError(ZQBidDBErrorReadFailed);
        return std::nullopt;
    }
    return searchResultArray(ZQBidDBModelOrder, {kit::StoreFilter{"orderState", states}}, pageNum, pageSize, error);
}

std::optional<QVariantList> ZQBidDBManager::searchResultArray(qint64 type, const QList<kit::StoreFilter> &filters,
                                                              qint64 pageNum, qint64 pageSize, kit::Error *error)
{
    const auto fail = [error](kit::Error e) -> std::optional<QVariantList> {
        if (error) *error = std::move(e);
        return std::nullopt;
    };
    // Clearing the error first means a caller that reuses one error object never sees an old
    // failure after a success.
    if (error) *error = kit::Error{};
    const kit::RecordType *recordType = ::recordType(type);
    // Argument checks come before the open check, so a bad page or kind is a read failure even
    // with no database; sizes above INT_MAX are refused because the store takes an int.
    if (pageNum < 1 || pageSize < 1 || pageSize > INT_MAX || !recordType) return fail(databaseError(ZQBidDBErrorReadFailed));
    if (!store_) return fail(databaseError(ZQBidDBErrorNotOpen));
    // Keeps the int offset from overflowing: with pageSize 10, pageNum - 1 may be at most
    // 214748364. Beyond that the result is an empty page, not an error.
    if (pageNum - 1 > INT_MAX / pageSize) return QVariantList(); // far past any end
    // Page 2 of size 10 starts at offset 10, that is rows 11 to 20.
    const qint64 offset = (pageNum - 1) * pageSize;
    kit::Error failure;
    const auto records = store_->query(recordType->name, {filters, int(pageSize), int(offset)}, &failure);
    // A failed query is logged and returned as ReadFailed carrying the store's words; no partial
    // page is returned.
    if (failure) {
        kit::debugLine(QStringLiteral("database: %1").arg(failure.localizedDescription));
        return fail(databaseError(ZQBidDBErrorReadFailed, failure));
    }
    QVariantList page;
    for (const QVariantMap &record : records) page.append(rowOfRecord(type, record));
    return page;
}

void ZQBidDBManager::deleteObjectForModel(qint64 type, const QString &primaryKey)
{
    const kit::RecordType *recordType = ::recordType(type);
    // An unknown kind or no open store drops the deletion without any report.
    if (!recordType || !store_) return;
    store_->removeInBackground(recordType->name, primaryKey);
}
