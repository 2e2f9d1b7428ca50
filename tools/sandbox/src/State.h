#pragma once

#include "Bids.h"
#include "Orders.h"
#include "Random.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace sandbox {

// A merchant account as both servers know it.
struct Merchant {
    QString userId;
    QString userName;
    QString password; // test data; never printed, never returned by the control endpoint
    QString companyName;
    QString phone; // the bound mobile number; empty while none is bound
    qint64 balanceCents = 0;
    bool kstExpired = false;
    bool captchaAlways = false; // the account server asks for a captcha on every sign-in
    bool securityHold = false;  // the account server refuses with code 9 (account security)

    // Run-time state.
    QString accessToken; // single-device token of the last business sign-in; empty before one
    QStringList pushTokens;
    int foregroundReports = 0;

    bool isBound() const { return !phone.isEmpty(); }
    QJsonObject toJson() const; // everything but the password
};

// A code sent by SMS: to whom, for which merchant, and whether it was used.
struct SmsCode {
    QString userId;
    QString mobile;
    QString code;
    bool used = false;
};

// Everything the sandbox remembers. Seeded, so that the same seed gives the same merchants,
// tokens and codes. What a server would keep (merchants with their balances, sign-ins and
// push tokens, bids, orders, grab answers) goes to and comes back from one JSON object
// (toJson, restore; StateJson.cpp), which the sandbox keeps in its data folder; what only
// tests look at (journal, receipts, uploads, SMS codes, captchas) lives in memory. Later kinds
// of data get their own members here, their seeding in seed() and their lines in toJson() and
// restore().
class State {
public:
    // The demo account: fixed, documented, the same for every seed.
    static constexpr const char *kDemoUserName = "demo";
    static constexpr const char *kDemoPassword = "demo1234";
    static constexpr const char *kDemoUserId = "10001";
    static constexpr const char *kKstExpiredMsg = "您的Kesto已过期，无法参与抢单。请及时续签，生意不等人哦！";

    explicit State(quint64 seed, int seededMerchants);

    // The lasting part of the state (see above), and its return: restore() replaces that part
    // with what `saved` holds and answers true, or changes nothing and answers false (with
    // *why) when `saved` was not made by toJson() with the same seed and seeded merchants.
    // The generators are seeded afresh for each restore, so that a new run does not hand out
    // the tokens and sign-in values of an earlier one.
    QJsonObject toJson() const;
    bool restore(const QJsonObject &saved, QString *why);

    Random &random() { return random_; }

    // Merchants.
    Merchant *merchant(const QString &userId);
    Merchant *merchantByName(const QString &userName);
    Merchant *merchantByPhone(const QString &phone);
    // Adds a merchant with the next free id; nothing when the user name is taken.
    Merchant *addMerchant(Merchant m);
    QList<const Merchant *> merchants() const;

    // Sign-in values (PPU) handed out by the account server, each naming one merchant.
    QString openSession(const QString &userId);
    void closeSession(const QString &ppu);
    // The merchant signed in with `ppu`, when it names `userId`.
    Merchant *signedIn(const QString &ppu, const QString &userId);
    bool hasSession(const QString &userId) const;
    QString newAccessToken() { return random_.hex(32); }

    // Captchas: key -> text.
    QString newCaptcha();
    std::optional<QString> captchaText(const QString &key) const;
    void dropCaptcha(const QString &key) { captchas_.remove(key); }
    QString lastCaptchaKey() const { return lastCaptchaKey_; }

    // SMS codes, newest last.
    const SmsCode &sendSms(const QString &userId, const QString &mobile);
    // The newest unused code sent to `mobile` for `userId`.
    SmsCode *pendingSms(const QString &userId, const QString &mobile);
    const QList<SmsCode> &smsLog() const { return sms_; }

    // What the log upload received.
    void addUpload(const QJsonObject &upload) { uploads_.append(upload); }
    const QJsonArray &uploads() const { return uploads_; }

    // Bids on offer, each made when it is pushed (or asked for by the control endpoint), from a
    // generator of their own so that other traffic does not change them; offered now.
    Bid &addBid(int displayType);
    // Marks the bid taken by `userId` (an order of someone else's: no order is made) at `at`.
    void takeBid(Bid &bid, const QString &userId, const QDateTime &at = QDateTime::currentDateTimeUtc());
    Bid *bid(const QString &bidId);
    // Forgets a bid, as when its customer withdraws it; false when there is none.
    bool dropBid(const QString &bidId) { return bids_.remove(bidId) > 0; }
    QList<const Bid *> bids() const;
    QString newOrderId();

    // Orders. addOrder makes the order of `bid` for `userId` (waiting for service, no return,
    // a customer from the generator, grabbed now) and marks the bid taken by that merchant.
    Order &addOrder(Bid &bid, const QString &userId, const QDateTime &at = QDateTime::currentDateTimeUtc());
    Order *order(const QString &orderId);
    // The merchant's orders, newest "orderTime" first.
    QList<Order *> ordersOf(const QString &userId);

    // The first answer to each call that changed the state, by its key (merchant, path and
    // request id, BusinessApi::Effect): {"fingerprint", "answer"}. The newest kFirstAnswers are
    // kept.
    static constexpr int kFirstAnswers = 1000;
    std::optional<QJsonObject> firstAnswer(const QString &key) const;
    void rememberAnswer(const QString &key, const QJsonObject &answer);

    // Receipts of notifications as the app sent them: {"userId", "bidId", "bidType"}.
    void addReceipt(const QJsonObject &receipt) { receipts_.append(receipt); }
    const QJsonArray &receipts() const { return receipts_; }

    // Notifications that calls send to a merchant's devices (a grab result); the sandbox hands
    // them to the push gateway.
    using Notifier = std::function<void(const QString &userId, const QJsonObject &payload)>;
    void setNotifier(Notifier notifier) { notifier_ = std::move(notifier); }
    void notify(const QString &userId, const QJsonObject &payload)
    {
        if (notifier_) notifier_(userId, payload);
    }

    // Requests as they came (the control endpoint shows them to tests), at most kJournal.
    static constexpr int kJournal = 500;
    void journal(const QJsonObject &request);
    const QJsonArray &requests() const { return requests_; }
    void clearRequests() { requests_ = {}; }

private:
    void seed(int seededMerchants);
    void seedOrders(const QString &userId, const QDateTime &now);
    void seedOpenBids(const QDateTime &now);
    // More orders, for several pages in every tab of the order lists (OrderSeeding.cpp).
    void seedOrderPages(const QString &userId, const QDateTime &now);

    quint64 seed_;
    int seededMerchants_;
    int runs_ = 0; // restores so far, for fresh generators
    Random random_;
    QMap<QString, Merchant> merchants_; // by user id
    int nextUserId_ = 10001;
    QMap<QString, QString> sessions_; // ppu -> user id
    QMap<QString, QString> captchas_;
    QString lastCaptchaKey_;
    QList<SmsCode> sms_;
    QJsonArray uploads_;
    QJsonArray requests_;
    BidMaker bidMaker_;
    QMap<QString, Bid> bids_; // by bid id
    int nextBidId_ = 880001;
    int nextOrderId_ = 660001;
    int nextPushId_ = 550001;
    QMap<QString, Order> orders_; // by order id
    QMap<QString, QJsonObject> firstAnswers_; // by key
    QStringList firstAnswerOrder_;            // their keys, oldest first
    QJsonArray receipts_;
    Notifier notifier_;
};

} // namespace sandbox
