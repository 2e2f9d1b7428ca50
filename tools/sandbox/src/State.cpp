/*
 * Holds the sandbox's in-memory world and seeds it. The constructor draws the demo merchant, the
 * seeded merchants, orders and open bids from one seeded Random, so the same seed and merchant
 * count give the same accounts. Lookups return pointers into the maps, and sessions map ppu values
 * to user ids for signedIn(). Bids and orders get ids from running counters, and addOrder() ties
 * an order to its bid through takeBid(). rememberAnswer() and journal() keep bounded histories,
 * trimmed oldest first.
 */
#include "State.h"

#include <algorithm>

namespace sandbox {

namespace {
// Captcha characters without look-alikes (0/O, 1/l/I).
constexpr QStringView kCaptchaAlphabet = u"23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr QStringView kPasswordAlphabet = u"abcdefghijkmnpqrstuvwxyz23456789";

const char *const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
const char *const kGivenNames[] = {"先生", "女士", "伟", "芳", "娜", "强", "静", "磊"};

const char *const kCompanies[] = {
    "安居装饰工程有限公司", "诚信财税咨询有限公司", "阳光家政服务有限公司", "优品保洁服务有限公司",
    "恒通企业管理咨询有限公司", "佳美装饰设计有限公司", "汇众投资咨询有限公司", "福满家政服务中心",
};
} // namespace

QJsonObject Merchant::toJson() const
{
    return {
        {"userId", userId},
        {"userName", userName},
        {"companyName", companyName},
        {"phone", phone},
        {"balance", QString::asprintf("%lld.%02lld", balanceCents / 100, balanceCents % 100)},
        {"kstExpired", kstExpired},
        {"captchaAlways", captchaAlways},
        {"securityHold", securityHold},
        {"hasAccessToken", !accessToken.isEmpty()},
        {"pushTokens", QJsonArray::fromStringList(pushTokens)},
        {"foregroundReports", foregroundReports},
    };
}

State::State(quint64 seed, int seededMerchants)
    : seed_(seed), seededMerchants_(seededMerchants), random_(seed), bidMaker_(seed ^ 0xb1d5b1d5b1d5b1d5ULL)
{
    // The constructor parameter named seed hides the member function, hence the this-> call.
    this->seed(seededMerchants);
}

void State::seed(int seededMerchants)
{
    Merchant demo;
    demo.userName = QString::fromLatin1(kDemoUserName);
    demo.password = QString::fromLatin1(kDemoPassword);
    demo.companyName = QStringLiteral("贝维克斯演示装饰有限公司");
    demo.phone = QStringLiteral("13800138000");
    demo.balanceCents = 100000;
    // Added first, so it takes the first id from nextUserId_ (10001), which the assertion checks
    // against kDemoUserId.
    addMerchant(demo);
    Q_ASSERT(merchant(QString::fromLatin1(kDemoUserId)));
    seedOrders(QString::fromLatin1(kDemoUserId), QDateTime::currentDateTimeUtc());

    // Each merchant draws from random_ in a fixed order (password, company, phone chance and
    // digits, balance, expiry), so changing or reordering one draw changes every merchant after
    // it.
    for (int i = 1; i <= seededMerchants; ++i) {
        Merchant m;
        m.userName = QStringLiteral("merchant%1").arg(i, 2, 10, QLatin1Char('0'));
        m.password = random_.text(10, kPasswordAlphabet);
        m.companyName = QString::fromUtf8(kCompanies[random_.below(std::size(kCompanies))]);
        // Two in three merchants get a bound number; the rest stay unbound with an empty phone.
        if (random_.below(3) != 0) m.phone = QStringLiteral("13") + random_.digits(9);
        m.balanceCents = qint64(random_.below(500001));
        m.kstExpired = random_.below(4) == 0;
        addMerchant(m);
    }
    seedOrderPages(QString::fromLatin1(kDemoUserId), QDateTime::currentDateTimeUtc());
    // Last, so that the merchants above stay what they were before the list had bids.
    seedOpenBids(QDateTime::currentDateTimeUtc());
}

Merchant *State::merchant(const QString &userId)
{
    auto it = merchants_.find(userId);
    return it == merchants_.end() ? nullptr : &*it;
}

Merchant *State::merchantByName(const QString &userName)
{
    for (Merchant &m : merchants_) {
        if (m.userName == userName) return &m;
    }
    return nullptr;
}

Merchant *State::merchantByPhone(const QString &phone)
{
    // Unbound merchants keep an empty phone, so an empty number must not match them.
    if (phone.isEmpty()) return nullptr;
    for (Merchant &m : merchants_) {
        if (m.phone == phone) return &m;
    }
    return nullptr;
}

Merchant *State::addMerchant(Merchant m)
{
    // A taken or empty user name returns nullptr without using up an id. Otherwise any userId
    // already in m is replaced by the next number.
    if (m.userName.isEmpty() || merchantByName(m.userName)) return nullptr;
    m.userId = QString::number(nextUserId_++);
    return &*merchants_.insert(m.userId, m);
}

QList<const Merchant *> State::merchants() const
{
    QList<const Merchant *> out;
    for (const Merchant &m : merchants_) out << &m;
    return out;
}

QString State::openSession(const QString &userId)
{
    // The shape the app's cookie reader expects: letters, digits and a few signs.
    const QString ppu = QStringLiteral("UID=%1&TT=%2").arg(userId, random_.hex(32));
    // The 32 random hex characters make each sign-in value distinct, so one user can hold several
    // sessions at once.
    sessions_.insert(ppu, userId);
    return ppu;
}

void State::closeSession(const QString &ppu)
{
    sessions_.remove(ppu);
}

Merchant *State::signedIn(const QString &ppu, const QString &userId)
{
    // An unknown ppu reads as an empty user id and so never matches a real one.
    if (ppu.isEmpty() || sessions_.value(ppu) != userId) return nullptr;
    return merchant(userId);
}

bool State::hasSession(const QString &userId) const
{
    for (const QString &id : sessions_) {
        if (id == userId) return true;
    }
    return false;
}

QString State::newCaptcha()
{
    QString key;
    do {
        key = random_.hex(24);
    } while (captchas_.contains(key));
    captchas_.insert(key, random_.text(4, kCaptchaAlphabet));
    lastCaptchaKey_ = key;
    return key;
}

std::optional<QString> State::captchaText(const QString &key) const
{
    auto it = captchas_.find(key);
    if (it == captchas_.end()) return std::nullopt;
    return *it;
}

const SmsCode &State::sendSms(const QString &userId, const QString &mobile)
{
    // A newer code replaces what was sent before to the same number.
    for (SmsCode &s : sms_) {
        if (s.userId == userId && s.mobile == mobile) s.used = true;
    }
    sms_.append({userId, mobile, random_.digits(6), false});
    return sms_.last();
}

SmsCode *State::pendingSms(const QString &userId, const QString &mobile)
{
    // Walks from newest to oldest and stops at the first code for this user and number; if that
    // one is used, older codes are not considered.
    for (qsizetype i = sms_.size() - 1; i >= 0; --i) {
        SmsCode &s = sms_[i];
        if (s.userId == userId && s.mobile == mobile) return s.used ? nullptr : &s;
    }
    return nullptr;
}

Bid &State::addBid(int displayType)
{
    const QString id = QString::number(nextBidId_++);
    Bid &bid = *bids_.insert(id, bidMaker_.make(displayType, id));
    // Push ids come from their own counter, so they rise across seeded and pushed bids
    // independently of bid ids.
    bid.pushId = QString::number(nextPushId_++);
    bid.offeredAt = QDateTime::currentDateTimeUtc();
    bid.changedAt = bid.offeredAt;
    return bid;
}

void State::takeBid(Bid &bid, const QString &userId, const QDateTime &at)
{
    bid.takenBy = userId;
    bid.changedAt = at;
}

void State::seedOpenBids(const QDateTime &now)
{
    // The grabbable list a merchant finds on signing in: five bids of each kind, offered three
    // minutes apart (the newest a minute ago), every sixth already taken by someone else, from
    // a generator of their own.
    static constexpr int kRounds = 5;
    static constexpr int kMinutesApart = 3;
    BidMaker maker(random_.next());
    // Drops milliseconds so every offer time falls on a whole second.
    const QDateTime base = now.addMSecs(-now.time().msec());
    const int count = kRounds * BidMaker::kKinds;
    for (int n = 0; n < count; ++n) {
        const QString id = QString::number(nextBidId_++);
        Bid &bid = *bids_.insert(id, maker.make(n % BidMaker::kKinds + 1, id));
        bid.pushId = QString::number(nextPushId_++);
        // With count bids, n = count - 1 is offered 60 seconds before base, and each earlier n a
        // further three minutes before: n = count - 2 gives 240 seconds.
        bid.offeredAt = base.addSecs(-60 * (1 + kMinutesApart * (count - 1 - n)));
        bid.changedAt = bid.offeredAt;
        // For n of 5, 11, 17 and so on, one bid in six goes to user "0", an id addMerchant never
        // hands out because ids start at 10001. That bid is marked taken a minute after its offer.
        if (n % 6 == 5) takeBid(bid, QStringLiteral("0"), bid.offeredAt.addSecs(60));
    }
}

Bid *State::bid(const QString &bidId)
{
    auto it = bids_.find(bidId);
    return it == bids_.end() ? nullptr : &*it;
}

QList<const Bid *> State::bids() const
{
    QList<const Bid *> out;
    for (const Bid &b : bids_) out << &b;
    return out;
}

QString State::newOrderId()
{
    return QString::number(nextOrderId_++);
}

void State::seedOrders(const QString &userId, const QDateTime &now)
{
    // Orders of every kind in every state, an hour apart, from a generator of their own so that
    // seeding them changes neither the merchants nor the bids pushed later. Waiting orders go
    // through the return states in turn.
    BidMaker maker(random_.next());
    const QDateTime base = now.addMSecs(-now.time().msec());
    const int states[] = {Order::kWaiting, Order::kInService, Order::kFinishedServed, Order::kFinishedNotServed};
    int n = 0;
    for (int state : states) {
        for (int kind = 1; kind <= BidMaker::kKinds; ++kind, ++n) {
            const QString id = QString::number(nextBidId_++);
            Bid &bid = *bids_.insert(id, maker.make(kind, id));
            // n counts across all states, so each order is an hour older than the one before: the
            // first is 1 hour before base, the second 2 hours.
            Order &o = addOrder(bid, userId, base.addSecs(-3600 * (n + 1)));
            o.orderState = state;
            // Waiting orders take refundState n % 5 - 1 in turn, so n = 0, 1, 2 give -1, 0, 1.
            if (state == Order::kWaiting) o.refundState = (n % 5) - 1;
        }
    }
}

Order &State::addOrder(Bid &bid, const QString &userId, const QDateTime &at)
{
    Order o;
    o.orderId = newOrderId();
    o.userId = userId;
    o.bidId = bid.bidId;
    // One surname and one given name from the tables, then a number of "13" plus nine random
    // digits.
    o.customerName = QString::fromUtf8(kSurnames[random_.below(std::size(kSurnames))])
                     + QString::fromUtf8(kGivenNames[random_.below(std::size(kGivenNames))]);
    o.customerPhone = QStringLiteral("13") + random_.digits(9);
    o.orderTime = at.addMSecs(-at.time().msec());
    o.updateTime = o.orderTime;
    takeBid(bid, userId, o.orderTime);
    bid.orderId = o.orderId;
    return *orders_.insert(o.orderId, o);
}

Order *State::order(const QString &orderId)
{
    auto it = orders_.find(orderId);
    return it == orders_.end() ? nullptr : &*it;
}

QList<Order *> State::ordersOf(const QString &userId)
{
    QList<Order *> out;
    for (Order &o : orders_) {
        if (o.userId == userId) out << &o;
    }
    // Newest first; stable_sort keeps orders with equal times in map order, that is by order id.
    std::stable_sort(out.begin(), out.end(), [](const Order *a, const Order *b) { return a->orderTime > b->orderTime; });
    return out;
}

std::optional<QJsonObject> State::firstAnswer(const QString &key) const
{
    const auto it = firstAnswers_.constFind(key);
    if (it == firstAnswers_.constEnd()) return std::nullopt;
    return *it;
}

void State::rememberAnswer(const QString &key, const QJsonObject &answer)
{
    // A key already present keeps its place in the order, so eviction goes by when a key was first
    // remembered, not when it was last replaced. Past kFirstAnswers (1000), the oldest keys go.
    if (!firstAnswers_.contains(key)) firstAnswerOrder_.append(key);
    firstAnswers_.insert(key, answer);
    while (firstAnswerOrder_.size() > kFirstAnswers) firstAnswers_.remove(firstAnswerOrder_.takeFirst());
}

void State::journal(const QJsonObject &request)
{
    // Only the newest kJournal (500) requests are kept; older ones are dropped from the front.
    requests_.append(request);
    while (requests_.size() > kJournal) requests_.removeFirst();
}

} // namespace sandbox
