#include "BusinessApi.h"
#include "Multipart.h"
#include "Returns.h"
#include "Sandbox.h"

#include <QImage>
#include <QRegularExpression>
#include <QUrl>

// The return calls of an order: its return information, the application (reason, description,
// up to nine pictures) and the one supplementary evidence upload. Uploads with pictures come as
// multipart/form-data (text fields first, then the parts "image<i>"), without them as a
// URL-encoded form; "loginToken" must be the merchant's current token. Every picture is decoded
// and counted; one that is no picture refuses the upload.
//
//   refundState  0 not open yet, 1 may apply, 2 applied (evidence may follow), 3 applied, closed
//
// Errors of the pages' tables come from the fault switch (/faults: status 2000/2001/2002,
// http, drop …). The control calls: GET /returns?orderId= (the record), POST /orders
// {"userId", "refundState"} (a new order of a new bid) -> {"orderId"}.
namespace sandbox {

namespace returncalls {

constexpr int kMaxPictures = 9;
constexpr int kMaxDescription = 300;

struct Reason {
    const char *id;
    const char *name;
};
constexpr Reason kReasons[] = {
    {"1", "客户电话无法接通"}, {"2", "客户已找到其他商家"}, {"3", "客户信息虚假"}, {"4", "客户无需求"}, {"5", ""},
};

QString reasonName(const QString &id)
{
    for (const Reason &r : kReasons)
        if (id == QLatin1String(r.id)) return QString::fromUtf8(r.name).isEmpty() ? QStringLiteral("其他") : QString::fromUtf8(r.name);
    return {};
}

// What an upload sent: its text fields and its pictures, decoded.
struct Upload {
    QMap<QString, QString> fields;
    QJsonArray pictures;
    QString refusal; // why it cannot be taken; empty when it can
};

Upload readUpload(const HttpRequest &r)
{
    Upload u;
    const auto parts = parseMultipart(r.headers.value("content-type"), r.body);
    if (!parts) {
        u.fields = r.form;
        return u;
    }
    static const QRegularExpression imageName(QStringLiteral("^image[1-9][0-9]*$"));
    for (const MultipartPart &p : *parts) {
        if (!p.isFile) {
            u.fields.insert(p.name, QString::fromUtf8(p.data));
            continue;
        }
        if (!imageName.match(p.name).hasMatch()) {
            u.refusal = QStringLiteral("图片参数错误");
            continue;
        }
        const QImage image = QImage::fromData(p.data);
        if (image.isNull()) {
            u.refusal = QStringLiteral("图片格式错误");
            continue;
        }
        u.pictures.append(QJsonObject{{"part", p.name},
                                      {"fileName", p.fileName},
                                      {"contentType", QString::fromLatin1(p.contentType)},
                                      {"width", image.width()},
                                      {"height", image.height()},
                                      {"bytes", int(p.data.size())}});
    }
    if (u.pictures.size() > kMaxPictures) u.refusal = QStringLiteral("图片不能超过9张");
    return u;
}

// The signed-in merchant's order named `orderId`, or null.
Order *ownOrder(ApiCall &c, const QString &orderId)
{
    Order *o = c.state.order(orderId);
    return o && o->userId == c.merchant->userId ? o : nullptr;
}

QString minuteText(const QDateTime &utc) { return utc.toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

// A return that a seeded order in state 2 or 3 went through before the sandbox started.
ReturnRecord &recordOf(ReturnBook &book, const Order &o)
{
    if (ReturnRecord *r = book.of(o.orderId)) return *r;
    ReturnRecord &r = book.add(o.orderId);
    r.reasonId = QStringLiteral("2");
    r.detailDesc = QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("客户表示已经找到其他商家，电话沟通后确认无需服务。")));
    r.evidenceAdded = o.refundState == 3;
    return r;
}

QJsonObject information(ReturnBook &book, const Order &o)
{
    QJsonObject data;
    QJsonArray reasons;
    for (const Reason &r : kReasons) reasons.append(QJsonObject{{"reasonId", QString::fromLatin1(r.id)}, {"reasonName", QString::fromUtf8(r.name)}});
    data.insert("cancelReasons", reasons);
    data.insert("openTime", minuteText(o.orderTime.addDays(1)));
    data.insert("closeTime", minuteText(o.orderTime.addDays(7)));
    if (o.refundState == 2 || o.refundState == 3) {
        const ReturnRecord &r = recordOf(book, o);
        data.insert("orderId", r.returnId);
        data.insert("cancelResult", o.refundState == 2 ? QStringLiteral("客服审核中") : QStringLiteral("审核通过，费用已退回"));
        data.insert("cancelReason", reasonName(r.reasonId));
        data.insert("detailDesc", r.detailDesc);
        const int count = int(r.photos.size() + r.evidence.size());
        data.insert("evidence", count ? QStringLiteral("已上传%1张图片").arg(count) : QString());
    }
    return data;
}

} // namespace returncalls

QJsonObject ReturnRecord::toJson() const
{
    return {{"returnId", returnId}, {"orderId", orderId},     {"reasonId", reasonId},          {"detailDesc", detailDesc},
            {"photos", photos},     {"evidence", evidence},   {"evidenceAdded", evidenceAdded}};
}

ReturnRecord *ReturnBook::byReturnId(const QString &returnId)
{
    for (auto it = records_.begin(); it != records_.end(); ++it)
        if (it->returnId == returnId) return &*it;
    return nullptr;
}

ReturnRecord &ReturnBook::add(const QString &orderId)
{
    ReturnRecord &r = records_[orderId];
    r = ReturnRecord{};
    r.orderId = orderId;
    r.returnId = QString::number(nextId_++);
    return r;
}

void addReturnCalls(BusinessApi &api)
{
    ReturnBook &book = api.returns();
    using namespace returncalls;

    // The return information of an order: its reasons, its window and, once applied, the return.
    api.addRoute(QStringLiteral("/app/cancelOrder"), "GET", BusinessApi::Access::SignedIn, [&book](ApiCall &c) {
        const Order *o = ownOrder(c, c.request.param(QStringLiteral("orderId")));
        if (!o) return ApiAnswer::failed(QStringLiteral("订单不存在"));
        return ApiAnswer::ok(information(book, *o));
    });

    // The application: an order in state 1 moves to 2 with its reason, description and pictures.
    api.addRoute(QStringLiteral("/app/submitCancelOrder"), "POST", BusinessApi::Access::SignedIn, [&book](ApiCall &c) {
        const Upload u = readUpload(c.request);
        if (u.fields.value(QStringLiteral("loginToken")) != c.merchant->accessToken || c.merchant->accessToken.isEmpty())
            return ApiAnswer::failed(QStringLiteral("登录已失效，请重新登录"));
        Order *o = ownOrder(c, u.fields.value(QStringLiteral("orderId")));
        if (!o) return ApiAnswer::failed(QStringLiteral("订单不存在"));
        if (!u.refusal.isEmpty()) return ApiAnswer::refused(u.refusal);
        if (o->refundState != 1) return ApiAnswer::refused(QStringLiteral("该订单当前不能申请退单"));
        const QString reasonId = u.fields.value(QStringLiteral("cancelReasons"));
        if (reasonName(reasonId).isEmpty()) return ApiAnswer::refused(QStringLiteral("请选择退单原因"));
        const QString escaped = u.fields.value(QStringLiteral("detailDesc"));
        const QString text = QUrl::fromPercentEncoding(escaped.toUtf8());
        if (text.trimmed().isEmpty() || text.size() > kMaxDescription) return ApiAnswer::refused(QStringLiteral("详细描述有误"));
        ReturnRecord &r = book.add(o->orderId);
        r.reasonId = reasonId;
        r.detailDesc = escaped;
        r.photos = u.pictures;
        o->refundState = 2;
        o->updateTime = QDateTime::currentDateTimeUtc();
        return ApiAnswer::done();
    }, BusinessApi::Effect::Changes);

    // The one supplementary upload: "orderId" carries the return's own id; state 2 moves to 3.
    api.addRoute(QStringLiteral("/app/addEvidenceOrder"), "POST", BusinessApi::Access::SignedIn, [&book](ApiCall &c) {
        const Upload u = readUpload(c.request);
        if (u.fields.value(QStringLiteral("loginToken")) != c.merchant->accessToken || c.merchant->accessToken.isEmpty())
            return ApiAnswer::failed(QStringLiteral("登录已失效，请重新登录"));
        ReturnRecord *r = book.byReturnId(u.fields.value(QStringLiteral("orderId")));
        Order *o = r ? ownOrder(c, r->orderId) : nullptr;
        if (!o) return ApiAnswer::failed(QStringLiteral("退单不存在"));
        if (!u.refusal.isEmpty()) return ApiAnswer::refused(u.refusal);
        if (u.pictures.isEmpty()) return ApiAnswer::refused(QStringLiteral("请上传证据图片"));
        if (o->refundState != 2 || r->evidenceAdded) return ApiAnswer::refused(QStringLiteral("只能补交一次证据"));
        r->evidence = u.pictures;
        r->evidenceAdded = true;
        o->refundState = 3;
        o->updateTime = QDateTime::currentDateTimeUtc();
        return ApiAnswer::done();
    }, BusinessApi::Effect::Changes);
}

std::optional<HttpOutcome> Sandbox::controlReturns(const HttpRequest &r, const QJsonObject &body)
{
    const QString &p = r.path;
    if (r.method == "GET" && p == QLatin1String("/returns")) {
        const ReturnRecord *record = api_.returns().of(r.query.value(QStringLiteral("orderId")));
        const Order *o = state_.order(r.query.value(QStringLiteral("orderId")));
        if (!o) return HttpOutcome(HttpResponse::json({{"error", QStringLiteral("no such order")}}, 404));
        QJsonObject out = record ? record->toJson() : QJsonObject();
        out.insert("refundState", o->refundState);
        return HttpOutcome(HttpResponse::json(out));
    }
    if (r.method == "POST" && p == QLatin1String("/orders")) {
        const QString userId = body.value("userId").toString();
        if (!state_.merchant(userId)) return HttpOutcome(HttpResponse::json({{"error", QStringLiteral("no such merchant")}}, 404));
        const int refundState = body.value("refundState").toInt(1);
        if (refundState < -1 || refundState > 3) return HttpOutcome(HttpResponse::json({{"error", QStringLiteral("refundState -1 … 3")}}, 400));
        Bid &bid = state_.addBid(1);
        Order &o = state_.addOrder(bid, userId);
        o.orderState = Order::kInService;
        o.refundState = refundState;
        return HttpOutcome(HttpResponse::json({{"orderId", o.orderId}}));
    }
    return std::nullopt;
}

} // namespace sandbox
