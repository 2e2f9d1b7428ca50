#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Every server address of the app, built in one place from the base addresses of
// ServerSettings. Paths, names and the "?", "&", "=" (and "?&") between them are exactly the
// server's; every value put into a query is percent-encoded (all but A-Z a-z 0-9 - . _ ~).
//
//   request->setRequestURL(ZQBiddingURLProxy::orderListUrlWithOrderState(2, 3));
//   // ".../app/order/orderlist?orderState=2&pageNum=3"
//
// Values given as QVariant take their "%@" text form (kit::describe) before encoding. The
// time-stamp addresses carry the date as "yyyy-MM-dd HH:mm:ss +0000" in UTC; an invalid date
// stands for the earliest one, "0001-01-01 00:00:00 +0000". Everything here is a pure function
// of its arguments and the settings, except autoSettingPage (the current user) and
// updateAppVersionUrl (the environment switch), which read the current session
// (SessionBoard).
class ZQBiddingURLProxy {
public:
    ZQBiddingURLProxy() = delete;

    static QString host();         // business server
    static QString hostPassport(); // account server

    static QString updateAppVersionUrl();
    static QString initializeUpDateAppVersionUrl();
    // A thumbnail address: "…/photo.jpg" with 200 and 150 gives "…/photo_200_150.jpg"; the
    // empty text for anything that is not a non-empty text.
    static QString resizeImageURL(const QVariant &address, qint64 width, qint64 height);

    static QString logoutUrlWithLoginToken(const QVariant &token);
    static QString loginPassport();
    static QString passportValidcodeWithVcodekey(const QVariant &vcodeKey);
    static QString loginUrl();
    static QString orderListUrlWithOrderState(qint64 orderState, qint64 pagenum);
    static QString getNewBidWithBidId(const QVariant &bidId, const QVariant &pushId, const QVariant &bidState);
    static QString orderDetailUrlByOrderId(const QVariant &orderId);
    static QString bidDetailUrlByBidId(const QVariant &bidId);
    static QString robOrderUrlBeforePay();
    static QString getUploadUrl();
    static QString userinfo();
    static QString sendValidateCodeToPhone(const QVariant &mobile);
    static QString postURLWithPhone(const QVariant &mobile, const QVariant &validateCode);
    static QString updatePhoneWithNewPhone(const QVariant &newPhone, const QVariant &currentPhone, const QVariant &validateCode);
    static QString helpPage();
    static QString functionPage();
    static QString protocolPage();
    static QString autoSettingPage();
    static QString consumeRecordWithPageNum(qint64 pageNum);
    static QString systemInfoWithPageNum(qint64 pageNum);
    static QString cancelOrderWithOrderId(const QVariant &orderId);
    static QString submitCancelOrder();
    static QString addEvidenceForCancel();
    static QString callPhoneWithOrderId(const QVariant &orderId, const QVariant &source);
    static QString receiveGetPush(const QVariant &bidId, const QVariant &bidType);
    static QString appEnterForegroundActive();
    static QString initAppConfig();
    static QString bidlistNUrlWithTimestamp(const QDateTime &timestamp);
    static QString orderlistNUrlWithTimestamp(const QDateTime &timestamp);
    static QString costRecordsWithTimestamp(const QDateTime &timestamp);
    static QString sysInfoWithTimestamp(const QDateTime &timestamp);

    // The date text of the time-stamp addresses (not yet encoded).
    static QString timestampText(const QDateTime &timestamp);
    // A query value: its "%@" text form, percent-encoded.
    static QString queryValue(const QVariant &value);
};
