#include "BusinessApi.h"

#include <QJsonArray>

#include <memory>

// The detail pages' calls: a bid's detail, an order's detail and the report of a call to an
// order's customer. The details name their components by area key, one {key: fields} object
// per row, as the app's detail pages read them:
//
//   bid    common_info_<kind>_area, sumplyment_info[_join_invest]_area, time_fee_area;
//          "other": {"log": {"bidID"}, "bottom_view_area": {"previlage", "originFee", "bidState"}}
//   order  serviceType_area, price_area, orderdetail_<kind>_area
//
// A decoration bid takes one of its three forms by its title (新房装修 the plain form, 旧房翻新
// the project form, 局部改造 the part form); the generic kind (7) sends its attribute rows.
// What a bid's push does not carry (the house type, the times, the special request …) is made
// here from a generator seeded by the bid id, so a bid always shows the same details.
namespace sandbox {

// Named, not anonymous: the sandbox's sources may be compiled as one unit.
namespace detailcalls {

// The fields a bid's details add to its push "info", and when it was published.
struct BidDetails {
    QJsonObject fields;
    QDateTime published;
};

class DetailBook {
public:
    // The details of `bid`, made on first use. An order's bid was published a little before
    // it was grabbed; an open bid when its details were first asked for.
    const BidDetails &of(const Bid &bid, const Order *order)
    {
        auto it = book_.find(bid.bidId);
        if (it == book_.end()) it = book_.insert(bid.bidId, make(bid, order));
        return *it;
    }

private:
    static BidDetails make(const Bid &bid, const Order *order);
    QHash<QString, BidDetails> book_;
};

// A bid's own seed: its id as a number.
quint64 seedOf(const Bid &bid) { return bid.bidId.toULongLong(); }

QString pickFrom(Random &random, std::initializer_list<const char *> texts)
{
    return QString::fromUtf8(*(texts.begin() + random.below(texts.size())));
}

BidDetails DetailBook::make(const Bid &bid, const Order *order)
{
    Random random(seedOf(bid) ^ 0xde7a11de7a11ULL);
    BidDetails d;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    d.published = order ? order->orderTime.addSecs(-60 * qint64(1 + random.below(30))) : now;
    d.published = d.published.addSecs(-d.published.time().second()).addMSecs(-d.published.time().msec());

    const QString month = QStringLiteral("2026-0%1").arg(3 + random.below(6));
    QJsonObject &f = d.fields;
    f.insert("decoraType", pickFrom(random, {"三室两厅", "两室一厅", "复式", "别墅"}));
    f.insert("houseType", pickFrom(random, {"普通住宅", "公寓", "商铺"}));
    f.insert("reconsProject", pickFrom(random, {"厨房、卫生间", "客厅吊顶、背景墙、地面找平及全屋墙面翻新",
                                                "阳台封闭"}));
    f.insert("measureTime", month + QStringLiteral("-0%1 上午").arg(1 + random.below(9)));
    f.insert("decorateTime", month + QStringLiteral("-2%1").arg(random.below(9)));
    f.insert("registerTime", pickFrom(random, {"一周内", "一个月内", "尽快"}));
    f.insert("industry", pickFrom(random, {"信息技术", "批发零售", "文化传媒"}));
    f.insert("investCity", pickFrom(random, {"北京", "上海", "杭州", "成都"}));
    f.insert("jobIndusty", pickFrom(random, {"互联网", "制造业", "金融"}));
    f.insert("jobTitle", pickFrom(random, {"产品经理", "销售主管", "工程师"}));
    f.insert("jobExperience", pickFrom(random, {"五年以上", "三到五年", "三年以下"}));
    f.insert("shopExperience", pickFrom(random, {"无开店经验", "开过一家店", "经营多家门店"}));
    f.insert("detailAddress", random.below(4) == 0 ? QString()
                                                   : pickFrom(random, {"3号楼2单元501室", "望京SOHO塔二1208",
                                                                       "幸福小区东门南侧第二栋"}));
    // One special request in four is missing, one long enough to scroll in its box.
    switch (random.below(4)) {
    case 0: f.insert("special", QString()); break;
    case 1:
        f.insert("special", QStringLiteral("希望尽快上门沟通具体方案。家里有老人和小孩，施工期间请注意噪音和安全，"
                                           "材料进出请走货梯，每天下午六点以后不要施工。预算可以适当上浮，但需要提前"
                                           "说明原因并出具明细清单，最好能提供以往的案例照片供参考。"));
        break;
    default: f.insert("special", pickFrom(random, {"周末上门", "请提前电话联系", "需要开具发票"})); break;
    }
    return d;
}

// The decoration form of a bid, by its title: "", "project" or "part".
QString decorationForm(const Bid &bid)
{
    if (bid.title == QStringLiteral("旧房翻新")) return QStringLiteral("project");
    if (bid.title == QStringLiteral("局部改造")) return QStringLiteral("part");
    return {};
}

// {areaKey: fields}, one row of a detail answer.
QJsonObject area(const QString &key, const QJsonObject &fields) { return {{key, fields}}; }

QJsonObject pick(const QJsonObject &from, std::initializer_list<const char *> keys)
{
    QJsonObject out;
    for (const char *key : keys) {
        const QString k = QString::fromLatin1(key);
        if (from.contains(k)) out.insert(k, from.value(k));
    }
    return out;
}

// The category row of a detail: "common_info_…" for a bid (`forOrder` false), "orderdetail_…"
// for an order, whose rows add the address and the special request.
QJsonObject categoryArea(const Bid &bid, const BidDetails &details, bool forOrder)
{
    QJsonObject all = details.fields;
    for (auto it = bid.fields.begin(); it != bid.fields.end(); ++it) all.insert(it.key(), it.value());
    const QString prefix = forOrder ? QStringLiteral("orderdetail_") : QStringLiteral("common_info_");
    QJsonObject f;
    QString kind;
    switch (bid.displayType) {
    case 1: {
        const QString form = decorationForm(bid);
        if (form.isEmpty()) {
            kind = QStringLiteral("decorate");
            f = pick(all, {"decoraType", "space", "budget", "type", "measureTime", "decorateTime", "location"});
        } else {
            kind = QStringLiteral("decorate_") + form;
            f = form == QLatin1String("project")
                    ? pick(all, {"decoraType", "houseType", "space", "budget", "type", "measureTime", "decorateTime", "location"})
                    : pick(all, {"decoraType", "reconsProject", "space", "budget", "type", "measureTime", "decorateTime", "location"});
        }
        if (forOrder) f.insert("detailAddress", all.value("detailAddress"));
        break;
    }
    case 2:
        kind = QStringLiteral("personal_register");
        f = pick(all, {"registerType", "registerTime", "business"});
        f.insert("registerLocation", all.value("location"));
        break;
    case 3:
        kind = QStringLiteral("international_register");
        f = pick(all, {"registerType", "registerTime", "registerLocation", "proxyTally", "business", "industry"});
        f.insert("isProxyLocation", all.value("isProxyLocation").toString() == QLatin1String("1") ? QStringLiteral("需要代理地址")
                                                                                                  : QStringLiteral("不需要代理地址"));
        break;
    case 4:
        kind = QStringLiteral("join_invest");
        f = pick(all, {"consultCategory", "budget", "investKeywords", "investIndusty", "investCity", "jobIndusty", "jobTitle",
                       "jobExperience", "shopExperience"});
        break;
    case 5:
        kind = QStringLiteral("babySitter");
        f = pick(all, {"serviceType", "employTime", "age", "experience", "location", "startTime"});
        f.insert("budget", QStringLiteral("%1元/月").arg(4000 + 500 * int(seedOf(bid) % 8)));
        if (forOrder) f.insert("detailAddress", all.value("detailAddress"));
        break;
    case 6:
        kind = QStringLiteral("washClean");
        f = pick(all, {"serviceType", "cleanSpace", "needTools", "location", "age"});
        f.insert("budget", QStringLiteral("%1元").arg(200 + 50 * int(seedOf(bid) % 6)));
        if (forOrder) f.insert("detailAddress", all.value("detailAddress"));
        else f.insert("serveTime", all.value("serveTime"));
        break;
    default:
        kind = QStringLiteral("order");
        f = pick(all, {"attriArray", "perLineNum"});
        break;
    }
    // The registration and franchise rows of a bid carry their heading as "title", every
    // other row as "name".
    const bool titled = !forOrder && (bid.displayType >= 2 && bid.displayType <= 4);
    f.insert(titled ? QStringLiteral("title") : QStringLiteral("name"), bid.title);
    if (forOrder && bid.displayType != 7) f.insert("special", all.value("special"));
    return area(prefix + kind + QStringLiteral("_area"), f);
}

QString minuteText(const QDateTime &utc) { return utc.toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

ApiAnswer bidDetail(const Bid &bid, const BidDetails &details)
{
    QJsonArray rows;
    rows.append(categoryArea(bid, details, false));
    const QString supplement = bid.displayType == 4 ? QStringLiteral("sumplyment_info_join_invest_area")
                                                    : QStringLiteral("sumplyment_info_area");
    rows.append(area(supplement, {{"name", QStringLiteral("补充说明")}, {"special", details.fields.value("special")}}));
    rows.append(area(QStringLiteral("time_fee_area"),
                     {{"name", QStringLiteral("发布信息")}, {"publishTime", minuteText(details.published)}, {"orderFee", bid.fee}}));
    ApiAnswer answer = ApiAnswer::ok(rows);
    answer.other = {{"log", QJsonObject{{"bidID", bid.bidId}}},
                    {"bottom_view_area", QJsonObject{{"previlage", bid.fee},
                                                     {"originFee", bid.originalFee},
                                                     {"bidState", bid.takenBy.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")}}}};
    return answer;
}

// What is left of the 24 hours a merchant has to serve a waiting order ("" past them and for
// every other state).
QString leftTime(const Order &o, const QDateTime &now)
{
    if (o.orderState != Order::kWaiting) return {};
    const qint64 left = now.secsTo(o.orderTime.addSecs(24 * 3600));
    if (left <= 0) return {};
    return QStringLiteral("%1小时%2分").arg(left / 3600).arg(left % 3600 / 60);
}

ApiAnswer orderDetail(const Order &o, const Bid &bid, const BidDetails &details)
{
    QJsonArray rows;
    rows.append(area(QStringLiteral("serviceType_area"), {{"name", QString::number(o.orderState)},
                                                          {"leftTime", leftTime(o, QDateTime::currentDateTimeUtc())},
                                                          {"clientPhone", o.customerPhone},
                                                          {"customerName", o.customerName}}));
    rows.append(area(QStringLiteral("price_area"), {{"orderNum", o.orderTime.toString(QStringLiteral("yyyyMMdd")) + o.orderId},
                                                    {"orderFee", bid.fee},
                                                    {"originalFee", bid.originalFee},
                                                    {"refundState", o.refundState}}));
    rows.append(categoryArea(bid, details, true));
    return ApiAnswer::ok(rows);
}

// The signed-in merchant's order named by the query's "orderId", or the refusal.
Order *ownOrder(ApiCall &c, ApiAnswer *refusal)
{
    Order *o = c.state.order(c.request.param(QStringLiteral("orderId")));
    if (!o || o->userId != c.merchant->userId) {
        *refusal = ApiAnswer::failed(QStringLiteral("订单不存在"));
        return nullptr;
    }
    return o;
}

} // namespace detailcalls

void addDetailCalls(BusinessApi &api)
{
    using detailcalls::DetailBook;
    auto book = std::make_shared<DetailBook>();

    // A bid's detail: open to every signed-in merchant; "bidState" says whether it is still
    // on offer.
    api.addRoute(QStringLiteral("/api/getBidDetail"), "GET", BusinessApi::Access::SignedIn, [book](ApiCall &c) {
        const Bid *bid = c.state.bid(c.request.param(QStringLiteral("bidId")));
        if (!bid) return ApiAnswer::failed(QStringLiteral("订单不存在"));
        return detailcalls::bidDetail(*bid, book->of(*bid, bid->orderId.isEmpty() ? nullptr : c.state.order(bid->orderId)));
    });

    // An order's detail: only for the merchant who owns it.
    api.addRoute(QStringLiteral("/app/order/orderdetail"), "GET", BusinessApi::Access::SignedIn, [book](ApiCall &c) {
        ApiAnswer refusal;
        const Order *o = detailcalls::ownOrder(c, &refusal);
        if (!o) return refusal;
        const Bid *bid = c.state.bid(o->bidId);
        if (!bid) return ApiAnswer::failed(QStringLiteral("订单不存在"));
        return detailcalls::orderDetail(*o, *bid, book->of(*bid, o));
    });

    // The report of a call to an order's customer: "source" 0 from a row of my orders, 1 from
    // the order's detail page. Only for the merchant who owns the order.
    api.addRoute(QStringLiteral("/app/order/callPhone"), "GET", BusinessApi::Access::SignedIn, [](ApiCall &c) {
        ApiAnswer refusal;
        if (!detailcalls::ownOrder(c, &refusal)) return refusal;
        const QString source = c.request.param(QStringLiteral("source"));
        if (source != QLatin1String("0") && source != QLatin1String("1")) return ApiAnswer::failed(QStringLiteral("source参数错误"));
        return ApiAnswer::done();
    }, BusinessApi::Effect::Changes);
}

} // namespace sandbox
