#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// What every log upload says about the device and the merchant. Each field is worked out on
// its first use and kept for the life of the process: a later change of network, user or
// phone number does not change what is reported.
//
//   QVariantMap common = ZQLogCommonInfo::sharedInstance()->getCurrentCommonInfoDic();
//   // {"ca": "appstore", "cb": "12", "cc": "iOS", "ce": "750*1334", "ch": "iPhone",
//   //  "ci": "WIFI", "ck": "-", "cl": "x86_64", "cm": "<UUID>", "cn": "13800138000"}
//
// Main thread (the upload starts there; the network type and the phone number are read from
// main-thread objects).
class ZQLogCommonInfo {
public:
    // The process's one instance, made on first use; setSharedInstance(nullptr) forgets it
    // (a new process run).
    static std::shared_ptr<ZQLogCommonInfo> sharedInstance();
    static void setSharedInstance(std::shared_ptr<ZQLogCommonInfo> info);

    // A new dictionary on every call, every value a text.
    QVariantMap getCurrentCommonInfoDic();

    QString logCommDownLoadSource();   // "ca"
    QString logCommOperationVersion(); // "cb": the system's version text
    QString logCommOperationName();    // "cc"
    QString logCommDeviceResolution(); // "ce": "<width>*<height>" of the main screen in pixels
    QString logCommPhoneType();        // "ch"
    QString logCommNetworkType();      // "ci": "WIFI", or "WWAN" (cellular or no connection)
    QString logCommMacAddress();       // "ck"
    QString logCommDeviceType();       // "cl"
    QString logCommUDID();             // "cm"
    QString logCommUserPhoneNum();     // "cn": "-" when there is none

    // "-" for a system whose version is 7 or later; the hardware address before that.
    static QString macAddressForSystemVersion(const QString &systemVersion);

private:
    static QString kept(std::optional<QString> &field, QString (*make)());

    std::optional<QString> operationVersion_, deviceResolution_, networkType_, macAddress_, deviceType_, udid_, phone_;
};
