/*
 * Serializes the lasting part of State to one JSON object and loads it back. Helper pairs turn
 * each Merchant, Bid and Order into an object and back, with dates as UTC ISO text with
 * milliseconds. toJson() gathers them with the counters, sessions and remembered answers.
 * restore() validates the file before replacing any member, then reseeds the generators from the
 * run count it read.
 */
#include "State.h"

#include <QJsonArray>

// The lasting part of State as one JSON object: {"format", "seed", "seededMerchants", "runs",
// "merchants", "nextUserId", "sessions", "bids", "nextBidId", "nextOrderId", "orders",
// "firstAnswers"}. New kinds of data add a key here and read it back in restore(); a key that
// a saved file lacks reads as empty.
namespace sandbox {

namespace {
// restore() refuses any other value, including a file without the key, which reads as 0.
constexpr int kStateFormat = 1;

QString stateDateText(const QDateTime &at)
{
    // Converting to UTC first makes the text end in "Z", whatever time spec the value had.
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// Written with its "Z", so it reads back in UTC.
QDateTime stateDateOf(const QJsonValue &v)
{
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

QJsonObject merchantJson(const Merchant &m)
{
    return {{"userId", m.userId},
            {"userName", m.userName},
            {"password", m.password},
            {"companyName", m.companyName},
            {"phone", m.phone},
            {"balanceCents", m.balanceCents},
            {"kstExpired", m.kstExpired},
            {"captchaAlways", m.captchaAlways},
            {"securityHold", m.securityHold},
            {"accessToken", m.accessToken},
            {"pushTokens", QJsonArray::fromStringList(m.pushTokens)},
            {"foregroundReports", m.foregroundReports}};
}

Merchant merchantOf(const QJsonObject &o)
{
    Merchant m;
    // Missing keys read as empty text, false or 0, so a file without a newer field still loads.
    m.userId = o.value("userId").toString();
    m.userName = o.value("userName").toString();
    m.password = o.value("password").toString();
    m.companyName = o.value("companyName").toString();
    m.phone = o.value("phone").toString();
    m.balanceCents = o.value("balanceCents").toInteger();
    m.kstExpired = o.value("kstExpired").toBool();
    m.captchaAlways = o.value("captchaAlways").toBool();
    m.securityHold = o.value("securityHold").toBool();
    m.accessToken = o.value("accessToken").toString();
    for (const QJsonValue &t : o.value("pushTokens").toArray()) m.pushTokens << t.toString();
    m.foregroundReports = o.value("foregroundReports").toInt();
    return m;
}

QJsonObject bidJson(const Bid &b)
{
    return {{"bidId", b.bidId},     {"displayType", b.displayType}, {"title", b.title},
            {"fee", b.fee},         {"originalFee", b.originalFee}, {"fields", b.fields},
            {"voice", b.voice},     {"takenBy", b.takenBy},         {"orderId", b.orderId},
            {"pushId", b.pushId},   {"offeredAt", stateDateText(b.offeredAt)},
            {"changedAt", stateDateText(b.changedAt)}};
}

Bid bidOf(const QJsonObject &o)
{
    Bid b;
    b.bidId = o.value("bidId").toString();
    // A missing displayType reads as 1, and a missing date reads as an invalid QDateTime.
    b.displayType = o.value("displayType").toInt(1);
    b.title = o.value("title").toString();
    b.fee = o.value("fee").toString();
    b.originalFee = o.value("originalFee").toString();
    b.fields = o.value("fields").toObject();
    b.voice = o.value("voice").toString();
    b.takenBy = o.value("takenBy").toString();
    b.orderId = o.value("orderId").toString();
    b.pushId = o.value("pushId").toString();
    b.offeredAt = stateDateOf(o.value("offeredAt"));
    b.changedAt = stateDateOf(o.value("changedAt"));
    return b;
}

QJsonObject orderJson(const Order &o)
{
    return {{"orderId", o.orderId},       {"userId", o.userId},
            {"bidId", o.bidId},           {"orderState", o.orderState},
            {"refundState", o.refundState}, {"customerName", o.customerName},
            {"customerPhone", o.customerPhone}, {"orderTime", stateDateText(o.orderTime)},
            {"updateTime", stateDateText(o.updateTime)}};
}

Order orderOf(const QJsonObject &j)
{
    Order o;
    o.orderId = j.value("orderId").toString();
    o.userId = j.value("userId").toString();
    o.bidId = j.value("bidId").toString();
    o.orderState = j.value("orderState").toInt(Order::kWaiting);
    o.refundState = j.value("refundState").toInt(-1);
    o.customerName = j.value("customerName").toString();
    o.customerPhone = j.value("customerPhone").toString();
    o.orderTime = stateDateOf(j.value("orderTime"));
    o.updateTime = stateDateOf(j.value("updateTime"));
    return o;
}
} // namespace

QJsonObject State::toJson() const
{
    QJsonArray merchants, bids, orders, answers;
    for (const Merchant &m : merchants_) merchants.append(merchantJson(m));
    for (const Bid &b : bids_) bids.append(bidJson(b));
    for (const Order &o : orders_) orders.append(orderJson(o));
    // Written oldest first from firstAnswerOrder_, so restore() rebuilds the same eviction order.
    for (const QString &key : firstAnswerOrder_) answers.append(QJsonObject{{"key", key}, {"first", firstAnswers_.value(key)}});
    QJsonObject sessions;
    // Sessions become an object from ppu to user id; ppu values are already unique map keys, so
    // none collide.
    for (auto it = sessions_.cbegin(); it != sessions_.cend(); ++it) sessions.insert(it.key(), it.value());
    return {{"format", kStateFormat},
            {"seed", QString::number(seed_)},
            {"seededMerchants", seededMerchants_},
            {"runs", runs_},
            {"merchants", merchants},
            {"nextUserId", nextUserId_},
            {"sessions", sessions},
            {"bids", bids},
            {"nextBidId", nextBidId_},
            {"nextPushId", nextPushId_},
            {"nextOrderId", nextOrderId_},
            {"orders", orders},
            {"firstAnswers", answers}};
}

bool State::restore(const QJsonObject &saved, QString *why)
{
    auto refuse = [&](const QString &reason) {
        if (why) *why = reason;
        return false;
    };
    if (saved.value("format").toInt() != kStateFormat) return refuse(QStringLiteral("not a saved state of this sandbox"));
    // seededMerchants reads as -1 when absent, so a missing key never matches a count of 0.
    if (saved.value("seed").toString() != QString::number(seed_) || saved.value("seededMerchants").toInt(-1) != seededMerchants_)
        return refuse(QStringLiteral("saved with another --seed or --merchants"));

    // Merchants are checked into a local map first, and every refusal comes before any member is
    // touched, so a refused file leaves the state as it was.
    QMap<QString, Merchant> merchants;
    for (const QJsonValue &v : saved.value("merchants").toArray()) {
        const Merchant m = merchantOf(v.toObject());
        if (m.userId.isEmpty() || m.userName.isEmpty()) return refuse(QStringLiteral("a merchant without id or name"));
        // A repeated userId keeps the later entry.
        merchants.insert(m.userId, m);
    }
    if (!merchants.contains(QString::fromLatin1(kDemoUserId))) return refuse(QStringLiteral("no demo merchant"));

    merchants_ = merchants;
    // Missing counters keep their current values rather than restarting.
    nextUserId_ = saved.value("nextUserId").toInt(nextUserId_);
    // Sessions, bids and orders are replaced wholesale. Captchas, SMS codes, uploads, receipts and
    // the journal are not in the file and stay as they are.
    sessions_.clear();
    const QJsonObject sessions = saved.value("sessions").toObject();
    for (auto it = sessions.begin(); it != sessions.end(); ++it) sessions_.insert(it.key(), it.value().toString());
    bids_.clear();
    for (const QJsonValue &v : saved.value("bids").toArray()) {
        const Bid b = bidOf(v.toObject());
        // Entries without an id are skipped rather than refused.
        if (!b.bidId.isEmpty()) bids_.insert(b.bidId, b);
    }
    nextBidId_ = saved.value("nextBidId").toInt(nextBidId_);
    nextPushId_ = saved.value("nextPushId").toInt(nextPushId_);
    nextOrderId_ = saved.value("nextOrderId").toInt(nextOrderId_);
    orders_.clear();
    for (const QJsonValue &v : saved.value("orders").toArray()) {
        const Order o = orderOf(v.toObject());
        if (!o.orderId.isEmpty()) orders_.insert(o.orderId, o);
    }
    // Earlier files kept grab answers without what they answered ("grabAnswers"): those are
    // left behind, as a repeat comes within seconds and never across a restart of the app.
    firstAnswers_.clear();
    firstAnswerOrder_.clear();
    for (const QJsonValue &v : saved.value("firstAnswers").toArray()) {
        const QString key = v.toObject().value("key").toString();
        // Empty and repeated keys are skipped, the first occurrence keeping its position; the next
        // rememberAnswer() trims the list to kFirstAnswers.
        if (key.isEmpty() || firstAnswers_.contains(key)) continue;
        firstAnswers_.insert(key, v.toObject().value("first").toObject());
        firstAnswerOrder_.append(key);
    }

    // A file with runs 0 gives runs_ 1 and generators seeded from seed_ XOR the constant times 1.
    // Each later restore uses the next multiple, so a run does not repeat the draws of the one
    // before.
    runs_ = saved.value("runs").toInt() + 1;
    const quint64 fresh = seed_ ^ (0x9e3779b97f4a7c15ULL * quint64(runs_));
    random_ = Random(fresh);
    // bidMaker_ takes the fresh value XORed with the same mask the constructor applies to seed_,
    // keeping its sequence apart from random_.
    bidMaker_ = BidMaker(fresh ^ 0xb1d5b1d5b1d5b1d5ULL);
    return true;
}

} // namespace sandbox
