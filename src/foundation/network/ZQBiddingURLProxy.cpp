/*
 * Builds every server URL as text by joining a base address from the current ServerSettings with a
 * fixed path and percent-encoded query values. The base is read again on each call, so a
 * ServerSettings::replace takes effect for every address built afterwards. Query values pass
 * through queryValue, and the time-stamp addresses pass through timestampText first.
 * resizeImageURL is the one method that rewrites a given address instead of building one.
 */
#include "foundation/network/ZQBiddingURLProxy.h"

#include "foundation/network/ServerSettings.h"
#include "foundation/session/SessionBoard.h"
#include "kit/core/Values.h"

#include <QUrl>

#include <algorithm>

namespace {
// No slash is added: the business base has none, and every path passed here begins with "/".
QString business(const QString &pathAndQuery) { return ZQBiddingURLProxy::host() + pathAndQuery; }

QString number(qint64 n) { return QString::number(n); }

// Relies on staticPagesBase ending in "/", so a name such as "help.html" becomes a separate path
// segment instead of being glued onto the directory's last name.
QString staticPage(const QString &name) { return ServerSettings::shared()->staticPagesBase + name; }
} // namespace

QString ZQBiddingURLProxy::queryValue(const QVariant &value)
{
    // kit::describe gives the text, which is percent-encoded as UTF-8 bytes: "a b&c" becomes
    // "a%20b%26c", so an "&" or "=" inside a value cannot start a new parameter.
    return QString::fromLatin1(QUrl::toPercentEncoding(kit::describe(value)));
}

QString ZQBiddingURLProxy::timestampText(const QDateTime &timestamp)
{
    // Converted to UTC first so that the literal " +0000" below is true: 14:30 at an offset of
    // +02:00 is written as 12:30:00 +0000.
    const QDateTime date = timestamp.isValid() ? timestamp.toUTC() : QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

QString ZQBiddingURLProxy::host() { return ServerSettings::shared()->businessBase; }

QString ZQBiddingURLProxy::hostPassport() { return ServerSettings::shared()->passportBase; }

QString ZQBiddingURLProxy::updateAppVersionUrl()
{
    const auto settings = ServerSettings::shared();
    // The session is read on every call, so switching the session's test flag changes the page
    // returned from then on.
    return SessionBoard::current().testEnv ? settings->testBuildPage : settings->appStorePage;
}

QString ZQBiddingURLProxy::initializeUpDateAppVersionUrl() { return business(QStringLiteral("/app/getversion/ios?platform=2")); }

QString ZQBiddingURLProxy::resizeImageURL(const QVariant &address, qint64 width, qint64 height)
{
    if (!kit::isString(address) || kit::isEmptyValue(address)) return QStringLiteral("");
    const QString text = address.toString();
    // The size goes before the extension of the path's last name; a query or fragment stays
    // behind it, and a name without an extension just gets the size appended.
    qsizetype end = text.size();
    // Whichever of "?" and "#" comes first ends the path, so "a.jpg#x?y" splits into "a.jpg" and
    // "#x?y".
    for (QChar stop : {u'?', u'#'}) {
        const qsizetype at = text.indexOf(stop);
        if (at >= 0 && at < end) end = at;
    }
    const QString path = text.left(end);
    const QString rest = text.mid(end);
    // The last name of the path proper, after "scheme://host".
    qsizetype nameStart = 0;
    // With a scheme, the name cannot start before the first "/" after "://"; with no path at all
    // it starts at the end, so a dot in the host never counts as an extension.
    if (const qsizetype scheme = path.indexOf(QStringLiteral("://")); scheme >= 0) {
        const qsizetype pathStart = path.indexOf(u'/', scheme + 3);
        nameStart = pathStart < 0 ? path.size() : pathStart;
    }
    // The last "/" then moves the start to the final name: for "a.b/photo" the start is 4, so the
    // dot at 1 lies in a directory and is ignored.
    nameStart = std::max(nameStart, path.lastIndexOf(u'/') + 1);
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString size = QStringLiteral("_%1_%2").arg(width).arg(height);
    // With no dot inside the name, a name that begins with its dot, or a trailing dot, the size is
    // appended: "a.b/photo" gives "a.b/photo_200_150" and "photo." gives "photo._200_150".
    if (dot <= nameStart || dot == path.size() - 1) return path + size + rest;
    // Otherwise the size goes in before the last dot: "pics/photo.jpg?v=2" with 200 and 150 gives
    // "pics/photo_200_150.jpg?v=2".
    return path.left(dot) + size + path.mid(dot) + rest;
}

QString ZQBiddingURLProxy::logoutUrlWithLoginToken(const QVariant &token)
{
    return business(QStringLiteral("/api/logout?loginToken=") + queryValue(token));
}

QString ZQBiddingURLProxy::loginPassport() { return hostPassport() + QStringLiteral("/pso/domclientunionlogin"); }

QString ZQBiddingURLProxy::passportValidcodeWithVcodekey(const QVariant &vcodeKey)
{
    return hostPassport() + QStringLiteral("/validcode/get?source=zqpm-ios&vcodekey=") + queryValue(vcodeKey);
}

QString ZQBiddingURLProxy::loginUrl() { return business(QStringLiteral("/api/login")); }

QString ZQBiddingURLProxy::orderListUrlWithOrderState(qint64 orderState, qint64 pagenum)
{
    return business(QStringLiteral("/app/order/orderlist?orderState=") + number(orderState) + QStringLiteral("&pageNum=") + number(pagenum));
}

QString ZQBiddingURLProxy::getNewBidWithBidId(const QVariant &bidId, const QVariant &pushId, const QVariant &bidState)
{
    return business(QStringLiteral("/api/getBids?bidId=") + queryValue(bidId) + QStringLiteral("&pushId=") + queryValue(pushId)
                    + QStringLiteral("&bidState=") + queryValue(bidState));
}

QString ZQBiddingURLProxy::orderDetailUrlByOrderId(const QVariant &orderId)
{
    return business(QStringLiteral("/app/order/orderdetail?orderId=") + queryValue(orderId));
}

QString ZQBiddingURLProxy::bidDetailUrlByBidId(const QVariant &bidId)
{
    return business(QStringLiteral("/api/getBidDetail?bidId=") + queryValue(bidId));
}

QString ZQBiddingURLProxy::robOrderUrlBeforePay() { return business(QStringLiteral("/app/order/bidding")); }

QString ZQBiddingURLProxy::getUploadUrl() { return business(QStringLiteral("/log/upload")); }

QString ZQBiddingURLProxy::userinfo() { return business(QStringLiteral("/app/userinfo")); }

QString ZQBiddingURLProxy::sendValidateCodeToPhone(const QVariant &mobile)
{
    return business(QStringLiteral("/api/sendCode?mobile=") + queryValue(mobile));
}

QString ZQBiddingURLProxy::postURLWithPhone(const QVariant &mobile, const QVariant &validateCode)
{
    return business(QStringLiteral("/api/validate?mobile=") + queryValue(mobile) + QStringLiteral("&code=") + queryValue(validateCode));
}

QString ZQBiddingURLProxy::updatePhoneWithNewPhone(const QVariant &newPhone, const QVariant &currentPhone, const QVariant &validateCode)
{
    return business(QStringLiteral("/api/updatePhoneNumber?mobile=") + queryValue(newPhone) + QStringLiteral("&oldPhone=")
                    + queryValue(currentPhone) + QStringLiteral("&code=") + queryValue(validateCode));
}

QString ZQBiddingURLProxy::helpPage() { return staticPage(QStringLiteral("help.html")); }

QString ZQBiddingURLProxy::functionPage() { return staticPage(QStringLiteral("introduction.html")); }

QString ZQBiddingURLProxy::protocolPage() { return staticPage(QStringLiteral("usageProtocol.html")); }

QString ZQBiddingURLProxy::autoSettingPage()
{
    const Session session = SessionBoard::current();
    // When signed out, an empty QVariant is encoded in place of a user id, and the address is
    // still built.
    const QVariant userId = session.isSignedIn() ? QVariant(session.userId) : QVariant();
    return business(QStringLiteral("/api/business/setting?userId=") + queryValue(userId));
}

QString ZQBiddingURLProxy::consumeRecordWithPageNum(qint64 pageNum)
{
    return business(QStringLiteral("/app/costRecord?pageNum=") + number(pageNum));
}

QString ZQBiddingURLProxy::systemInfoWithPageNum(qint64 pageNum)
{
    return business(QStringLiteral("/app/sysNotice/list?&pageNum=") + number(pageNum));
}

QString ZQBiddingURLProxy::cancelOrderWithOrderId(const QVariant &orderId)
{
    return business(QStringLiteral("/app/cancelOrder?&orderId=") + queryValue(orderId));
}

QString ZQBiddingURLProxy::submitCancelOrder() { return business(QStringLiteral("/app/submitCancelOrder")); }

QString ZQBiddingURLProxy::addEvidenceForCancel() { return business(QStringLiteral("/app/addEvidenceOrder")); }

QString ZQBiddingURLProxy::callPhoneWithOrderId(const QVariant &orderId, const QVariant &source)
{
    return business(QStringLiteral("/app/order/callPhone?orderId=") + queryValue(orderId) + QStringLiteral("&source=") + queryValue(source));
}

QString ZQBiddingURLProxy::receiveGetPush(const QVariant &bidId, const QVariant &bidType)
{
    return business(QStringLiteral("/app/receiveGetPush?bidId=") + queryValue(bidId) + QStringLiteral("&bidType=") + queryValue(bidType));
}

QString ZQBiddingURLProxy::appEnterForegroundActive() { return business(QStringLiteral("/app/appEnterForeground")); }

QString ZQBiddingURLProxy::initAppConfig() { return business(QStringLiteral("/app/global/params")); }

QString ZQBiddingURLProxy::bidlistNUrlWithTimestamp(const QDateTime &timestamp)
{
    // The date text's spaces, colons and "+" are percent-encoded, so the offset reaches the server
    // as "%2B0000" and not as a bare plus.
    return business(QStringLiteral("/api/getBids?timestamp=") + queryValue(timestampText(timestamp)));
}

QString ZQBiddingURLProxy::orderlistNUrlWithTimestamp(const QDateTime &timestamp)
{
    return business(QStringLiteral("/app/order/orderList?timestamp=") + queryValue(timestampText(timestamp)));
}

QString ZQBiddingURLProxy::costRecordsWithTimestamp(const QDateTime &timestamp)
{
    return business(QStringLiteral("/app/costRecords?timestamp=") + queryValue(timestampText(timestamp)));
}

QString ZQBiddingURLProxy::sysInfoWithTimestamp(const QDateTime &timestamp)
{
    return business(QStringLiteral("/app/sysNotice/list?timestamp=") + queryValue(timestampText(timestamp)));
}
